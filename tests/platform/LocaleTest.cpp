/*
 * Checks the platform locale layer from the outside, as plain calls. numberToText gives shortest
 * round-trip text, and shownNumber decides whether displayed text counts as a number. AccountMask
 * lays account codes into '#' masks and turns those masks into Qt input masks. formatAmount rounds
 * amounts, and the date helpers read and write Spanish month abbreviations. One test sets a
 * Spanish system locale and puts it back afterwards. Other tests read the process default locale
 * as it already is, and expect Spanish words with point decimals and comma grouping.
 */
#include "platform/locale/AccountMask.h"
#include "platform/locale/Locale.h"
#include "platform/reportkit/Format.h"

#include <QCoreApplication>
#include <QDate>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

using platform::AccountMask;
using platform::InvalidValue;
using platform::numberToText;
using platform::shownNumber;

// One table row: a double and the exact text numberToText must give for it.
struct NumberCase {
    double value;
    const char* text;
};

class NumberToText : public ::testing::TestWithParam<NumberCase> {};

// Checks two things about each result: the exact text, and that the text reads back as the very
// same double.
TEST_P(NumberToText, GivesShortestRoundTripWithPoint)
{
    const QString text = numberToText(GetParam().value);
    EXPECT_EQ(text, QString::fromLatin1(GetParam().text));
    // Comparing doubles for exact equality is deliberate. The text must carry just enough digits
    // to read back as the same bits, so 0.1 becomes "0.1" and not "0.1000000000000000055".
    EXPECT_EQ(text.toDouble(), GetParam().value) << "must read back as the same number";
}

// The cases show the output is always positional. 1e15 is written out with all its zeros, 1e-7
// becomes "0.0000001", and -0.0 loses its sign and becomes "0".
INSTANTIATE_TEST_SUITE_P(Table, NumberToText,
                         ::testing::Values(NumberCase{1234567.89, "1234567.89"}, NumberCase{0.1, "0.1"},
                                           NumberCase{-5, "-5"}, NumberCase{1e15, "1000000000000000"},
                                           NumberCase{0, "0"}, NumberCase{-0.0, "0"},
                                           NumberCase{0.3, "0.3"}, NumberCase{1e-7, "0.0000001"},
                                           NumberCase{99999999999.99, "99999999999.99"}));

TEST(NumberToText, RefusesWhatIsNotANumber)
{
    // NaN and infinity have no decimal text, so both throw InvalidValue instead of returning a
    // string.
    EXPECT_THROW(numberToText(std::nan("")), InvalidValue);
    EXPECT_THROW(numberToText(std::numeric_limits<double>::infinity()), InvalidValue);
    // The string overload also throws for blank text, comma decimals, a second point, trailing
    // letters, exponents, hex and a lone sign or point. Streaming `bad` names the failing input in
    // the test output.
    for (const char* bad : {"", "   ", "abc", "1,5", "1.2.3", "12abc", "nan", "inf", "1e5", "-", ".", "0x10"})
        EXPECT_THROW(numberToText(QString::fromLatin1(bad)), InvalidValue) << bad;
}

// Typed text is read as a decimal and written back in its shortest form. Blanks are trimmed, a '+'
// and trailing zeros are dropped, and a bare ".5" gains its leading zero.
TEST(NumberToText, ReadsTypedDecimals)
{
    EXPECT_EQ(numberToText(QStringLiteral(" 1234567.89 ")), QStringLiteral("1234567.89"));
    EXPECT_EQ(numberToText(QStringLiteral("+0.10")), QStringLiteral("0.1"));
    EXPECT_EQ(numberToText(QStringLiteral("-5")), QStringLiteral("-5"));
    EXPECT_EQ(numberToText(QStringLiteral(".5")), QStringLiteral("0.5"));
}

