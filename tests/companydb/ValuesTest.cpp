/*
 * Tests the conversions between what the client sends and what the database stores. Keys are
 * folded: letter case is lowered, trailing blanks are dropped, accents are kept, and decomposed
 * letters are composed. Account codes are stripped of the mask's separators, and AccountStructure
 * lays a plain code out for the chart's view and for the journal's view. Amounts are exact whole
 * numbers of ten-thousandths, read from text or doubles, written back as shortest text, and summed
 * in two parts through SQLite so totals beyond 64 bits stay exact. Most tests are tables of input
 * and expected output, and rejected input must throw Error.
 */
#include "companydb/CompanyDb.h"
#include "companydb/Values.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <limits>

using namespace companydb;

namespace {

// A client text and the key it must fold to.
struct FoldCase {
    const char* text;
    const char* key;
};

class FoldKey : public ::testing::TestWithParam<FoldCase> {};

// The table shows which blanks are dropped: only trailing spaces. Leading spaces stay ("  admin"),
// tabs stay even at the end ("a\tb\t"), and text made only of spaces folds to "". An E followed by
// a combining acute accent must equal a precomposed é.
TEST_P(FoldKey, LowersAndDropsTrailingBlanksKeepingAccents)
{
    EXPECT_EQ(foldKey(QString::fromUtf8(GetParam().text)), QString::fromUtf8(GetParam().key));
}

INSTANTIATE_TEST_SUITE_P(
    Table, FoldKey,
    ::testing::Values(FoldCase{"ADMIN", "admin"}, FoldCase{"admin  ", "admin"}, FoldCase{"  admin", "  admin"},
                      FoldCase{"SecretoÑ", "secretoñ"}, FoldCase{"SECRETOÑ ", "secretoñ"},
                      FoldCase{"ÁÉÍÓÚÜ", "áéíóúü"}, FoldCase{"Peña", "peña"}, FoldCase{"secretón", "secretón"},
                      FoldCase{"E\u0301", "\u00e9"}, // decomposed É composes
                      FoldCase{"", ""}, FoldCase{"   ", ""}, FoldCase{"a\tb\t", "a\tb\t"},
                      FoldCase{"ZC00", "zc00"}));

TEST(FoldKey, KeepsAccentsApart)
{
    // Accented and plain letters must give different keys, so 'ñ' never matches 'n'.
    EXPECT_NE(foldKey(u"secretoñ"), foldKey(u"secreton"));
    EXPECT_NE(foldKey(u"Pérez"), foldKey(u"Perez"));
    // foldPassword lowers case and drops a trailing blank in the same way for this pair.
    EXPECT_EQ(foldPassword(u"SecretoÑ"), foldPassword(u"secretoñ "));
}

struct AccountCodeCase {
    const char* code;
    const char* mask;
    const char* plain;
};

// Shows the code and mask in failure messages instead of the struct's bytes.
void PrintTo(const AccountCodeCase& c, std::ostream* os) { *os << '"' << c.code << "\" in " << c.mask; }

class AccountCodeFromClient : public ::testing::TestWithParam<AccountCodeCase> {};

TEST_P(AccountCodeFromClient, DropsTheMasksSeparatorsAndKeepsEverythingElse)
{
    EXPECT_EQ(accountCodeFromClient(QString::fromUtf8(GetParam().code), QString::fromUtf8(GetParam().mask)),
              QString::fromUtf8(GetParam().plain));
}

// The rows show the rules. Surrounding blanks are trimmed. Characters of the mask other than '#'
// are dropped, so "1.1.01" keeps its points under a "-" mask. '-' and '_' are dropped even with an
// empty mask. Digits stay even when the mask uses one as a separator ("#9#"). Characters missing
// from the mask, such as 'A', '/' and '#', stay. Non-ASCII separators such as '·' are dropped like
// any other.
INSTANTIATE_TEST_SUITE_P(
    Table, AccountCodeFromClient,
    ::testing::Values(AccountCodeCase{"1-1-01-01-001", "#-#-##-##-###", "110101001"},
                      AccountCodeCase{"  110101001 ", "#-#-##-##-###", "110101001"},
                      AccountCodeCase{"1.1.01", "#.#.##", "1101"},
                      AccountCodeCase{"1.1.01", "#-#-##", "1.1.01"}, // not the mask's separator
                      AccountCodeCase{"1_1-01", "", "1101"},         // "-" and "_" whatever the mask
                      AccountCodeCase{"1 1 01", "# # ##", "1101"},
                      AccountCodeCase{"1#1", "#-#", "1#1"},
                      AccountCodeCase{"191", "#9#", "191"}, // digits always stay
                      AccountCodeCase{"A-1/2", "#-#", "A1/2"}, AccountCodeCase{"", "#", ""},
                      AccountCodeCase{"ñ·1", "#·#", "ñ1"}));

// The company's structure and the two ways its answers show a code: the
// chart's (a code of the company's length in a valid structure, no trailing
// separator) and the journal's (as many characters as the mask has "#").
struct StructureCase {
    const char* mask;
    int length;
    const char* code;
    // Running count of '#' at the end of each group: "#-#-##-##-###" gives 1, 2, 4, 6, 9. When the
    // structure is not valid, there is a single end at the length, with -3 giving 0.
    QList<int> groupEnds;
    // In these rows, valid holds exactly when the mask's '#' count equals a positive length. ""
    // with length 0 is therefore not valid.
    bool valid;
    // The chart's view lays out only a code as long as the company length in a valid structure. It
    // keeps a leading separator ("-12") but adds no trailing one ("1.23"). Shorter or longer
    // codes, such as "1101" with length 9, stay plain.
    const char* wholeCode;
    // The journal's view lays out any code with as many characters as the mask has '#', even in an
    // invalid structure. So "1101" in "#.#.##" with length 5 becomes "1.1.01", and a trailing
    // separator is kept ("1.23.").
    const char* everyPosition;
};

void PrintTo(const StructureCase& c, std::ostream* os)
{
    *os << '"' << c.code << "\" in " << c.mask << '/' << c.length;
}

class AccountStructureShown : public ::testing::TestWithParam<StructureCase> {};

TEST_P(AccountStructureShown, LaysTheCodeAsEachAnswerShowsIt)
{
    const StructureCase& c = GetParam();
    const AccountStructure e(QString::fromUtf8(c.mask), c.length);
    EXPECT_EQ(e.groupEnds, c.groupEnds);
    EXPECT_EQ(e.valid, c.valid);
    const QString code = QString::fromUtf8(c.code);
    EXPECT_EQ(e.shown(code, AccountStructure::Shown::WholeCode), QString::fromUtf8(c.wholeCode));
    EXPECT_EQ(e.shown(code, AccountStructure::Shown::EveryPosition), QString::fromUtf8(c.everyPosition));
    // Reading the chart's view back must always give the plain code, including "-12" under "-##",
    // which returns to "12".
    EXPECT_EQ(e.fromClient(e.shown(code, AccountStructure::Shown::WholeCode)), code) << "back to the plain code";
}

INSTANTIATE_TEST_SUITE_P(
    Table, AccountStructureShown,
    ::testing::Values(
        StructureCase{"#-#-##-##-###", 9, "110101001", {1, 2, 4, 6, 9}, true, "1-1-01-01-001", "1-1-01-01-001"},
        StructureCase{"#-#-##-##-###", 9, "1101", {1, 2, 4, 6, 9}, true, "1101", "1101"},
        StructureCase{"#-#-##-##-###", 9, "1101010011", {1, 2, 4, 6, 9}, true, "1101010011", "1101010011"},
        StructureCase{"#.#.##", 4, "1101", {1, 2, 4}, true, "1.1.01", "1.1.01"},
        // A separator at the end: the chart stops after the last group.
        StructureCase{"#.##.", 3, "123", {1, 3}, true, "1.23", "1.23."},
        StructureCase{"-##", 2, "12", {2}, true, "-12", "-12"},
        // A mask that does not describe the company's length: one level, the
        // chart shows codes plain, the journal lays those that fill the mask.
        StructureCase{"#.#.##", 5, "1101", {5}, false, "1101", "1.1.01"},
        StructureCase{"#.#.##", 5, "11011", {5}, false, "11011", "11011"},
        StructureCase{"", 4, "1101", {4}, false, "1101", "1101"},
        StructureCase{"", 0, "", {0}, false, "", ""},
        StructureCase{"#.#", 0, "11", {0}, false, "11", "1.1"},
        StructureCase{"#.#", -3, "11", {0}, false, "11", "1.1"}));

// The amount times 10000, as an exact 64-bit whole number.
struct AmountCase {
    const char* text;
    std::int64_t tenThousandths;
};

class AmountFromText : public ::testing::TestWithParam<AmountCase> {};

TEST_P(AmountFromText, ReadsExactTenThousandths)
{
    EXPECT_EQ(amountFromText(QString::fromLatin1(GetParam().text)), GetParam().tenThousandths) << GetParam().text;
}

// A fifth decimal or later rounds half away from zero: "0.00005" gives 1, "-0.00005" gives -1 and
// "2.71828" gives 27183. "0.000049999" gives 0. A leading '+', a bare leading or trailing point
// and surrounding blanks are accepted. The largest accepted magnitude is the int64 maximum in
// either sign.
INSTANTIATE_TEST_SUITE_P(
    Table, AmountFromText,
    ::testing::Values(AmountCase{"0", 0}, AmountCase{"1234.5", 12345000}, AmountCase{"-0.0001", -1},
                      AmountCase{"+12", 120000}, AmountCase{".5", 5000}, AmountCase{" 7 ", 70000},
                      AmountCase{"1.", 10000}, AmountCase{"0.00005", 1}, AmountCase{"0.000049999", 0},
                      AmountCase{"-0.00005", -1}, AmountCase{"2.71828", 27183},
                      AmountCase{"922337203685477.5807", std::numeric_limits<std::int64_t>::max()},
                      AmountCase{"-922337203685477.5807", -std::numeric_limits<std::int64_t>::max()},
                      AmountCase{"99999999999.99", 999999999999900}));

TEST(AmountFromText, RefusesWhatIsNotAnAmount)
{
    // The refused texts are empty or blank text, letters, thousands commas, two points, exponents,
    // hex, a lone sign or point, two signs, and values one step past the int64 range. The last
    // covers the int64 minimum, which amountToText can still write.
    for (const char* bad : {"", " ", "abc", "1,234.5", "1.2.3", "12abc", "1e5", "-", ".", "+-1", "0x10",
                            "922337203685477.5808", "99999999999999999999"}) {
        // try/catch is used instead of EXPECT_THROW so the thrown Error's message can also be
        // checked as non-empty.
        try {
            amountFromText(QString::fromLatin1(bad));
            ADD_FAILURE() << "accepted " << bad;
        } catch (const Error& e) {
            EXPECT_FALSE(e.message().isEmpty());
        }
    }
}

TEST(AmountFromDouble, GoesThroughTheShortestDecimal)
{
    EXPECT_EQ(amountFromDouble(0.1), 1000);
    // 0.1 + 0.2 is not exactly 0.3 as a double. Its shortest decimal form is then rounded to four
    // places, giving 3000.
    EXPECT_EQ(amountFromDouble(0.1 + 0.2), 3000); // 0.30000000000000004
    EXPECT_EQ(amountFromDouble(1.00005), 10001);
    EXPECT_EQ(amountFromDouble(-1234567.89), -12345678900);
    // A value far below one ten-thousandth and a negative zero both give 0.
    EXPECT_EQ(amountFromDouble(1e-300), 0);
    EXPECT_EQ(amountFromDouble(-0.0), 0);
    EXPECT_THROW(amountFromDouble(std::numeric_limits<double>::quiet_NaN()), Error);
    EXPECT_THROW(amountFromDouble(std::numeric_limits<double>::infinity()), Error);
    // NaN, infinity and 1e16, whose value in ten-thousandths (1e20) exceeds the int64 range, must
    // throw.
    EXPECT_THROW(amountFromDouble(1e16), Error);
}

TEST(AmountToText, GivesShortestDecimalsWithAPoint)
{
    EXPECT_EQ(amountToText(12345000), QStringLiteral("1234.5"));
    EXPECT_EQ(amountToText(-1), QStringLiteral("-0.0001"));
    EXPECT_EQ(amountToText(0), QStringLiteral("0"));
    EXPECT_EQ(amountToText(10000), QStringLiteral("1"));
    EXPECT_EQ(amountToText(12345678900), QStringLiteral("1234567.89"));
    EXPECT_EQ(amountToText(std::numeric_limits<std::int64_t>::min()), QStringLiteral("-922337203685477.5808"));
    EXPECT_EQ(amountToDouble(12345678900), 1234567.89);
    EXPECT_EQ(amountToDouble(1000), 0.1);
    for (const char* text : {"0.1", "1234567.89", "-0.0001", "922337203685477.5807"})
        EXPECT_EQ(amountToText(amountFromText(QString::fromLatin1(text))), QString::fromLatin1(text));
}

// Sums of amount columns as SQLite computes them in two parts: exact past the
// 64-bit range and for either sign, where SUM itself fails for good.
TEST(AmountSumParts, SumExactlyWhereSumOverflows)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    // Builds a query applying the AMOUNT_SUM_PARTS expression to a VALUES list. Its two 64-bit
    // result columns are combined by amountFromSumParts into an exact 128-bit total.
    const auto sum = [db](const char* values) {
        const QByteArray sqlText = QByteArray("SELECT " AMOUNT_SUM_PARTS("v") " FROM (SELECT column1 AS v FROM (VALUES ")
            + values + "))";
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sqlText.constData(), -1, &st, nullptr), SQLITE_OK) << sqlText.constData();
        EXPECT_EQ(sqlite3_step(st), SQLITE_ROW);
        const __int128 total = amountFromSumParts(sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1));
        sqlite3_finalize(st);
        return total;
    };
    constexpr __int128 max = std::numeric_limits<std::int64_t>::max();
    constexpr __int128 min = std::numeric_limits<std::int64_t>::min();
    EXPECT_TRUE(sum("(9223372036854775807), (9223372036854775807), (5)") == 2 * max + 5);
    EXPECT_TRUE(sum("(-9223372036854775808), (-9223372036854775808), (-1)") == 2 * min - 1);
    EXPECT_TRUE(sum("(-5), (3), (-4294967296), (4294967297)") == -1);
    EXPECT_TRUE(sum("(0)") == 0);
    // The shownTotal checks below need no database.
    sqlite3_close(db);

    // Totals up to kMaxTotalAmount in either sign are shown unchanged. Anything past that,
    // including 2 * max, throws.
    EXPECT_EQ(shownTotal(kMaxTotalAmount), kMaxTotalAmount);
    EXPECT_EQ(shownTotal(-kMaxTotalAmount), -kMaxTotalAmount);
    EXPECT_THROW(shownTotal(__int128(kMaxTotalAmount) + 1), Error);
    EXPECT_THROW(shownTotal(2 * max), Error);
}

