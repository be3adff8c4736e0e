/*
 * Converts between the texts a client sends or sees and the forms the database keeps: case-folded
 * keys, account codes under a mask, amounts and dates. Amounts are whole numbers of
 * ten-thousandths: amountFromText parses a text exactly, rounding on the fifth decimal, and
 * amountFromDouble goes through fixed-point text so that a double follows the same rules.
 * amountToText and amountForMessage write them back, the latter with thousands separators and at
 * least two decimals; sums carried as 128-bit values pass through shownTotal, which refuses any
 * beyond kMaxTotalAmount.
 */
#include "companydb/Values.h"

#include "companydb/CompanyDb.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace companydb {

// Lower-cased, put in composed form and stripped of trailing spaces only: "Caja  " and "caja" give
// the same key, " caja" another.
QString foldKey(QStringView text)
{
    QString key = text.toString().toLower().normalized(QString::NormalizationForm_C);
    qsizetype end = key.size();
    while (end > 0 && key.at(end - 1) == QLatin1Char(' '))
        --end;
    key.truncate(end);
    return key;
}

// Trimmed; dashes and underscores are dropped, and so is any other non-digit that appears in the
// mask, except '#'. With mask "#.##", "1.02" gives "102".
QString accountCodeFromClient(QStringView code, QStringView mask)
{
    QString out;
    out.reserve(code.size());
    for (const QChar ch : code.trimmed()) {
        if (ch == QLatin1Char('-') || ch == QLatin1Char('_'))
            continue;
        if (!ch.isDigit() && ch != QLatin1Char('#') && mask.contains(ch))
            continue;
        out.append(ch);
    }
    return out;
}

// Each run of '#' ends a group at the count of positions so far: mask "#.##-###" gives group ends
// 1, 3, 6. The structure is valid only when the positions equal a positive length; otherwise it is
// one group of that length, or of 0 when negative.
AccountStructure::AccountStructure(const QString& mask_, int length_) : mask(mask_), length(length_)
{
    int positions = 0;
    bool inGroup = false;
    for (const QChar ch : mask) {
        if (ch == QLatin1Char('#')) {
            ++positions;
            inGroup = true;
        } else if (inGroup) {
            groupEnds.append(positions);
            inGroup = false;
        }
    }
    if (inGroup)
        groupEnds.append(positions);
    valid = length > 0 && positions == length;
    if (!valid)
        groupEnds = {std::max(length, 0)};
}

// A code of the wrong size is returned as it is. Whole codes stop after their last character, so
// with mask "#.##." the code "123" shows as "1.23", while the other mode gives "1.23.".
QString AccountStructure::shown(const QString& code, Shown how) const
{
    const bool whole = how == Shown::WholeCode;
    if (whole ? !valid || code.size() != length : mask.count(QLatin1Char('#')) != code.size())
        return code;
    QString out;
    int k = 0;
    for (const QChar ch : mask) {
        if (ch == QLatin1Char('#'))
            out.append(code.at(k++));
        else if (whole && k == code.size())
            break; // nothing after the last group
        else
            out.append(ch);
    }
    return out;
}

namespace {

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

[[noreturn]] void notAnAmount(QStringView text)
{
    throw Error(QStringLiteral("El valor '%1' no es un importe válido.").arg(text.toString()));
}

} // namespace

// Blanks at both ends and one sign are allowed, and one point. " -12.34567" reads 1234 56 as
// 123456, the fifth decimal 7 rounds up to 123457, and the sign gives -123457; decimals after the
// fifth are ignored. "1.5" becomes 15, then scaled by 1000 to 15000. Rounding is on the magnitude,
// so a negative amount rounds away from zero.
std::int64_t amountFromText(QStringView text)
{
    qsizetype i = 0, n = text.size();
    while (i < n && isBlank(text[i]))
        ++i;
    while (n > i && isBlank(text[n - 1]))
        --n;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    // Units and the first four decimals as one whole number; the fifth decimal rounds.
    constexpr __int128 limit = std::numeric_limits<std::int64_t>::max();
    __int128 value = 0;
    int digits = 0, decimals = 0;
    bool point = false, roundUp = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('.') && !point) {
            point = true;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            notAnAmount(text);
        ++digits;
        const int d = c.unicode() - '0';
        if (!point || decimals < 4) {
            value = value * 10 + d;
            if (point)
                ++decimals;
            // Checked inside the loop so a long run of digits cannot grow the value without bound;
            // the exact limit is checked once scaling and rounding are done.
            if (value > limit * 10)
                throw Error(QStringLiteral("El importe '%1' está fuera de rango.").arg(text.toString()));
        } else if (decimals++ == 4) {
            roundUp = d >= 5;
        }
    }
    if (digits == 0)
        notAnAmount(text);
    for (int k = std::min(decimals, 4); k < 4; ++k)
        value *= 10;
    if (roundUp)
        ++value;
    if (value > limit)
        throw Error(QStringLiteral("El importe '%1' está fuera de rango.").arg(text.toString()));
    return static_cast<std::int64_t>(negative ? -value : value);
}

