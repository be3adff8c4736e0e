/*
 * Fixes one Spanish (Guatemala) QLocale for the process and builds on it date formatting and
 * parsing with a three-letter month abbreviation, number-to-text conversion for statements,
 * reading of numbers as shown, and amounts rounded to two decimals. The translation step of
 * initProcessLocale() does nothing until a QCoreApplication exists; loadToolkitTranslations() then
 * returns false and can be called again later. Date formats pass through withMonthAbbreviation()
 * so that "MMM" becomes a quoted literal the code supplies. Numbers bypass the locale: they go
 * through to_chars and from_chars, and amounts through the digit-string rounding of
 * roundedDigits().
 */
#include "Locale.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTranslator>

#include <array>
#include <charconv>
#include <clocale>
#include <cmath>

namespace platform {

namespace {
// Built on the first call and returned by reference; every function here formats and parses
// through it.
const QLocale& theLocale()
{
    // Spanish month names ("12-dic-2026") with the point and comma of
    // "##,##0.00" ("1,234.56"), whatever the system's locale.
    static const QLocale locale(QLocale::Spanish, QLocale::Guatemala);
    return locale;
}
} // namespace

void initProcessLocale()
{
    // Every QLocale built without arguments from now on is this one.
    QLocale::setDefault(theLocale());
    // Qt sets the C library's locale from the environment; numbers must never
    // follow it (a decimal comma would end up in statements).
    std::setlocale(LC_NUMERIC, "C");
    loadToolkitTranslations();
}

namespace {

// The texts of the print and file dialogs that the toolkit's Spanish
// catalogue leaves in English. Asked before the catalogue; an empty answer
// lets the catalogue speak.
class MissingTranslations final : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                      int /*n*/) const override
    {
        struct Text {
            const char* context;
            const char* english;
            const char* spanish;
        };
        static const Text texts[] = {
            {"QAbstractFileIconProvider", "Folder", "Carpeta"},
            {"QAbstractFileIconProvider", "Drive", "Unidad"},
            {"QAbstractFileIconProvider", "File", "Archivo"},
            {"QAbstractFileIconProvider", "%1 File", "Archivo %1"},
            {"QAbstractFileIconProvider", "Unknown", "Desconocido"},
            {"QPrintSettingsOutput", "Pages", "Páginas"},
            {"QPrintSettingsOutput", "Double Sided Printing", "Impresión a doble cara"},
            {"QPrintSettingsOutput", "Long side binding", "Encuadernado por el lado largo"},
            {"QPrintSettingsOutput", "Short side binding", "Encuadernado por el lado corto"},
            {"QPrintSettingsOutput", "Off", "No"},
        };
        // A null context or text cannot match any entry, and an empty answer passes the lookup on
        // to the next translator.
        if (!context || !sourceText)
            return {};
        for (const Text& t : texts)
            if (qstrcmp(context, t.context) == 0 && qstrcmp(sourceText, t.english) == 0)
                return QString::fromUtf8(t.spanish);
        return {};
    }

    // Reporting itself as non-empty keeps Qt asking this translator even though it loads no file.
    bool isEmpty() const override { return false; }
};

} // namespace

bool loadToolkitTranslations()
{
    // Standard buttons ("Sí", "No"), the print and file dialogs: the
    // toolkit's own Spanish catalogue, installed once for the process, and
    // what it lacks.
    static QTranslator* installed = nullptr;
    // installed is set only after success, so a failed load can be tried again; both translators
    // are children of the application object.
    if (installed)
        return true;
    if (!QCoreApplication::instance())
        return false;
    auto* translator = new QTranslator(QCoreApplication::instance());
    // Looks for the qtbase catalogue named for theLocale() in Qt's translations directory; if it
    // does not load, neither translator is installed.
    if (!translator->load(theLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    // Installed last, asked first.
    QCoreApplication::installTranslator(new MissingTranslations(QCoreApplication::instance()));
    installed = translator;
    return true;
}

QLocale processLocale() { return theLocale(); }

QString monthAbbreviation(int month)
{
    if (month < 1 || month > 12)
        return {};
    QString name = theLocale().monthName(month, QLocale::ShortFormat);
    // Any point is removed and the name is cut to three characters, so the result is never longer
    // than three, whatever the locale's short form.
    name.remove(QLatin1Char('.'));
    return name.left(3);
}

namespace {

// The format with each "MMM" (three letters exactly, outside quotes) made
// the quoted text `replace` gives for it.
template <class Replace>
QString withMonthAbbreviation(const QString& format, Replace replace)
{
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == QLatin1Char('\'')) {
            // A quote switches literal mode and is copied, so "''" switches twice and leaves the
            // mode unchanged.
            quoted = !quoted;
            out += c;
            ++i;
            continue;
        }
        // A run of one character is taken whole, so "MM" and "MMMM" pass unchanged and only a run
        // of exactly three is replaced.
        qsizetype run = 1;
        while (i + run < format.size() && format[i + run] == c)
            ++run;
        if (!quoted && c == QLatin1Char('M') && run == 3)
            out += replace();
        else
            out += format.mid(i, run);
        i += run;
    }
    return out;
}

} // namespace

