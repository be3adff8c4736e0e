/*
 * Builds the pieces that values become inside statement texts, and keeps a bounded log, shared by
 * the process, of the statements sent. Texts are escaped by doubling quotes, and numbers are
 * checked and normalised through numberToText, whose InvalidValue is thrown again as DbError.
 * Before a statement enters the log, maskPasswords() scans it once, copying quoted literals
 * unchanged and replacing the value after a password parameter's "=". The log is a deque behind
 * one mutex, trimmed to its newest 2000 entries.
 */
#include "Statements.h"

#include "Error.h"
#include "platform/locale/Locale.h"

#include <deque>
#include <mutex>

namespace platform::db {

QString textValue(const QString& value)
{
    QString text = value;
    // it's becomes it''s, which the server reads as one quote inside the literal.
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    return text;
}

QString numberValue(const QString& value)
{
    try {
        return platform::numberToText(value);
    } catch (const InvalidValue& e) {
        throw DbError(e.message());
    }
}

QString typedNumberValue(const QString& value)
{
    // Called only so that a bad number throws; its normalised text is dropped so that the digits
    // go out as typed.
    numberValue(value);
    return value.trimmed();
}

QString numberValue(double value)
{
    try {
        return platform::numberToText(value);
    } catch (const InvalidValue& e) {
        throw DbError(e.message());
    }
}

namespace {

bool isPasswordParameter(const QString& name)
{
    const QString n = name.toLower();
    // Matched on the lowercased name by prefix, except "nueva", which must be the whole name.
    return n.startsWith(QStringLiteral("contrase")) || n.startsWith(QStringLiteral("clave"))
        || n.startsWith(QStringLiteral("password")) || n.startsWith(QStringLiteral("pwd"))
        || n == QStringLiteral("nueva");
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Index just past a quoted text starting at `start` ('' inside stays inside);
// the end of the text when the quote is never closed.
qsizetype skipQuoted(const QString& s, qsizetype start)
{
    qsizetype i = start + 1;
    while (i < s.size()) {
        if (s[i] == QLatin1Char('\'')) {
            if (i + 1 < s.size() && s[i + 1] == QLatin1Char('\'')) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return s.size();
}

constexpr std::size_t logCapacity = 2000;

struct Log {
    std::mutex mutex;
    std::deque<QString> entries;
};

Log& theLog()
{
    // A function-local static, built on first use and shared by every thread through its mutex.
    static Log log;
    return log;
}

} // namespace

QString maskPasswords(const QString& statement)
{
    QString out;
    out.reserve(statement.size());
    qsizetype i = 0;
    const qsizetype n = statement.size();
    while (i < n) {
        const QChar c = statement[i];
        // A quoted literal is copied whole, so an "@" or "=" inside a text value is never read as
        // a parameter.
        if (c == QLatin1Char('\'')) {
            const qsizetype end = skipQuoted(statement, i);
            out += QStringView(statement).mid(i, end - i);
            i = end;
            continue;
        }
        if (c != QLatin1Char('@')) {
            out += c;
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        while (j < n && isNameChar(statement[j]))
            ++j;
        const QString name = statement.mid(i + 1, j - i - 1);
        out += QStringView(statement).mid(i, j - i);
        i = j;
        // The name and its "@" are kept as written; only a password parameter's value is replaced.
        if (!isPasswordParameter(name))
            continue;
        // "=" with any blanks around it, then the value.
        qsizetype k = i;
        while (k < n && statement[k].isSpace())
            ++k;
        // With no "=" after the name, as in a bare parameter list, nothing is masked.
        if (k >= n || statement[k] != QLatin1Char('='))
            continue;
        ++k;
        while (k < n && statement[k].isSpace())
            ++k;
        out += QStringView(statement).mid(i, k - i);
        i = k;
        if (i >= n)
            break;
        // A quoted value is skipped together with its doubled quotes: @Clave = 'a''b', @Id = 3
        // becomes @Clave = '***', @Id = 3. An unquoted value ends at the first comma or blank.
        if (statement[i] == QLatin1Char('\'')) {
            i = skipQuoted(statement, i);
            out += QStringLiteral("'***'");
        } else {
            while (i < n && statement[i] != QLatin1Char(',') && !statement[i].isSpace())
                ++i;
            out += QStringLiteral("***");
        }
    }
    return out;
}

QStringList statementLog()
{
    Log& log = theLog();
    const std::lock_guard lock(log.mutex);
    return QStringList(log.entries.begin(), log.entries.end());
}

void clearStatementLog()
{
    Log& log = theLog();
    const std::lock_guard lock(log.mutex);
    log.entries.clear();
}

void logStatement(const QString& statement)
{
    // Masking runs before the lock is taken, so other threads wait only for the push.
    QString masked = maskPasswords(statement);
    Log& log = theLog();
    const std::lock_guard lock(log.mutex);
    log.entries.push_back(std::move(masked));
    // Past logCapacity the oldest entry is dropped, one for each new statement.
    if (log.entries.size() > logCapacity)
        log.entries.pop_front();
}

} // namespace platform::db
