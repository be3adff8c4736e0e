// The demo company as an accountant reads it: summary accounts that add up to
// what is printed under them, a balance sheet that balances with this year's
// result, last year closed into equity, and a payroll entry on the accounts a
// payroll uses.
#include "Fixture.h"

#include "support/PartidasPrueba.h"

#include <QDate>
#include <QHash>
#include <gtest/gtest.h>

#include <cmath>

using namespace companydb;
using namespace companydb::test;

namespace {

// Multiplies by 100 and rounds to the nearest integer, so an amount like 1076.95 becomes 107695
// even when the double is just below it; every comparison in this file is in whole cents.
qlonglong cents(const QVariant& amount) { return std::llround(amount.toDouble() * 100); }

// The parent of a code of the demo mask #-#-##-##-###: its last non-zero
// group set to zeros; empty for a top-level code.
QString parentOf(const QString& code)
{
    // Offsets where each group of a nine-digit code ends: the groups are [0,1), [1,2), [2,4),
    // [4,6) and [6,9), the digits behind #-#-##-##-###.
    static const int ends[] = {1, 2, 4, 6, 9};
    // Walks from the last group back to the second and zeroes the first group that is not all
    // zeros, along with everything after it. Example: "110101001" has "001" as its last group, so
    // its parent is "110101" + "000". "110100000" skips two zero groups and returns "11" +
    // "0000000". The first group is never tested, so a code whose only non-zero digit is the first
    // has no parent.
    for (int g = 4; g > 0; --g) {
        const int begin = ends[g - 1];
        const QString group = code.mid(begin, ends[g] - begin);
        if (group.count(QLatin1Char('0')) != group.size())
            return code.left(begin) + QString(9 - begin, QLatin1Char('0'));
    }
    // Reached only when every group after the first is zeros, as in "100000000".
    return {};
}

class DemoContable : public CompanyDbTest {
protected:
    // Opcion '08' answers one row per account with the IdCuenta, Saldo and Suma columns these
    // tests read.
    Result balances() { return run(QStringLiteral("Exec juvGetContaCuentas @Opcion='08'")); }

    // Lines of the journal book of one year, up to today for this year.
    Result book(int year)
    {
        // Last year's book runs to 31 December; this year's stops at today's date.
        const QDate last = year == QDate::currentDate().year() ? QDate::currentDate() : QDate(year, 12, 31);
        return run(QStringLiteral("Exec juvGetContaDiario @Opcion='04', @Inicial='%1-01-01', @Final='%2',"
                                  " @IdTipoPartida=''")
                       .arg(year)
                       .arg(last.toString(Qt::ISODate)));
    }

    // Credits minus debits of the income, cost and expense lines of a book.
    static qlonglong result(const Result& book)
    {
        // Only accounts whose code starts with 4, 5 or 6 count. Credit minus debit makes income
        // positive, so a 5,000.00 credit on a 4 account adds 500000 cents.
        qlonglong total = 0;
        for (int i = 0; i < book.rows.size(); ++i) {
            const QString account = field(book, i, QStringLiteral("IdCuenta")).toString();
            if (account.startsWith(u'4') || account.startsWith(u'5') || account.startsWith(u'6'))
                total += cents(field(book, i, QStringLiteral("Haber"))) - cents(field(book, i, QStringLiteral("Debe")));
        }
        return total;
    }

    // Returns the Saldo of the first row whose code matches exactly.
    static qlonglong balanceOf(const Result& r, const char* code)
    {
        for (int i = 0; i < r.rows.size(); ++i)
            if (field(r, i, QStringLiteral("IdCuenta")) == QLatin1String(code))
                return cents(field(r, i, QStringLiteral("Saldo")));
        // A missing account is a non-fatal failure, and 0 lets the calling test go on with its
        // other checks.
        ADD_FAILURE() << "no account " << code;
        return 0;
    }