TEST(AmountDecimals, CountsTheDecimalsReallyUsed)
{
    const struct {
        const char* text;
        int decimals;
    } cases[] = {{"7", 0}, {"12.50", 1}, {" 12.500 ", 1}, {"3.3333", 4}, {"1.00001", 5}, {"5.", 0}, {"0.10", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(amountDecimals(QString::fromLatin1(c.text)), c.decimals) << c.text;
    // Message amounts get thousands commas and at least two decimals. Extra decimals up to four
    // are shown: -12345 gives "-1.2345", and 1000000 gives "100.00".
    EXPECT_EQ(amountForMessage(kMaxTotalAmount), QStringLiteral("9,999,999,999,999.99"));
    EXPECT_EQ(amountForMessage(-12345), QStringLiteral("-1.2345"));
    EXPECT_EQ(amountForMessage(1000000), QStringLiteral("100.00"));
}

struct DateCase {
    const char* text;
    int year, month, day;
};

class DateFromClient : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateFromClient, ReadsEveryFormTheClientSends)
{
    EXPECT_EQ(dateFromClient(QString::fromLatin1(GetParam().text)),
              QDate(GetParam().year, GetParam().month, GetParam().day))
        << GetParam().text;
}

// Three forms are accepted. ISO dates need two-digit month and day. Day-month-year with a dash
// takes an English three-letter month in any letter case. Day/month/year with slashes takes one or
// two digits for day and month. Surrounding blanks are trimmed, and 29 February is accepted in a
// leap year.
INSTANTIATE_TEST_SUITE_P(
    Table, DateFromClient,
    ::testing::Values(DateCase{"2025-03-05", 2025, 3, 5}, DateCase{"05-MAR-2025", 2025, 3, 5},
                      DateCase{"05-Mar-2025", 2025, 3, 5}, DateCase{"31-dec-2024", 2024, 12, 31},
                      DateCase{"05/03/2025", 2025, 3, 5}, DateCase{"5/3/2025", 2025, 3, 5},
                      DateCase{"29/02/2024", 2024, 2, 29}, DateCase{"01-JAN-2000", 2000, 1, 1},
                      DateCase{" 2025-03-05 ", 2025, 3, 5}));

TEST(DateFromClient, RefusesOtherFormsAndImpossibleDates)
{
    // Refused are single-digit ISO parts, days the month lacks (including 29/02 in a non-leap
    // year), non-English or full month names, year-first slashes, two-digit years, trailing text
    // and month 13.
    for (const char* bad : {"", "2025-3-5", "31/02/2025", "29/02/2025", "05-MRZ-2025", "05-MARZO-2025",
                            "2025/03/05", "03/05/25", "2025-02-30", "hoy", "05-03-2025x", "00/13/2025"})
        EXPECT_THROW(dateFromClient(QString::fromLatin1(bad)), Error) << bad;
}

TEST(IsoDate, WritesIsoTextWhateverTheLocale)
{
    // Month, day and time parts are always zero-padded with fixed separators, as the answers in
    // the statement tests expect.
    EXPECT_EQ(isoDate(QDate(2025, 3, 5)), QStringLiteral("2025-03-05"));
    EXPECT_EQ(isoDateTime(QDateTime(QDate(2025, 3, 5), QTime(7, 8, 9))), QStringLiteral("2025-03-05 07:08:09"));
}

} // namespace