// Printed amounts and pasted cells read back as numbers; codes, masked codes
// and anything a spreadsheet keeps as text do not.
TEST(ShownNumber, AmountsAreNumbersCodesStayText)
{
    // std::nullopt in `number` means shownNumber must leave the text as text.
    struct Case {
        const char* text;
        std::optional<double> number;
    };
    // Comma groups count only in threes, so "1,234.50" is a number while "1,23" and "12,3456" stay
    // text. A leading zero on more than one digit ("0101", "00") marks a code, but "0" and "0.25"
    // are numbers. Parentheses, letters and exponents all stay text.
    const Case cases[] = {
        {"1234.5", 1234.5},     {"-1,234.50", -1234.5},    {"1,234,567.89", 1234567.89}, {"1,000,000", 1e6},
        {"0", 0.0},             {"0.25", 0.25},            {"-0.25", -0.25},             {".5", 0.5},
        {"7", 7.0},             {"12", 12.0},              {"0101", std::nullopt},       {"00", std::nullopt},
        {"1,23", std::nullopt}, {"12,34", std::nullopt},   {"12,3456", std::nullopt},    {"1.1.01", std::nullopt},
        {"1-1-01", std::nullopt}, {"1-1-01-01-001", std::nullopt}, {"abc", std::nullopt}, {"Q1.00", std::nullopt},
        {"(1.00)", std::nullopt}, {"1e5", std::nullopt},   {"", std::nullopt},
    };
    // Comparing the optionals directly fails both when text is read as a number and when a number
    // is left as text.
    for (const Case& c : cases)
        EXPECT_EQ(shownNumber(QString::fromUtf8(c.text)), c.number) << c.text;
}

// The account mask as the client lays codes into it: the lists' and books'
// groups (FormatoCuenta) and a report field's output format.
struct MaskCase {
    // The mask as typed: each '#' takes one character of the code and everything else is a
    // separator.
    const char* mask;
    const char* code;
    // The expected result of the Groups layout.
    const char* groups;
    // The expected result of the EveryPosition layout.
    const char* everyPosition;
};

// Lets gtest print a failing parameter as the code and the mask instead of raw struct bytes.
void PrintTo(const MaskCase& c, std::ostream* os) { *os << '"' << c.code << "\" in \"" << c.mask << '"'; }

class AccountMaskLayout : public ::testing::TestWithParam<MaskCase> {};

TEST_P(AccountMaskLayout, LaysTheCodeAsEachPlaceShowsIt)
{
    const AccountMask mask(QString::fromUtf8(GetParam().mask));
    const QString code = QString::fromUtf8(GetParam().code);
    // Both layouts are checked for every row, so one table covers how the same code appears in
    // lists and in report fields.
    EXPECT_EQ(mask.lay(code, AccountMask::Layout::Groups), QString::fromUtf8(GetParam().groups));
    EXPECT_EQ(mask.lay(code, AccountMask::Layout::EveryPosition), QString::fromUtf8(GetParam().everyPosition));
}

// Worked row for "#.#.##" with "11": Groups gives "1.1" because the code ends where a group ends.
// EveryPosition returns "11" untouched, because it lays only a code that fills every '#'. "110"
// ends inside the last two-place group, so Groups gives "Error". A trailing separator appears only
// in EveryPosition ("1.23.").
INSTANTIATE_TEST_SUITE_P(
    Table, AccountMaskLayout,
    ::testing::Values(MaskCase{"#.#.##", "1101", "1.1.01", "1.1.01"}, MaskCase{"#.#.##", "11", "1.1", "11"},
                      MaskCase{"#.#.##", "1", "1", "1"}, MaskCase{"#.#.##", "110", "Error", "110"},
                      MaskCase{"#.#.##", "11011", "Error", "11011"}, MaskCase{"#.#.##", "", "Error", ""},
                      MaskCase{"#-#-##-##-###", "110101001", "1-1-01-01-001", "1-1-01-01-001"},
                      MaskCase{"##-##-####", "1234", "12-34", "1234"},
                      // Separators at the ends.
                      MaskCase{"#.##.", "123", "1.23", "1.23."}, MaskCase{"-##", "12", "-12", "-12"},
                      MaskCase{"-##", "", "", ""},
                      // No mask, or no "#" in it.
                      MaskCase{"", "1101", "", "1101"}, MaskCase{"", "", "", ""}, MaskCase{"..", "", "", ".."},
                      MaskCase{"..", "1", "Error", "1"},
                      // Letters are laid like digits.
                      MaskCase{"#.#.##", "A1B2", "A.1.B2", "A.1.B2"}));

// inputMask turns each '#' into Qt's digit character '9' and escapes every other character with a
// backslash. Letters such as 'A' and '>', which mean something in Qt's mask language, therefore
// become literal separators. The ";_" suffix makes '_' the blank character.
TEST(AccountMask, EditsInQtsMaskLanguage)
{
    // A ';' from the mask comes out as AccountMask::kSemicolonStandIn after the backslash, because
    // a bare ';' in Qt's mask language starts the blank-character suffix.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("#.#.##"), QStringLiteral("9\\.9\\.99;_")},
        {QStringLiteral("99-99-9999"), QStringLiteral("99\\-99\\-9999;_")},
        {QStringLiteral("#A>#"), QStringLiteral("9\\A\\>9;_")}, // Qt's own mask characters are separators
        {QStringLiteral("#;#"), QStringLiteral("9\\") + AccountMask::kSemicolonStandIn + QStringLiteral("9;_")},
    };
    for (const auto& [mask, qt] : cases)
        EXPECT_EQ(AccountMask(mask).inputMask(), qt) << mask.toStdString();
}

