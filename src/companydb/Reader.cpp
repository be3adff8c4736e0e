/*
 * Reads the client's statement texts in two forms. parseCall turns "EXEC name @P=value, ..." into
 * a Call of named parameters, each a quoted text, a number or NULL. translatePlain checks a plain
 * SELECT or UPDATE against the plain tables and the refused words, then rewrites it for SQLite. In
 * the rewrite every quoted text becomes a bound "?" and each comparison of a code column with a
 * text becomes one of its folded key. Both walk the text with the same Scanner and throw Error on
 * anything they do not accept.
 */
#include "companydb/Reader.h"

#include "companydb/CompanyDb.h"
#include "companydb/PlainTables.h"
#include "companydb/Values.h"

#include <QSet>

namespace companydb::reader {

namespace {

bool isSpace(QChar c)
{
    // Only these four ASCII blanks count as space, so tokenize refuses a form feed or a
    // non-breaking space as an unsupported character.
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}
bool isAsciiLetter(QChar c)
{
    // Identifiers are ASCII only, so a letter such as "ñ" neither starts nor continues a word.
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool isIdentStart(QChar c) { return isAsciiLetter(c) || c == QLatin1Char('_'); }
bool isIdentPart(QChar c) { return isIdentStart(c) || isDigit(c); }

// The rest of a statement from a position, shortened for a message.
QString near(QStringView text, qsizetype pos)
{
    QString rest = text.mid(pos).toString();
    if (rest.size() > 30)
        rest = rest.left(30) + QStringLiteral("...");
    return rest;
}

class Scanner {
public:
    explicit Scanner(QStringView text) : s_(text) {}
    bool atEnd() const { return i_ >= s_.size(); }
    QChar peek(qsizetype ahead = 0) const
    {
        // Reading past the end gives a null QChar, which no test here matches, so callers can look
        // ahead without checking the length.
        return i_ + ahead < s_.size() ? s_[i_ + ahead] : QChar();
    }
    qsizetype pos() const { return i_; }
    void advance(qsizetype n = 1) { i_ += n; }
    // Skips blanks; returns how many.
    qsizetype skipSpace()
    {
        const qsizetype start = i_;
        while (!atEnd() && isSpace(s_[i_]))
            ++i_;
        return i_ - start;
    }
    QString identifier()
    {
        const qsizetype start = i_;
        // When the current character cannot start an identifier, nothing is consumed and the
        // result is empty, which callers treat as "no name here".
        if (!atEnd() && isIdentStart(s_[i_]))
            while (!atEnd() && isIdentPart(s_[i_]))
                ++i_;
        return s_.mid(start, i_ - start).toString();
    }
    // A quoted text starting at the opening quote; '' inside is one quote.
    // Returns false when it is not closed.
    bool quoted(QString& out)
    {
        out.clear();
        // Must be called on the opening quote: 'it''s' yields it's and leaves the position just
        // after the closing quote.
        ++i_; // opening quote
        while (!atEnd()) {
            const QChar c = s_[i_++];
            if (c == QLatin1Char('\'')) {
                if (peek() == QLatin1Char('\'')) {
                    out += c;
                    ++i_;
                    continue;
                }
                return true;
            }
            out += c;
        }
        // Unclosed, the position has reached the end of the text.
        return false;
    }
    // [+-]?(digits[.digits] | .digits); empty when there is no number here.
    QString number()
    {
        const qsizetype start = i_;
        // Works on a copy of the position so that nothing is consumed when no digit follows, as
        // with a lone "-" or ".".
        qsizetype j = i_;
        if (j < s_.size() && (s_[j] == QLatin1Char('+') || s_[j] == QLatin1Char('-')))
            ++j;
        qsizetype digits = 0;
        while (j < s_.size() && isDigit(s_[j]))
            ++j, ++digits;
        if (j < s_.size() && s_[j] == QLatin1Char('.')) {
            ++j;
            while (j < s_.size() && isDigit(s_[j]))
                ++j, ++digits;
        }
        // digits counts both sides of the point, so "5", "5." and ".5" are numbers while "+." is
        // not.
        if (digits == 0)
            return {};
        i_ = j;
        QString text = s_.mid(start, j - start).toString();
        // A leading '+' is dropped, so "+12" gives "12"; a '-' is kept.
        if (text.startsWith(QLatin1Char('+')))
            text.remove(0, 1);
        return text;
    }

private:
    QStringView s_;
    qsizetype i_ = 0;
};

[[noreturn]] void syntax(QStringView text, qsizetype pos, const QString& what)
{
    throw Error(QStringLiteral("Sintaxis incorrecta: %1 cerca de '%2'.").arg(what, near(text, pos)));
}

} // namespace

bool isCall(QStringView statement)
{
    Scanner scan(statement);
    scan.skipSpace();
    const QString word = scan.identifier();
    // EXEC must be the whole first word and be followed by a blank or the end, so "exec(" and
    // "EXECUTE" are not calls.
    return word.compare(QLatin1String("exec"), Qt::CaseInsensitive) == 0 && (scan.atEnd() || isSpace(scan.peek()));
}

Call parseCall(QStringView text)
{
    Scanner scan(text);
    scan.skipSpace();
    const QString exec = scan.identifier();
    // The error points at position 0 because nothing valid has been read yet.
    if (exec.compare(QLatin1String("exec"), Qt::CaseInsensitive) != 0)
        syntax(text, 0, QStringLiteral("se esperaba EXEC"));
    if (scan.skipSpace() == 0)
        syntax(text, scan.pos(), QStringLiteral("falta el nombre del procedimiento"));
    Call call;
    call.procedure = scan.identifier();
    if (call.procedure.isEmpty())
        syntax(text, scan.pos(), QStringLiteral("falta el nombre del procedimiento"));
    // The blanks are counted so that a name run straight into other text, as in "EXEC p@X=1", is
    // refused, while "EXEC p" alone is a call without parameters.
    const qsizetype blanks = scan.skipSpace();
    if (scan.atEnd())
        return call;
    if (blanks == 0)
        syntax(text, scan.pos(), QStringLiteral("texto inesperado después del nombre del procedimiento"));

    QSet<QString> seen;
    for (;;) {
        if (scan.peek() != QLatin1Char('@'))
            syntax(text, scan.pos(), QStringLiteral("se esperaba un parámetro con nombre (@Nombre=valor)"));
        scan.advance();
        const qsizetype namePos = scan.pos();
        Parameter parameter;
        parameter.name = scan.identifier();
        if (parameter.name.isEmpty())
            syntax(text, namePos, QStringLiteral("falta el nombre del parámetro"));
        if (!scan.atEnd() && isIdentPart(scan.peek()))
            syntax(text, namePos, QStringLiteral("nombre de parámetro no válido"));
        // Duplicates are found ignoring case, so @Fecha and @FECHA in one call throw.
        const QString folded = parameter.name.toLower();
        if (seen.contains(folded))
            throw Error(QStringLiteral("El parámetro @%1 se indicó más de una vez.").arg(parameter.name));
        seen.insert(folded);
        scan.skipSpace();
        if (scan.peek() != QLatin1Char('='))
            syntax(text, scan.pos(), QStringLiteral("se esperaba '=' después de @%1").arg(parameter.name));
        scan.advance();
        scan.skipSpace();
        const qsizetype valuePos = scan.pos();
        // The first character of the value decides its kind: a quote gives text, a letter must
        // spell NULL, and anything else must be a number.
        if (scan.peek() == QLatin1Char('\'')) {
            parameter.value.kind = Value::Kind::Text;
            if (!scan.quoted(parameter.value.text))
                syntax(text, valuePos, QStringLiteral("texto sin cerrar en @%1").arg(parameter.name));
        } else if (isIdentStart(scan.peek())) {
            const QString word = scan.identifier();
            if (word.compare(QLatin1String("null"), Qt::CaseInsensitive) != 0)
                syntax(text, valuePos, QStringLiteral("valor no válido para @%1").arg(parameter.name));
            parameter.value.kind = Value::Kind::Null;
        } else {
            parameter.value.text = scan.number();
            if (parameter.value.text.isEmpty())
                syntax(text, valuePos, QStringLiteral("falta el valor de @%1").arg(parameter.name));
            parameter.value.kind = Value::Kind::Number;
            // A number run into a letter, digit or second point is refused: "12abc" stops at 'a'
            // and "1.2.3" at the second '.'.
            if (!scan.atEnd() && (isIdentPart(scan.peek()) || scan.peek() == QLatin1Char('.')))
                syntax(text, valuePos, QStringLiteral("número no válido en @%1").arg(parameter.name));
        }
        call.parameters.append(parameter);
        scan.skipSpace();
        if (scan.atEnd())
            return call;
        // Parameters are separated by commas with optional blanks around them; a trailing comma
        // reaches the end on the next pass and fails the '@' test.
        if (scan.peek() != QLatin1Char(','))
            syntax(text, scan.pos(), QStringLiteral("texto inesperado después de la llamada"));
        scan.advance();
        scan.skipSpace();
    }
}

namespace {

struct Token {
    enum class Kind { Space, Word, Number, Text, Symbol };
    Kind kind;
    // A Text token holds the unquoted value so translatePlain can bind it instead of splicing it
    // into the SQL.
    QString text;  // as written (Text: the value, quotes removed)
};

// Words that never belong in the client's plain statements.
const QSet<QString>& refusedWords()
{
    // Checked against every Word token lower-cased, wherever it stands in the statement, so a
    // column spelled like one of these words is refused as well.
    static const QSet<QString> words = {
        QStringLiteral("alter"),    QStringLiteral("analyze"),  QStringLiteral("attach"),
        QStringLiteral("begin"),    QStringLiteral("commit"),   QStringLiteral("create"),
        QStringLiteral("delete"),   QStringLiteral("detach"),   QStringLiteral("drop"),
        QStringLiteral("end"),      QStringLiteral("exec"),     QStringLiteral("execute"),
        QStringLiteral("explain"),  QStringLiteral("index"),    QStringLiteral("insert"),
        QStringLiteral("into"),     QStringLiteral("pragma"),   QStringLiteral("reindex"),
        QStringLiteral("release"),  QStringLiteral("replace"),  QStringLiteral("returning"),
        QStringLiteral("rollback"), QStringLiteral("savepoint"), QStringLiteral("table"),
        QStringLiteral("transaction"), QStringLiteral("trigger"), QStringLiteral("vacuum"),
        QStringLiteral("view"),     QStringLiteral("with"),     QStringLiteral("recursive"),
    };
    return words;
}

QList<Token> tokenize(QStringView text)
{
    QList<Token> tokens;
    Scanner scan(text);
    while (!scan.atEnd()) {
        const qsizetype start = scan.pos();
        const QChar c = scan.peek();
        if (isSpace(c)) {
            scan.skipSpace();
            // A run of blanks becomes one Space token written as a single space, so the rebuilt
            // SQL keeps word boundaries but not the original layout.
            tokens.append({Token::Kind::Space, QStringLiteral(" ")});
        } else if (isIdentStart(c)) {
            tokens.append({Token::Kind::Word, scan.identifier()});
        } else if (isDigit(c) || (c == QLatin1Char('.') && isDigit(scan.peek(1)))) {
            QString number;
            // Digits and points are gathered without counting the points; only a number run into a
            // letter or underscore is refused below.
            while (!scan.atEnd() && (isDigit(scan.peek()) || scan.peek() == QLatin1Char('.')))
                number += scan.peek(), scan.advance();
            if (!scan.atEnd() && isIdentPart(scan.peek()))
                syntax(text, start, QStringLiteral("número no válido"));
            tokens.append({Token::Kind::Number, number});
        } else if (c == QLatin1Char('\'')) {
            QString value;
            if (!scan.quoted(value))
                syntax(text, start, QStringLiteral("texto sin cerrar"));
            tokens.append({Token::Kind::Text, value});
        } else if (c == QLatin1Char(';')) {
            // A ';' outside a quoted text rejects the statement, so one text holds one statement;
            // inside quotes it is consumed by quoted.
            throw Error(QStringLiteral("Sentencia rechazada: solo se admite una sentencia, sin ';'."));
        } else if ((c == QLatin1Char('-') && scan.peek(1) == QLatin1Char('-'))
                   || (c == QLatin1Char('/') && scan.peek(1) == QLatin1Char('*'))) {
            throw Error(QStringLiteral("Sentencia rechazada: no se admiten comentarios."));
        } else if ((c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('!'))
                   && (scan.peek(1) == QLatin1Char('=') || (c == QLatin1Char('<') && scan.peek(1) == QLatin1Char('>')))) {
            tokens.append({Token::Kind::Symbol, text.mid(start, 2).toString()});
            scan.advance(2);
        } else if (QStringView(u"(),.*=<>+-/").contains(c)) {
            tokens.append({Token::Kind::Symbol, QString(c)});
            scan.advance();
        } else {
            throw Error(QStringLiteral("Sentencia rechazada: carácter no admitido '%1' cerca de '%2'.")
                            .arg(QString(c), near(text, start)));
        }
    }
    return tokens;
}

// The next token that is not a blank, from index i; -1 when none.
qsizetype nextSignificant(const QList<Token>& tokens, qsizetype i)
{
    // Starts at i itself, so callers pass the index after the current token.
    for (; i < tokens.size(); ++i)
        if (tokens[i].kind != Token::Kind::Space)
            return i;
    return -1;
}

bool wordIs(const Token& token, const char* word)
{
    return token.kind == Token::Kind::Word && token.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

} // namespace

PlainStatement translatePlain(QStringView text)
{
    {
        // This check runs on the raw text before tokenizing, so a statement of another kind is
        // refused by its first word even if its later text would not tokenize.
        Scanner scan(text);
        scan.skipSpace();
        if (scan.atEnd())
            throw Error(QStringLiteral("Sentencia vacía."));
        const QString word = scan.identifier();
        if (word.compare(QLatin1String("select"), Qt::CaseInsensitive) != 0
            && word.compare(QLatin1String("update"), Qt::CaseInsensitive) != 0)
            throw Error(QStringLiteral("Sentencia rechazada: solo se admiten SELECT y UPDATE (se recibió '%1').")
                            .arg(word.isEmpty() ? near(text, scan.pos()) : word));
    }
    const QList<Token> tokens = tokenize(text);
    // When the text starts with blanks, the first token is a Space, hence the search for the first
    // significant one.
    const qsizetype first = nextSignificant(tokens, 0);
    if (first < 0)
        throw Error(QStringLiteral("Sentencia vacía."));
    PlainStatement plain;
    if (wordIs(tokens[first], "update"))
        plain.writes = true;
    else if (!wordIs(tokens[first], "select"))
        throw Error(QStringLiteral("Sentencia rechazada: solo se admiten SELECT y UPDATE (se recibió '%1').")
                        .arg(tokens[first].text));

    // Tables named, and refused words.
    QList<const PlainTable*> tables;
    for (qsizetype i = first; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        if (token.kind != Token::Kind::Word)
            continue;
        if (refusedWords().contains(token.text.toLower()))
            throw Error(QStringLiteral("Sentencia rechazada: la palabra %1 no se admite.").arg(token.text.toUpper()));
        // Tables are found after FROM and JOIN and, in an UPDATE, after the first word: "UPDATE
        // Usuarios SET ..." names Usuarios.
        if (!(wordIs(token, "from") || wordIs(token, "join") || (i == first && plain.writes)))
            continue;
        const qsizetype next = nextSignificant(tokens, i + 1);
        if (next < 0 || tokens[next].kind != Token::Kind::Word)
            continue; // a sub-query: its tables are checked when it is prepared
        const PlainTable* table = findPlainTable(tokens[next].text);
        if (!table)
            throw Error(QStringLiteral("Sentencia rechazada: la tabla '%1' no se puede usar en una sentencia directa.")
                            .arg(tokens[next].text));
        // Each table once: a text naming one table thousands of times must not
        // make every later word look through thousands of entries.
        if (!tables.contains(table)) {
            tables.append(table);
            plain.tables.append(QString::fromLatin1(table->name));
        }
    }

    // A plain UPDATE changes one record of its own table: a FROM would join
    // other tables in and let the Where clause name their codes instead.
    if (plain.writes)
        for (qsizetype i = first; i < tokens.size(); ++i)
            if (wordIs(tokens[i], "from"))
                throw Error(QStringLiteral("Sentencia rechazada: un UPDATE no admite FROM."));

    // Searches only the tables this statement names and returns the folded-key column for a code
    // column, or null.
    auto keyOf = [&](const QString& column) -> const char* {
        for (const PlainTable* table : tables)
            for (const KeyColumn& key : table->keys)
                if (column.compare(QLatin1String(key.column), Qt::CaseInsensitive) == 0)
                    return key.key;
        return nullptr;
    };

    // An UPDATE changes one record named by its code: it ends in
    // "Where <code column>='<text>'". So a quote left undoubled by a caller can
    // never widen it ("... Where IdUsuario='x' OR '1'='1'").
    if (plain.writes) {
        // The last WHERE is the one kept, so a WHERE earlier in the text does not count.
        qsizetype where = -1;
        for (qsizetype i = first; i < tokens.size(); ++i)
            if (wordIs(tokens[i], "where"))
                where = i;
        const qsizetype column = where < 0 ? -1 : nextSignificant(tokens, where + 1);
        const qsizetype equals = column < 0 ? -1 : nextSignificant(tokens, column + 1);
        const qsizetype value = equals < 0 ? -1 : nextSignificant(tokens, equals + 1);
        // The three significant tokens after WHERE must be a code column, '=' and a quoted text,
        // with nothing after them: "Where IdUsuario='ana'" passes, while "Where IdUsuario='ana' OR
        // ..." and "Where LastLogin='x'" throw.
        if (value < 0 || !keyOf(tokens[column].text) || tokens[equals].text != QLatin1String("=")
            || tokens[value].kind != Token::Kind::Text || nextSignificant(tokens, value + 1) >= 0)
            throw Error(QStringLiteral("Sentencia rechazada: un UPDATE debe terminar en "
                                       "Where <código>='<valor>' y modificar un solo registro."));
    }

    QString& sql = plain.sql;
    // Rebuilds the SQL from every token, leading blanks included, writing each as it came except
    // for the rewrites below; values follow the order of the "?" marks.
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        switch (token.kind) {
        case Token::Kind::Text:
            sql += QLatin1Char('?');
            plain.values.append(token.text);
            break;
        case Token::Kind::Word: {
            const qsizetype next = nextSignificant(tokens, i + 1);
            // ISNULL followed by "(" becomes SQLite's IFNULL, which takes the same two arguments;
            // ISNULL used any other way is written unchanged.
            if (wordIs(token, "isnull") && next >= 0 && tokens[next].text == QLatin1String("(")) {
                sql += QStringLiteral("IFNULL");
                break;
            }
            // code = 'text'  ->  codeKey = ?  bound to the folded text
            const char* key = keyOf(token.text);
            // IdUsuario = 'Ana' becomes IdUsuarioKey=? bound to foldKey("Ana"), and i jumps to the
            // text token so the blanks, '=' and text between are not written again. A code column
            // compared with something other than a text, or by another operator, is written
            // unchanged.
            if (key && next >= 0 && tokens[next].text == QLatin1String("=")) {
                const qsizetype value = nextSignificant(tokens, next + 1);
                if (value >= 0 && tokens[value].kind == Token::Kind::Text) {
                    sql += QLatin1String(key) + QStringLiteral("=?");
                    plain.values.append(foldKey(tokens[value].text));
                    i = value;
                    break;
                }
            }
            // Words keep the client's spelling; SQLite matches names without regard to case.
            sql += token.text;
            break;
        }
        default:
            sql += token.text;
            break;
        }
    }
    return plain;
}

} // namespace companydb::reader