// The range check comes first, so fixed notation fits the buffer; the text then goes through
// amountFromText, rounding on the fifth decimal.
std::int64_t amountFromDouble(double value)
{
    if (!std::isfinite(value) || std::fabs(value) > 922337203685477.0)
        throw Error(QStringLiteral("El importe está fuera de rango."));
    std::array<char, 512> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                         std::chars_format::fixed);
    if (ec != std::errc())
        throw Error(QStringLiteral("El importe está fuera de rango."));
    return amountFromText(QString::fromLatin1(buffer.data(), end - buffer.data()));
}

// The magnitude is negated as unsigned, so the most negative int64 is written too. 123450 gives
// "12" and the fraction "3450", whose trailing zero is dropped: "12.345"; a whole amount gets no
// point.
QString amountToText(std::int64_t tenThousandths)
{
    const bool negative = tenThousandths < 0;
    const std::uint64_t magnitude =
        negative ? std::uint64_t(0) - static_cast<std::uint64_t>(tenThousandths) : std::uint64_t(tenThousandths);
    QString text = QString::number(magnitude / kAmountScale);
    std::uint64_t fraction = magnitude % kAmountScale;
    if (fraction != 0) {
        QString decimals = QStringLiteral("%1").arg(fraction, 4, 10, QLatin1Char('0'));
        while (decimals.endsWith(QLatin1Char('0')))
            decimals.chop(1);
        text += QLatin1Char('.') + decimals;
    }
    return negative ? QLatin1Char('-') + text : text;
}

double amountToDouble(std::int64_t tenThousandths)
{
    return static_cast<double>(tenThousandths) / static_cast<double>(kAmountScale);
}

// Counts decimals without trailing zeros: "1.2500" gives 2, "3." and "7" give 0.
int amountDecimals(QStringView text)
{
    const QStringView value = text.trimmed();
    const qsizetype point = value.indexOf(QLatin1Char('.'));
    if (point < 0)
        return 0;
    qsizetype end = value.size();
    while (end > point + 1 && value[end - 1] == QLatin1Char('0'))
        --end;
    return int(end - point - 1);
}

// 12345678900 gives "1,234,567" and the fraction "8900" cut to "89": "1,234,567.89"; 50000 gives
// "5.00", since two decimals always stay.
QString amountForMessage(std::int64_t tenThousandths)
{
    const bool negative = tenThousandths < 0;
    const std::uint64_t magnitude =
        negative ? std::uint64_t(0) - static_cast<std::uint64_t>(tenThousandths) : std::uint64_t(tenThousandths);
    QString whole = QString::number(magnitude / kAmountScale);
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char(','));
    QString decimals = QStringLiteral("%1").arg(magnitude % kAmountScale, 4, 10, QLatin1Char('0'));
    while (decimals.size() > 2 && decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    return (negative ? QStringLiteral("-") : QString()) + whole + QLatin1Char('.') + decimals;
}

// The high part counts units of 2^32: high 1 and low 5 give 4294967301.
__int128 amountFromSumParts(std::int64_t high, std::int64_t low)
{
    return static_cast<__int128>(high) * (__int128(1) << 32) + low;
}

// Refuses a sum beyond kMaxTotalAmount either way, naming that limit in the message.
std::int64_t shownTotal(__int128 tenThousandths)
{
    if (tenThousandths > kMaxTotalAmount || tenThousandths < -kMaxTotalAmount)
        throw Error(QStringLiteral("Una suma de importes pasa de %1, el máximo que el programa suma y muestra "
                                   "exactamente al centavo.")
                        .arg(amountForMessage(kMaxTotalAmount)));
    return static_cast<std::int64_t>(tenThousandths);
}

// Accepts year-month-day with dashes, day-month name-year with an English three-letter month in
// any case, and day/month/year with slashes; surrounding blanks are trimmed. An unknown month
// name, a date that does not exist or any other form throws.
QDate dateFromClient(QStringView text)
{
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    static const QRegularExpression named(QStringLiteral("^(\\d{1,2})-([A-Za-z]{3})-(\\d{4})$"));
    static const QRegularExpression slashed(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    static const char* const months[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                         "jul", "aug", "sep", "oct", "nov", "dec"};
    const QString value = text.trimmed().toString();
    QDate date;
    if (const auto m = iso.match(value); m.hasMatch()) {
        date = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    } else if (const auto m2 = named.match(value); m2.hasMatch()) {
        const QString month = m2.captured(2).toLower();
        for (int k = 0; k < 12; ++k)
            if (month == QLatin1String(months[k]))
                date = QDate(m2.captured(3).toInt(), k + 1, m2.captured(1).toInt());
    } else if (const auto m3 = slashed.match(value); m3.hasMatch()) {
        date = QDate(m3.captured(3).toInt(), m3.captured(2).toInt(), m3.captured(1).toInt());
    }
    if (!date.isValid())
        throw Error(QStringLiteral("La fecha '%1' no es válida.").arg(text.toString()));
    return date;
}

// The C locale keeps the digits and format the same whatever the system's locale.
QString isoDate(const QDate& date)
{
    return QLocale::c().toString(date, QStringLiteral("yyyy-MM-dd"));
}

QString isoDateTime(const QDateTime& dateTime)
{
    return QLocale::c().toString(dateTime, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace companydb