struct AmountCase {
    double value;
    const char* text;
};

class FormatAmount : public ::testing::TestWithParam<AmountCase> {};

TEST_P(FormatAmount, RoundsTheDecimalAsTypedHalfAwayFromZero)
{
    // Worked tie: 2.675 is stored just below the half, so rounding the double would give "2.67".
    // The expected "2.68" shows the rounding works on the decimal as typed. -0.004 rounds to zero
    // and shows no minus sign.
    EXPECT_EQ(platform::formatAmount(GetParam().value), QString::fromLatin1(GetParam().text));
}

// Most ties are held just under the half in binary (2.675 is 2.67499999...):
// rounding the double would lose a cent.
INSTANTIATE_TEST_SUITE_P(Table, FormatAmount,
                         ::testing::Values(AmountCase{2.675, "2.68"}, AmountCase{1.005, "1.01"},
                                           AmountCase{-2.675, "-2.68"}, AmountCase{0.145, "0.15"},
                                           AmountCase{1234.565, "1,234.57"}, AmountCase{0.005, "0.01"},
                                           AmountCase{-0.005, "-0.01"}, AmountCase{2.674999, "2.67"},
                                           AmountCase{999999.995, "1,000,000.00"}, AmountCase{0, "0.00"},
                                           AmountCase{-0.004, "0.00"}, AmountCase{1234567.891, "1,234,567.89"},
                                           AmountCase{-1500, "-1,500.00"},
                                           AmountCase{1e15, "1,000,000,000,000,000.00"}));

// Sets a Spanish C and Qt locale first, and asserts both really print "0,5". It then calls
// initProcessLocale and checks that numbers switch to point and comma grouping while month names
// stay Spanish.
TEST(ProcessLocale, IsTheSameWhateverTheSystemLocale)
{
    // What the application start does under a Spanish system: the C library
    // and Qt's default both follow it, with a decimal comma.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    // A default-constructed QLocale copies the current default, so this keeps the locale to put
    // back.
    const QLocale savedDefault;
    // The destructor restores both locales even when an ASSERT below leaves the test early, so
    // later tests never run under the comma locale. It holds references, which works because
    // `saved` and `savedDefault` are declared before it and outlive it.
    struct Restore {
        const std::string& c;
        const QLocale& qt;
        ~Restore()
        {
            std::setlocale(LC_ALL, c.c_str());
            QLocale::setDefault(qt);
        }
    } restore{saved, savedDefault};
    // std::setlocale returns null when the locale cannot be set, so a machine without es_ES.UTF-8
    // stops here rather than checking nothing.
    ASSERT_NE(std::setlocale(LC_ALL, "es_ES.UTF-8"), nullptr) << "the es_ES.UTF-8 locale is not installed";
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    // std::to_string formats like printf "%f" and so follows the C locale. "0,5" here proves the
    // starting point really uses a decimal comma.
    ASSERT_EQ(std::to_string(0.5).substr(0, 3), "0,5");
    ASSERT_EQ(QLocale().toString(0.5), QStringLiteral("0,5"));

    // initProcessLocale must change both the C library locale and Qt's default, because the checks
    // below go through both.
    platform::initProcessLocale();
    EXPECT_EQ(platform::formatAmount(1234567.891), QStringLiteral("1,234,567.89"));
    EXPECT_EQ(platform::formatAmount(-0.001), QStringLiteral("0.00"));
    EXPECT_EQ(platform::formatAmount(-1500), QStringLiteral("-1,500.00"));
    // The default locale still writes months in Spanish, in lower case ("mar"), while numbers use
    // a point.
    EXPECT_EQ(QLocale().toString(QDate(2025, 3, 5), QStringLiteral("dd-MMM-yyyy")),
              QStringLiteral("05-mar-2025"));
    EXPECT_EQ(QLocale().toString(1234.5, 'f', 2), QStringLiteral("1,234.50"));
    EXPECT_EQ(QString::number(0.5), QStringLiteral("0.5"));
    // A C library call still giving "0,5" here would mean initProcessLocale left the C locale
    // alone.
    EXPECT_EQ(std::to_string(0.5).substr(0, 3), "0.5") << "C library numbers must use a point";
}

