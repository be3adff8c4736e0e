/*
 * Turns field values into report text through an output format string. formatValue returns plain
 * text for a null value or an empty format. Otherwise it parses the format once per thread, cached
 * by its text, into one of three kinds: a date pattern, an account mask or a list of number
 * sections. It then reads the value as a date or a number and lays it out, and any value the
 * format does not fit falls back to plain text. Number formats are split on unquoted semicolons
 * into positive, negative and zero sections. Date formats become a token list in which each
 * ambiguous m is settled as minutes or month after the whole format is read.
 */
#include "Format.h"

#include "platform/locale/AccountMask.h"
#include "platform/locale/Locale.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>

#include <array>
#include <charconv>
#include <cmath>
#include <memory>

namespace platform::reportkit {

namespace {

// Only the built-in integer and floating types count here. A numeric text, a bool or a char is not
// a number here, so in formatValue a text takes the mask path.
bool isNumberType(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

std::optional<double> plainNumber(const QString& text)
{
    static const QRegularExpression plain(QStringLiteral(R"(^[+-]?(\d+(\.\d*)?|\.\d+)$)"));
    const QString t = text.trimmed();
    if (!plain.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

QString plainText(const QVariant& value)
{
    // Null and invalid values print as nothing, and so do a NaN or an infinity held in a double.
    if (!value.isValid() || value.isNull())
        return QString();
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        const double d = value.toDouble();
        return std::isfinite(d) ? numberToText(d) : QString();
    }
    // Dates and date-times print in ISO order whatever the locale, in the same layout dateValue
    // reads back.
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    return value.toString();
}

// Splits a format at ";" outside literals.
QStringList formatSections(const QString& format)
{
    QStringList out;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        // The quote character stays in the section so that parseNumberPattern still sees the
        // literal. A backslash is copied with the character after it, so an escaped ";" or quote
        // neither ends a section nor opens a literal. Inside quotes a backslash is plain text.
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('\\') && i + 1 < format.size()) {
            current += c;
            current += format[++i];
            continue;
        }
        if (!quoted && c == QLatin1Char(';')) {
            out.append(current);
            current.clear();
            continue;
        }
        current += c;
    }
    // The last section is appended even when empty, so the result always has at least one entry,
    // and "0;" gives two sections, the second of them empty.
    out.append(current);
    return out;
}

// One section of a number format. minInteger counts the 0s before the point, maxDecimals counts
// all placeholders after it, and minDecimals is the position of the last 0 after it.
// hasPlaceholder is false for a section of literals only, and empty is true for a section with no
// text.
struct NumberPattern {
    QString prefix, suffix;
    int minInteger = 0;
    int minDecimals = 0, maxDecimals = 0;
    bool grouping = false;
    bool percent = false;
    bool hasPlaceholder = false;
    bool empty = false;
};

NumberPattern parseNumberPattern(const QString& section)
{
    NumberPattern p;
    p.empty = section.isEmpty();
    bool afterPoint = false;
    bool seenPlaceholder = false;
    QString pendingLiteral;
    // Literals before the first placeholder or point form the prefix. Literals after it wait in
    // pendingLiteral and survive only if no placeholder follows, so they become the suffix.
    // Example: "\Q#,##0.00 \"cr\"" gives prefix "Q", grouping, minInteger 1, two fixed decimals
    // and suffix " cr".
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        QString literal;
        if (c == QLatin1Char('\\') && i + 1 < section.size()) {
            literal = section[++i];
        } else if (c == QLatin1Char('"')) {
            // An unclosed quote runs to the end of the section. i is left on the closing quote,
            // and the loop's increment steps past it.
            const qsizetype close = section.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype stop = close < 0 ? section.size() : close;
            literal = section.mid(i + 1, stop - i - 1);
            i = stop;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            seenPlaceholder = true;
            p.hasPlaceholder = true;
            if (afterPoint) {
                ++p.maxDecimals;
                if (c == QLatin1Char('0'))
                    p.minDecimals = p.maxDecimals;
            } else if (c == QLatin1Char('0')) {
                ++p.minInteger;
            }
            pendingLiteral.clear(); // literals between placeholders are dropped
            continue;
        } else if (c == QLatin1Char('.') && !afterPoint) {
            afterPoint = true;
            seenPlaceholder = true;
            continue;
        } else if (c == QLatin1Char(',') && seenPlaceholder && !afterPoint) {
            p.grouping = true;
            continue;
        } else {
            // An unquoted, unescaped percent sign anywhere in the section makes formatNumber
            // multiply by 100, and the sign itself is still printed as a literal.
            if (c == QLatin1Char('%'))
                p.percent = true;
            literal = c;
        }
        if (!seenPlaceholder)
            p.prefix += literal;
        else
            pendingLiteral += literal;
    }
    p.suffix = pendingLiteral;
    return p;
}

struct NumberFormat {
    std::vector<NumberPattern> sections; // positive, negative, zero
};

QString formatNumber(double value, const NumberFormat& format)
{
    const std::vector<NumberPattern>& sections = format.sections;
    // formatSections always yields at least one section, so sections[0] exists for every parsed
    // number format.
    const NumberPattern& positive = sections[0];
    // A first section made of literals only leaves the number in its plain text form.
    if (!positive.hasPlaceholder)
        return numberToText(value);
    const double scaled = positive.percent ? value * 100 : value;
    QString integer, fraction;
    roundedDigits(scaled, positive.maxDecimals, integer, fraction);
    // The zero test looks at the rounded digits, not at the value. A small negative amount that
    // rounds to all zeros therefore counts as zero: it can take the zero section and gets no minus
    // sign.
    const bool isZero = integer == QLatin1String("0") && fraction.count(QLatin1Char('0')) == fraction.size();
    const bool negative = scaled < 0 && !isZero;

    NumberPattern pattern = positive;
    bool signInPattern = false;
    // The zero section is chosen before the negative one. A zero section of literals only, such as
    // "\"nil\"", prints just those literals. A chosen section rounds again with its own decimal
    // count.
    if (isZero && sections.size() > 2 && !sections[2].empty) {
        pattern = sections[2];
        if (!pattern.hasPlaceholder)
            return pattern.prefix + pattern.suffix;
        roundedDigits(0, pattern.maxDecimals, integer, fraction);
    } else if (negative && sections.size() > 1 && !sections[1].empty) {
        pattern = sections[1];
        signInPattern = true;
        roundedDigits(scaled, pattern.maxDecimals, integer, fraction);
    }

    // Pads with zeros up to the number of integer 0s. With none, as in "#.00", a zero integer part
    // prints empty, so 0.5 shows only the decimal point and "50".
    while (integer.size() < pattern.minInteger)
        integer.prepend(QLatin1Char('0'));
    if (pattern.minInteger == 0 && integer == QLatin1String("0"))
        integer.clear();
    // Trailing fraction zeros are trimmed down to minDecimals. With "0.0#", 1.5 rounds to "50" in
    // the fraction and prints as 1.5, while 1.25 keeps both digits.
    while (fraction.size() > pattern.minDecimals && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);

    const QLocale locale = processLocale();
    // Inserts the locale's group separator every three digits counted from the right. For seven
    // digits, separators go before index 1 and index 4. This runs after zero padding, so padded
    // zeros are grouped too.
    if (pattern.grouping) {
        QString grouped;
        for (qsizetype i = 0; i < integer.size(); ++i) {
            if (i > 0 && (integer.size() - i) % 3 == 0)
                grouped += locale.groupSeparator();
            grouped += integer[i];
        }
        integer = grouped;
    }
    QString text = integer;
    if (!fraction.isEmpty())
        text += locale.decimalPoint() + fraction;
    text = pattern.prefix + text + pattern.suffix;
    // The minus goes in front of the prefix, so with prefix "Q" a negative amount starts with
    // "-Q". A negative section supplies its own sign marks instead.
    if (negative && !signInPattern)
        text.prepend(QLatin1Char('-'));
    return text;
}

bool isDateFormat(const QString& format)
{
    // A format with digit placeholders is a number format; one with date or
    // time letters outside literals is a date format.
    bool quoted = false;
    bool letters = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if (c == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        // The first unquoted, unescaped 0 or # makes a number format, whatever letters came before
        // it, so "mm 0" is a number format. A format with neither placeholders nor date letters,
        // such as a lone literal, is also treated as a number format.
        if (c == QLatin1Char('0') || c == QLatin1Char('#'))
            return false;
        const QChar l = c.toLower();
        if (l == QLatin1Char('d') || l == QLatin1Char('m') || l == QLatin1Char('y') || l == QLatin1Char('h') ||
            l == QLatin1Char('n') || l == QLatin1Char('s'))
            letters = true;
    }
    return letters;
}

// "#-#-##-##-###" is a mask, while "#,##0.00" and "\Q#" are number formats because of the 0 and
// the backslash.
bool isMask(const QString& format)
{
    return format.contains(QLatin1Char('#')) && !format.contains(QLatin1Char('0')) &&
           !format.contains(QLatin1Char('\\')) && !format.contains(QLatin1Char('"'));
}

struct DateParts {
    QDate date;
    QTime time;
};

// Digits of t from `at`, `count` of them; -1 when any is missing.
int digits(const QString& t, qsizetype at, int count)
{
    // Returns -1 when the text ends too early or any character is not an ASCII digit. The seconds
    // and fraction reads check for this negative result directly.
    if (at + count > t.size())
        return -1;
    int v = 0;
    for (int i = 0; i < count; ++i) {
        const QChar c = t[at + i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        v = v * 10 + (c.unicode() - '0');
    }
    return v;
}

// A date, a date-time or an ISO text ("yyyy-MM-dd", then " HH:mm", ":ss",
// ".zzz"; "T" also separates). Read without time-zone work: what prints is
// what the database holds.
std::optional<DateParts> dateValue(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = value.toDateTime();
        return DateParts{dt.date(), dt.time()};
    }
    if (value.typeId() == QMetaType::QDate)
        return DateParts{value.toDate(), QTime(0, 0)};
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString t = value.toString().trimmed();
    // Each field has a fixed width and fixed dash positions, so a one-digit month or day makes the
    // text not a date, and it then prints as plain text.
    if (t.size() < 10 || t[4] != QLatin1Char('-') || t[7] != QLatin1Char('-'))
        return std::nullopt;
    const QDate date(digits(t, 0, 4), digits(t, 5, 2), digits(t, 8, 2));
    if (!date.isValid())
        return std::nullopt;
    if (t.size() == 10)
        return DateParts{date, QTime(0, 0)};
    // After the date there must be a space or a T, then at least HH:mm. Seconds and a fraction are
    // optional. Anything else after the seconds, such as a zone suffix, makes the text not a date.
    if ((t[10] != QLatin1Char(' ') && t[10] != QLatin1Char('T')) || t.size() < 16 || t[13] != QLatin1Char(':'))
        return std::nullopt;
    int second = 0, msec = 0;
    if (t.size() > 16) {
        if (t[16] != QLatin1Char(':') || (second = digits(t, 17, 2)) < 0)
            return std::nullopt;
        if (t.size() > 19) {
            if (t[19] != QLatin1Char('.'))
                return std::nullopt;
            // The fraction may have one to three digits and is scaled up to milliseconds, so ".5"
            // gives 5 × 10 × 10 = 500 ms. More than three digits are refused.
            const int fraction = static_cast<int>(t.size() - 20);
            if (fraction < 1 || fraction > 3 || (msec = digits(t, 20, fraction)) < 0)
                return std::nullopt;
            for (int i = fraction; i < 3; ++i)
                msec *= 10;
        }
    }
    const QTime time(digits(t, 11, 2), digits(t, 14, 2), second, msec);
    if (!time.isValid())
        return std::nullopt;
    return DateParts{date, time};
}

// width is the length of the letter run, or the length of the am/pm marker (3, 4 or 5).
// MinuteOrMonth exists only while parsing: parseDatePattern turns each one into Minute or Month,
// which is why formatDate prints nothing for it.
struct DateToken {
    enum Kind { Literal, Day, DayName, Month, MonthName, Year, Hour, Minute, Second, AmPm, MinuteOrMonth } kind;
    int width = 0;
    QString text; // literal, or the am/pm pattern
};

struct DatePattern {
    std::vector<DateToken> tokens;
    bool twelveHour = false;
};

DatePattern parseDatePattern(const QString& format)
{
    std::vector<DateToken> tokens;
    bool twelveHour = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        const QChar l = c.toLower();
        auto run = [&](QChar letter) {
            qsizetype n = 0;
            while (i + n < format.size() && format[i + n].toLower() == letter)
                ++n;
            return static_cast<int>(n);
        };
        // A backslash or quotes make literals, so letters inside them are not fields.
        if (c == QLatin1Char('\\') && i + 1 < format.size()) {
            tokens.push_back({DateToken::Literal, 0, QString(format[i + 1])});
            i += 2;
        } else if (c == QLatin1Char('"')) {
            const qsizetype close = format.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype stop = close < 0 ? format.size() : close;
            tokens.push_back({DateToken::Literal, 0, format.mid(i + 1, stop - i - 1)});
            i = stop + 1;
        } else if (format.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            tokens.push_back({DateToken::AmPm, 5, format.mid(i, 5)});
            twelveHour = true;
            i += 5;
        } else if (format.mid(i, 4).compare(QLatin1String("ampm"), Qt::CaseInsensitive) == 0) {
            tokens.push_back({DateToken::AmPm, 4, format.mid(i, 4)});
            twelveHour = true;
            i += 4;
        } else if (format.mid(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0) {
            tokens.push_back({DateToken::AmPm, 3, format.mid(i, 3)});
            twelveHour = true;
            i += 3;
        } else if (l == QLatin1Char('d')) {
            const int n = run(l);
            // Three or more d's give a day name; one or two give the day number.
            tokens.push_back({n >= 3 ? DateToken::DayName : DateToken::Day, n, {}});
            i += n;
        } else if (l == QLatin1Char('m')) {
            const int n = run(l);
            // Three or more m's are always a month name. Only runs of one or two wait to be
            // settled as minutes or month.
            tokens.push_back({n >= 3 ? DateToken::MonthName : DateToken::MinuteOrMonth, n, {}});
            i += n;
        } else if (l == QLatin1Char('y')) {
            const int n = run(l);
            tokens.push_back({DateToken::Year, n, {}});
            i += n;
        } else if (l == QLatin1Char('h')) {
            const int n = run(l);
            tokens.push_back({DateToken::Hour, n, {}});
            i += n;
        } else if (l == QLatin1Char('n')) {
            const int n = run(l);
            tokens.push_back({DateToken::Minute, n, {}});
            i += n;
        } else if (l == QLatin1Char('s')) {
            const int n = run(l);
            tokens.push_back({DateToken::Second, n, {}});
            i += n;
        } else {
            tokens.push_back({DateToken::Literal, 0, QString(c)});
            ++i;
        }
    }
    // "m" is minutes right after an hour or right before seconds.
    for (size_t t = 0; t < tokens.size(); ++t) {
        if (tokens[t].kind != DateToken::MinuteOrMonth)
            continue;
        bool minute = false;
        // Literals are skipped in both directions, so the colon in "h:mm" does not hide the hour;
        // the nearest non-literal token decides. In "dd-MM-yyyy HH:MM:SS" the first MM becomes a
        // month, because the day precedes it and the year follows. The second becomes minutes,
        // because an hour precedes it.
        for (size_t b = t; b-- > 0;) {
            if (tokens[b].kind == DateToken::Literal)
                continue;
            minute = tokens[b].kind == DateToken::Hour;
            break;
        }
        for (size_t a = t + 1; !minute && a < tokens.size(); ++a) {
            if (tokens[a].kind == DateToken::Literal)
                continue;
            minute = tokens[a].kind == DateToken::Second;
            break;
        }
        tokens[t].kind = minute ? DateToken::Minute : DateToken::Month;
    }
    return DatePattern{std::move(tokens), twelveHour};
}

QString formatDate(const DateParts& dt, const DatePattern& pattern)
{
    const std::vector<DateToken>& tokens = pattern.tokens;
    const bool twelveHour = pattern.twelveHour;
    const QLocale locale = processLocale();
    const QDate d = dt.date;
    const QTime time = dt.time;
    // A width of two or more pads to two digits, and a single letter prints the bare number, so d
    // gives 5 and dd gives 05. A longer run still prints two digits.
    auto two = [](int v, int width) { return width >= 2 ? QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')) : QString::number(v); };
    QString out;
    for (const DateToken& t : tokens) {
        switch (t.kind) {
        case DateToken::Literal: out += t.text; break;
        case DateToken::Day: out += two(d.day(), t.width); break;
        case DateToken::DayName:
            // Four or more d's give the locale's long day name, and exactly three give its short
            // name.
            out += locale.dayName(d.dayOfWeek(), t.width >= 4 ? QLocale::LongFormat : QLocale::ShortFormat);
            break;
        case DateToken::Month: out += two(d.month(), t.width); break;
        case DateToken::MonthName:
            // mmmm or longer gives the locale's long month name; mmm uses monthAbbreviation.
            out += t.width >= 4 ? locale.monthName(d.month(), QLocale::LongFormat) : monthAbbreviation(d.month());
            break;
        case DateToken::Year:
            // Three or more y's print the full year; one or two print the last two digits,
            // zero-padded.
            out += t.width >= 3 ? QString::number(d.year()) : two(d.year() % 100, 2);
            break;
        case DateToken::Hour: {
            int h = time.hour();
            // In twelve-hour mode both 0 and 12 print as 12, and 13 prints as 1.
            if (twelveHour) {
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += two(h, t.width);
            break;
        }
        case DateToken::Minute: out += two(time.minute(), t.width); break;
        case DateToken::Second: out += two(time.second(), t.width); break;
        case DateToken::AmPm: {
            const bool pm = time.hour() >= 12;
            // The marker's width chooses the text. ampm uses the locale's am/pm text as it stands.
            // a/p prints one letter and am/pm prints the word AM or PM, both in lower case when
            // the marker's first letter was lower case.
            if (t.width == 4) {
                out += pm ? locale.pmText() : locale.amText();
            } else if (t.width == 3) {
                const QString letter = pm ? QStringLiteral("P") : QStringLiteral("A");
                out += t.text[0].isLower() ? letter.toLower() : letter;
            } else {
                const QString word = pm ? QStringLiteral("PM") : QStringLiteral("AM");
                out += t.text[0].isLower() ? word.toLower() : word;
            }
            break;
        }
        case DateToken::MinuteOrMonth: break;
        }
    }
    return out;
}

} // namespace

// Null and invalid values are not numbers. Number types must be finite, and texts and byte arrays
// must pass plainNumber, so a bool, a date or "1,234" gives no number.
std::optional<double> numericValue(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    if (isNumberType(value)) {
        const double d = value.toDouble();
        return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
    }
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray)
        return plainNumber(value.toString());
    return std::nullopt;
}

namespace {

// Only the member matching kind is filled: date for Date, and number for both Mask and Number,
// because a mask format still formats numeric values through its sections.
struct ParsedFormat {
    enum class Kind { Date, Mask, Number } kind;
    DatePattern date;
    NumberFormat number;
};

// Formats are few and used for every row: parsed once.
const ParsedFormat& parsed(const QString& format)
{
    // Each thread keeps its own cache, and nothing removes entries. The shared_ptr keeps each
    // parsed format at a fixed address, so the returned reference stays valid when the hash grows.
    thread_local QHash<QString, std::shared_ptr<const ParsedFormat>> cache;
    if (const auto found = cache.constFind(format); found != cache.constEnd())
        return **found;
    auto p = std::make_shared<ParsedFormat>();
    if (isDateFormat(format)) {
        p->kind = ParsedFormat::Kind::Date;
        p->date = parseDatePattern(format);
    } else {
        p->kind = isMask(format) ? ParsedFormat::Kind::Mask : ParsedFormat::Kind::Number;
        for (const QString& section : formatSections(format))
            p->number.sections.push_back(parseNumberPattern(section));
    }
    return **cache.insert(format, std::move(p));
}

} // namespace

QString formatValue(const QVariant& value, const QString& format)
{
    if (!value.isValid() || value.isNull())
        return QString();
    if (format.isEmpty())
        return plainText(value);
    const ParsedFormat& f = parsed(format);
    switch (f.kind) {
    // A value that dateValue cannot read, such as a number, prints as plain text under a date
    // format; it does not try the number sections.
    case ParsedFormat::Kind::Date:
        if (const auto dt = dateValue(value))
            return formatDate(*dt, f.date);
        return plainText(value);
    case ParsedFormat::Kind::Mask:
        // Any value that is not a number type is laid into the mask. A number falls through to the
        // number sections, where the literals between the mask's # placeholders are dropped.
        if (!isNumberType(value))
            return AccountMask(format).lay(plainText(value), AccountMask::Layout::EveryPosition);
        break;
    case ParsedFormat::Kind::Number:
        break;
    }
    // A numeric text under a number format is formatted as a number; anything else prints as its
    // plain text.
    if (const auto n = numericValue(value))
        return formatNumber(*n, f.number);
    return plainText(value);
}

} // namespace platform::reportkit