QString formatDate(const QDate& date, const QString& format)
{
    if (!date.isValid())
        return {};
    // The abbreviation is quoted so that toString prints it as literal text instead of the
    // locale's own short month name.
    return theLocale().toString(date, withMonthAbbreviation(format, [&] {
        return QLatin1Char('\'') + monthAbbreviation(date.month()) + QLatin1Char('\'');
    }));
}

QString formatDateTime(const QDateTime& dateTime, const QString& format)
{
    if (!dateTime.isValid())
        return {};
    return theLocale().toString(dateTime, withMonthAbbreviation(format, [&] {
        return QLatin1Char('\'') + monthAbbreviation(dateTime.date().month()) + QLatin1Char('\'');
    }));
}

QDate parseDate(const QString& text, const QString& format)
{
    const QDate direct = theLocale().toDate(text, format);
    if (direct.isValid())
        return direct;
    // The month's name becomes its number, for a format reading "MM" there.
    const QString numeric = withMonthAbbreviation(format, [] { return QStringLiteral("MM"); });
    // A format without "MMM" has nothing to rewrite, so the failed direct read stands.
    if (numeric == format)
        return {};
    for (int month = 1; month <= 12; ++month) {
        const QString abbreviation = monthAbbreviation(month);
        const qsizetype at = text.indexOf(abbreviation, 0, Qt::CaseInsensitive);
        // Months are tried in order, and the first abbreviation found that is not followed by a
        // letter wins: "12-dic-2026" with "dd-MMM-yyyy" becomes "12-12-2026", read with
        // "dd-MM-yyyy".
        if (at < 0 || (at + 3 < text.size() && text[at + 3].isLetter()))
            continue;
        QString rewritten = text;
        rewritten.replace(at, 3, QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')));
        return theLocale().toDate(rewritten, numeric);
    }
    return {};
}

QString numberToText(double value)
{
    if (!std::isfinite(value))
        throw InvalidValue(QStringLiteral("El valor no es un número válido."));
    if (value == 0.0)
        return QStringLiteral("0"); // also for -0
    // A finite double in fixed notation fits in 400 characters; to_chars without a precision gives
    // the shortest text that reads back to the same value, so 0.1 gives "0.1" and 1e20 gives
    // twenty-one digits with no exponent.
    std::array<char, 400> buffer{};
    const auto [end, ec] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    if (ec != std::errc())
        throw InvalidValue(QStringLiteral("El valor no es un número válido."));
    return QString::fromLatin1(buffer.data(), static_cast<qsizetype>(end - buffer.data()));
}

QString numberToText(const QString& value)
{
    const QString text = value.trimmed();
    if (text.isEmpty())
        throw InvalidValue(QStringLiteral("Falta un valor numérico."));

    // Accept only [+-]digits[.digits]: from_chars alone would also take
    // "inf", "nan" and exponents.
    const QByteArray bytes = text.toLatin1();
    qsizetype i = 0;
    // One leading sign is allowed; from_chars does not take "+", so `first` skips it further down.
    if (bytes[0] == '+' || bytes[0] == '-')
        ++i;
    qsizetype digits = 0;
    bool point = false;
    for (; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.' && !point)
            point = true;
        else
            break;
    }
    // Rejects a text with no digit, or anything after the digits and one point, such as "1.2.3" or
    // "1e5"; "12." and ".5" pass, and "-012.50" becomes "-12.5".
    if (digits == 0 || i != bytes.size() || text.size() != bytes.size())
        throw InvalidValue(QStringLiteral("\"%1\" no es un número válido.").arg(text));

    const char* first = bytes.constData() + (bytes[0] == '+' ? 1 : 0);
    double number = 0;
    const auto [ptr, ec] = std::from_chars(first, bytes.constData() + bytes.size(), number);
    if (ec != std::errc() || ptr != bytes.constData() + bytes.size())
        throw InvalidValue(QStringLiteral("\"%1\" no es un número válido.").arg(text));
    return numberToText(number);
}

std::optional<double> shownNumber(const QString& text)
{
    // Takes plain digits without leading zeros, or comma groups of exactly three, with an optional
    // fraction, and also a bare fraction: "1,234.56" and "-.5" match, "1,23" and "01" do not.
    static const QRegularExpression number(
        QStringLiteral(R"(^-?(0|[1-9]\d*|[1-9]\d{0,2}(,\d{3})+)(\.\d+)?$|^-?\.\d+$)"));
    const QString t = text.trimmed();
    if (!number.match(t).hasMatch())
        return std::nullopt;
    QString plain = t;
    plain.remove(QLatin1Char(','));
    bool ok = false;
    const double value = plain.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

void roundedDigits(double value, int decimals, QString& integer, QString& fraction)
{
    // Rounds half up on the shortest decimal text of |value|, not on its binary value: 2.675 is
    // written "2.675", so with decimals 2 this gives integer "2" and fraction "68". The sign is
    // left to the caller.
    std::array<char, 400> buffer{};
    const auto [end, ec] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value), std::chars_format::fixed);
    QString text = ec == std::errc() ? QString::fromLatin1(buffer.data(), end - buffer.data()) : QStringLiteral("0");
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    QString intPart = point < 0 ? text : text.left(point);
    QString fracPart = point < 0 ? QString() : text.mid(point + 1);
    bool carry = false;
    if (fracPart.size() > decimals) {
        carry = fracPart[decimals] >= QLatin1Char('5');
        fracPart.truncate(decimals);
    }
    while (fracPart.size() < decimals)
        fracPart += QLatin1Char('0');
    QString digits = intPart + fracPart;
    // The carry runs leftwards through nines: 9.995 gives digits "999", then "000" with a leading
    // 1, so integer "10" and fraction "00".
    for (qsizetype i = digits.size() - 1; carry && i >= 0; --i) {
        if (digits[i] == QLatin1Char('9')) {
            digits[i] = QLatin1Char('0');
        } else {
            digits[i] = QChar(digits[i].unicode() + 1);
            carry = false;
        }
    }
    if (carry)
        digits.prepend(QLatin1Char('1'));
    integer = digits.left(digits.size() - decimals);
    fraction = digits.right(decimals);
    // Leading zeros are trimmed down to one, so 0.5 with decimals 0 gives "1", and 0.004 with
    // decimals 2 gives "0" and "00".
    while (integer.size() > 1 && integer[0] == QLatin1Char('0'))
        integer.remove(0, 1);
    if (integer.isEmpty())
        integer = QStringLiteral("0");
}

QString formatAmount(double value)
{
    // NaN and the infinities skip the rounding and are left to the locale's own text.
    if (!std::isfinite(value))
        return theLocale().toString(value);
    QString integer, fraction;
    roundedDigits(value, 2, integer, fraction);
    const QString group = theLocale().groupSeparator();
    // A separator goes in every three digits, counted from the right: "1234567" becomes
    // "1,234,567" with a comma as the group separator.
    for (qsizetype i = integer.size() - 3; i > 0; i -= 3)
        integer.insert(i, group);
    // A negative value that rounds to 0.00 is shown without a minus sign.
    const bool zero = integer == QLatin1String("0") && fraction == QLatin1String("00");
    return (value < 0 && !zero ? QStringLiteral("-") : QString()) + integer + theLocale().decimalPoint() + fraction;
}

} // namespace platform