// Spanish words, the amounts' own point and comma; what is shown reads back.
TEST(ProcessLocale, ShowsSpanishMonthsWithThePointOfTheAmounts)
{
    // Each case formats through the process default, and then parses back through it, to check
    // that what a widget shows can be read again.
    const QLocale shown; // the process's default, as every widget uses it
    const struct {
        QString text;
        const char* expected;
    } cases[] = {
        {shown.toString(QDate(2026, 12, 12), QStringLiteral("dd-MMM-yyyy")), "12-dic-2026"},
        {shown.toString(QDate(2026, 1, 2), QStringLiteral("dd-MMM-yyyy")), "02-ene-2026"},
        {platform::processLocale().toString(QDate(2026, 8, 31), QStringLiteral("dd-MMM-yyyy")), "31-ago-2026"},
        {shown.toString(1234.56, 'f', 2), "1,234.56"},
        {platform::formatAmount(1234.56), "1,234.56"},
        {platform::numberToText(1234.56), "1234.56"},
        {shown.toDate(QStringLiteral("12-dic-2026"), QStringLiteral("dd-MMM-yyyy")).toString(Qt::ISODate),
         "2026-12-12"},
        {QString::number(shown.toDouble(QStringLiteral("1,234.56")), 'f', 2), "1234.56"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, QString::fromUtf8(c.expected));
}

// Expects Qt's own standard-button and print-dialog strings in Spanish, which needs the toolkit
// translators to be installed already. A further loadToolkitTranslations call must still report
// success.
TEST(ToolkitTranslations, StandardButtonsSpeakSpanish)
{
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Sí"));
    EXPECT_EQ(box.button(QMessageBox::No)->text(), QStringLiteral("&No"));
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Imprimir"));
    EXPECT_TRUE(platform::loadToolkitTranslations()) << "installed once, and kept";
}

// Every month the user reads is three letters, September too, and what is
// shown reads back; the toolkit's own "sept" is read as well.
TEST(MonthsShown, AreThreeLettersAndReadBack)
{
    // Twelve three-letter abbreviations; September is "sep", not the four-letter form.
    const char* const months[] = {"ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sep", "oct", "nov", "dic"};
    // Day 28 exists in every month, so each QDate built in the loop is valid.
    for (int m = 1; m <= 12; ++m) {
        const QDate date(2026, m, 28);
        const QString expected = QStringLiteral("28-%1-2026").arg(QLatin1String(months[m - 1]));
        EXPECT_EQ(platform::monthAbbreviation(m), QLatin1String(months[m - 1]));
        EXPECT_EQ(platform::formatDate(date, QStringLiteral("dd-MMM-yyyy")), expected);
        // Parsing each formatted string gives back the same date, so every abbreviation is
        // readable as well as printable.
        EXPECT_EQ(platform::parseDate(expected, QStringLiteral("dd-MMM-yyyy")), date) << expected.toStdString();
    }
    // formatDateTime applies the same month rule inside a date-time format and leaves the time
    // fields as Qt prints them.
    EXPECT_EQ(platform::formatDateTime(QDateTime(QDate(2026, 9, 29), QTime(15, 4, 5)),
                                       QStringLiteral("dd-MMM-yyyy hh:mm:ss")),
              QStringLiteral("29-sep-2026 15:04:05"));
    // Quoted text and the long month name are left as they are.
    EXPECT_EQ(platform::formatDate(QDate(2026, 9, 29), QStringLiteral("'MMM' d 'de' MMMM")),
              QStringLiteral("MMM 29 de septiembre"));
    // The four-letter "sept" is accepted when reading, even though it is never written.
    EXPECT_EQ(platform::parseDate(QStringLiteral("29-sept-2026"), QStringLiteral("dd-MMM-yyyy")), QDate(2026, 9, 29));
    // A day the month does not have gives an invalid QDate rather than rolling over into March.
    EXPECT_FALSE(platform::parseDate(QStringLiteral("31-feb-2026"), QStringLiteral("dd-MMM-yyyy")).isValid());
    // The reports' output formats, in both letter cases the layouts use.
    EXPECT_EQ(platform::reportkit::formatValue(QDate(2026, 9, 29), QStringLiteral("dd-MMM-yyyy")),
              QStringLiteral("29-sep-2026"));
    // The lower-case "mmm" in report layouts also means the month abbreviation, so both spellings
    // print "sep".
    EXPECT_EQ(platform::reportkit::formatValue(QDate(2026, 9, 29), QStringLiteral("dd-mmm-yyyy")),
              QStringLiteral("29-sep-2026"));
}