    void postDrafts()
    {
        // A fatal assertion here returns from postDrafts only, so a failed draft stops the
        // remaining postings while the calling test keeps running.
        for (const int id : {7, 8, 9})
            ASSERT_EQ(field(run(testing_support::sentenciaContabilizar(id)), 0, QStringLiteral("Error")).toString(),
                      QString())
                << id;
    }
};

TEST_F(DemoContable, EverySummaryAccountEqualsTheLinesPrintedUnderIt)
{
    // The same checks run twice in one test, first on the demo as delivered and then after drafts
    // 7, 8 and 9 are posted. The second pass sees the data the first pass left.
    for (const bool drafts : {false, true}) {
        if (drafts)
            postDrafts();
        const Result r = balances();
        // balance keeps each account's own Saldo. underIt adds each account's balance into its
        // direct parent only, and children counts those direct children. A summary account is
        // therefore compared with the accounts one level below it, and those may be summaries
        // themselves.
        QHash<QString, qlonglong> balance, underIt;
        QHash<QString, int> children;
        for (int i = 0; i < r.rows.size(); ++i) {
            const QString code = field(r, i, QStringLiteral("IdCuenta")).toString();
            balance.insert(code, cents(field(r, i, QStringLiteral("Saldo"))));
            const QString parent = parentOf(code);
            if (!parent.isEmpty()) {
                // Reads back the balance inserted just above for this code.
                underIt[parent] += balance.value(code);
                ++children[parent];
            }
        }
        // checked counts summaries matched against their children; ranged counts summaries that no
        // row names as parent.
        int checked = 0, ranged = 0;
        for (int i = 0; i < r.rows.size(); ++i) {
            // Only rows marked Suma = 'S' are summary accounts; the others are skipped.
            if (field(r, i, QStringLiteral("Suma")) != QLatin1String("S"))
                continue;
            const QString code = field(r, i, QStringLiteral("IdCuenta")).toString();
            if (children.contains(code)) {
                EXPECT_EQ(balance.value(code), underIt.value(code)) << code.toStdString() << " drafts " << drafts;
                ++checked;
                continue;
            }
            // Nothing printed under it: a top-level total of code ranges.
            EXPECT_TRUE(parentOf(code).isEmpty()) << code.toStdString();
            // With an account given, Opcion '04' answers the Desde/Hasta code ranges that the
            // account totals.
            const Result ranges = run(QStringLiteral("Exec juvGetContaCuentas @Opcion='04', @IdCuenta='%1'").arg(code));
            ASSERT_FALSE(ranges.rows.isEmpty()) << code.toStdString();
            qlonglong inRanges = 0;
            // Adds the balances of rows that are not parents of any other row and whose code falls
            // inside a range. Codes are compared as strings, which matches numeric order because
            // every code has nine digits. A code inside two ranges is added once for each.
            for (auto it = balance.cbegin(); it != balance.cend(); ++it)
                for (int k = 0; k < ranges.rows.size(); ++k)
                    if (!children.contains(it.key()) && it.key() >= field(ranges, k, QStringLiteral("Desde")).toString()
                        && it.key() <= field(ranges, k, QStringLiteral("Hasta")).toString())
                        inRanges += it.value();
            EXPECT_EQ(balance.value(code), inRanges) << code.toStdString();
            // A non-zero total keeps the equality above from passing as 0 == 0.
            EXPECT_NE(inRanges, 0) << code.toStdString() << " totals something in the demo";
            ++ranged;
        }
        // More than 50 summaries must have been matched against their children, and exactly two
        // summaries must be range totals.
        EXPECT_GT(checked, 50);
        EXPECT_EQ(ranged, 2);
    }
}

TEST_F(DemoContable, AssetsEqualLiabilitiesPlusEquityPlusThisYearsResult)
{
    const int year = QDate::currentDate().year();
    for (const bool drafts : {false, true}) {
        if (drafts)
            postDrafts();
        const Result r = balances();
        // Liability and equity balances are negated so that credit balances count as positive, on
        // the same footing as assets.
        const qlonglong assets = balanceOf(r, "100000000");
        const qlonglong liabilities = -balanceOf(r, "200000000");
        const qlonglong equity = -balanceOf(r, "300000000");
        // The year's result comes from the journal book, a different statement from the balances
        // it is checked against.
        const qlonglong thisYear = result(book(year));
        // A zero result would let the equation pass without showing that the result is included.
        EXPECT_NE(thisYear, 0);
        EXPECT_EQ(assets, liabilities + equity + thisYear) << "drafts " << drafts;
        // Income, costs and expenses carry this year's entries only.
        EXPECT_EQ(-(balanceOf(r, "400000000") + balanceOf(r, "500000000") + balanceOf(r, "600000000")), thisYear);
    }
}

TEST_F(DemoContable, LastYearIsClosedIntoEquityByAClosingEntry)
{
    const int year = QDate::currentDate().year() - 1;
    const Result lastYear = book(year);
    // Last year's book includes its closing entry, so the income, cost and expense lines cancel
    // out.
    EXPECT_EQ(result(lastYear), 0) << "every income and expense of last year back to zero";
    qlonglong toEquity = 0;
    int closingLines = 0;
    for (int i = 0; i < lastYear.rows.size(); ++i) {
        // Only lines of type "Cierre" are read here.
        if (field(lastYear, i, QStringLiteral("TipoPartida")) != QLatin1String("Cierre"))
            continue;
        ++closingLines;
        EXPECT_EQ(field(lastYear, i, QStringLiteral("Fecha")), QStringLiteral("%1-12-31").arg(year));
        // Lines on accounts starting with 3 are equity. Credit minus debit on them is what the
        // closing moved into equity.
        if (field(lastYear, i, QStringLiteral("IdCuenta")).toString().startsWith(u'3'))
            toEquity += cents(field(lastYear, i, QStringLiteral("Haber"))) - cents(field(lastYear, i, QStringLiteral("Debe")));
    }
    // A closing entry needs at least one line on each side.
    EXPECT_GE(closingLines, 2);
    // Last year's result before closing: the sale of November.
    EXPECT_EQ(toEquity, 500000);
}

TEST_F(DemoContable, ThePayrollBooksTheEmployersContributionAndWithholdsTheEmployeesShare)
{
    const Result r = book(QDate::currentDate().year());
    qlonglong salaries = 0, employerExpense = 0, employerPayable = 0, employeeShare = 0, debits = 0, credits = 0;
    for (int i = 0; i < r.rows.size(); ++i) {
        // Only lines of type "Planillas" are summed. Accounts are then told apart by name, not by
        // code.
        if (field(r, i, QStringLiteral("TipoPartida")) != QLatin1String("Planillas"))
            continue;
        const QString name = field(r, i, QStringLiteral("Cuenta")).toString();
        const qlonglong debe = cents(field(r, i, QStringLiteral("Debe")));
        const qlonglong haber = cents(field(r, i, QStringLiteral("Haber")));
        // Debits and credits are added over every payroll line, whether or not its account is
        // named below.
        debits += debe;
        credits += haber;
        if (name == QLatin1String("Sueldos"))
            salaries += debe;
        else if (name == QLatin1String("Cuotas Patronales"))
            employerExpense += debe;
        else if (name == QLatin1String("Cuotas Patronales por Pagar"))
            employerPayable += haber;
        else if (name == QLatin1String("Cuotas Laborales por Pagar"))
            employeeShare += haber;
    }
    // 2050000 cents is 20,500.00 of salaries.
    EXPECT_EQ(salaries, 2050000);
    EXPECT_EQ(debits, credits);
    // 2050000 × 0.1267 = 259735, so the employer contribution is 2,597.35, rounded to the cent.
    EXPECT_EQ(employerExpense, std::llround(salaries * 0.1267)) << "12.67 % of the salaries";
    EXPECT_EQ(employerPayable, employerExpense) << "what the employer owes is what it spent";
    // 2050000 × 0.0483 = 99015, so 990.15 is withheld.
    EXPECT_EQ(employeeShare, std::llround(salaries * 0.0483)) << "4.83 % withheld from the employees";
}

} // namespace
