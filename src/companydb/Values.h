#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringView>

#include <cstdint>

// Values as the suite's SQL Server compares and stores them, for every area of
// the embedded company database.
namespace companydb {

// ---- Codes and passwords --------------------------------------------------
// The key under which a code (user, option, series, parameter, account...) is
// stored and compared: Unicode canonical composition, Unicode lower case (Ñ -> ñ,
// É -> é), trailing blanks removed; accents are kept. "ADMIN  " and "admin" have
// the same key; "Peña" and "Pena" do not. Tables keep this key in a column of
// their own beside the code as typed (no collation in the schema).
QString foldKey(QStringView text);

// A password is folded the same way before it is hashed or checked.
inline QString foldPassword(QStringView text) { return foldKey(text); }

// An account code as the client sends it (plain, stripped, or laid into the
// mask as typed) -> the plain code: surrounding blanks, "-", "_" and the mask's
// other separators removed; digits and anything the mask does not use are kept.
QString accountCodeFromClient(QStringView code, QStringView mask);

// The company's account codes: SYSDATA's display mask ("#" one character of the
// code, anything else a separator) and code length. Groups are the runs of "#";
// a mask without exactly `length` positions leaves one level only, and writes
// refuse it.
struct AccountStructure {
    QString mask;
    int length = 0;
    QList<int> groupEnds; // end (exclusive) of each group in the plain code
    bool valid = false;

    AccountStructure() = default;
    AccountStructure(const QString& mask, int length);

    // How the answers and messages show a plain code through the mask.
    enum class Shown {
        // The chart's catalogue and messages: a code of the company's length in
        // a valid structure, up to its last group (no trailing separator);
        // any other code plain.
        WholeCode,
        // The journal's messages: a code with as many characters as the mask
        // has "#" fills the whole mask; any other code plain.
        EveryPosition,
    };
    QString shown(const QString& code, Shown how) const;

    // A code as the client sends it -> the plain code (accountCodeFromClient).
    QString fromClient(QStringView code) const { return accountCodeFromClient(code, mask); }
};

// ---- Amounts ----------------------------------------------------------------
// Amounts are exact: whole numbers of ten-thousandths (SQL Server's money),
// stored in columns declared with kAmountType and summed as integers.
inline constexpr std::int64_t kAmountScale = 10000;
// The declared type of an amount column: INTEGER affinity for the sqlite3 tool;
// plain statements answer such a column as a double in units.
inline constexpr const char* kAmountType = "AMOUNT_E4 INTEGER";

// "1234.5", "-0.0001", "+12", ".5", " 7 " -> ten-thousandths. A fifth decimal and
// beyond round half away from zero. Throws Error for an empty or non-numeric
// text (thousands separators and exponents are not numbers) or one out of range.
std::int64_t amountFromText(QStringView text);
// The same for a double, through its shortest round-trip decimal text, so that
// 0.1 gives 1000 and 1.00005 gives 10001. Throws Error for NaN, infinities and
// values out of range.
std::int64_t amountFromDouble(double value);
// Shortest decimal text with a point, no thousands separators: 12345000 ->
// "1234.5", -1 -> "-0.0001", 0 -> "0".
QString amountToText(std::int64_t tenThousandths);
// The nearest double: what a Result carries for an amount.
double amountToDouble(std::int64_t tenThousandths);
// The number of decimals a typed amount really uses: trailing zeros do not
// count ("12.50" -> 1, "3.3333" -> 4, "7" -> 0). For a text amountFromText takes.
int amountDecimals(QStringView text);
// "1,234.50": grouped thousands, at least two decimals, the third and fourth
// only when they are not zero. For messages.
QString amountForMessage(std::int64_t tenThousandths);

// ---- Amount limits ------------------------------------------------------------
// One journal line carries at most 999,999,999,999.99: twelve whole digits and
// the cents, within the fifteen significant digits a double keeps through the
// client's text conversions, so the figure typed is the figure stored; and ten
// such lines still fit the company total below. The entry forms keep the same
// limit on their own side (platform/ui/AmountInput.h, kMaxLineAmountCents).
inline constexpr std::int64_t kMaxLineAmount = 999'999'999'999'99 * 100;
// The posted debits of the whole company, and its posted credits, stay at most
// 9,999,999,999,999.99. Every balance, and every total a report prints, is a
// part of them, so it stays below 2^52 * 0.005 (about 22.5 million millions),
// the largest figure a double - what the client reads and adds up - still
// shows exactly to the cent; and far below the integer range, so no sum of
// posted amounts can overflow. Posting refuses an entry that would pass it,
// checked against the totals the company keeps as entries post
// (ContaDiarioTotales), never a recount of its lines.
inline constexpr std::int64_t kMaxTotalAmount = 9'999'999'999'999'99 * 100;

// ---- Exact sums of amounts -------------------------------------------------
// SQLite's SUM fails for good ("integer overflow") once a sum passes 2^63, and
// TOTAL loses cents. A statement sums an amount column in two parts that no
// number of rows can overflow - select AMOUNT_SUM_PARTS("l.Debe") - and joins
// the two columns it answers with amountFromSumParts.
#define AMOUNT_SUM_PARTS(column) "SUM((" column ") >> 32), SUM((" column ") & 4294967295)"
// One row's amount in the same two parts, for a caller that adds the rows itself.
#define AMOUNT_PARTS(column) "(" column ") >> 32, (" column ") & 4294967295"
__int128 amountFromSumParts(std::int64_t high, std::int64_t low);
// A sum a report shows: refused with a clear message past kMaxTotalAmount
// (either sign), which only a file written past the posting limits can hold.
std::int64_t shownTotal(__int128 tenThousandths);

// ---- Dates -------------------------------------------------------------------
// A date as the client sends it: "yyyy-MM-dd", "dd-MMM-yyyy" with English month
// abbreviations in any letter case ("05-MAR-2025", "05-Mar-2025") or "dd/MM/yyyy"
// (day and month may have one digit in the last two forms). Throws Error for
// anything else or a date that does not exist.
QDate dateFromClient(QStringView text);
// Dates are stored as ISO text "yyyy-MM-dd"; date-times as "yyyy-MM-dd HH:mm:ss".
QString isoDate(const QDate& date);
QString isoDateTime(const QDateTime& dateTime);

} // namespace companydb
