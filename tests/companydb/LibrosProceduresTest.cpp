// The books of the ledger in the company database: the general ledger
// (juvGetContaMayor) and the trial balance (juvRepContaBalanceComprobacion), on
// a small worked example whose figures are computed by hand below.
#include "Fixture.h"

#include "companydb/Migrations.h"
#include "support/CuentasPrueba.h"
#include "support/PartidasPrueba.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QStringList>

using namespace companydb;
using namespace companydb::test;

namespace {

// The posted entries, in the order they post (entry 105 before 104: on the same
// date its printed number comes first).
const QList<testing_support::AsientoPrueba> kAsientos = {
    {101, "2040-06-10", "Aporte inicial", {{"910101001", "1000.00", "0"}, {"930101001", "0", "1000.00"}}},
    {102, "2040-07-05", "Compra de papeleria", {{"920101002", "250.50", "0"}, {"910101001", "0", "250.50"}}},
    {103, "2040-07-20", "Venta",
     {{"910101001", "400.00", "0"}, {"910101002", "100.00", "0"}, {"920101001", "0", "500.00"}}},
    {105, "2040-08-03", "Venta de contado", {{"910101001", "20.00", "0"}, {"920101001", "0", "20.00"}}},
    {104, "2040-08-03", "Pago de luz", {{"920101002", "99.99", "0"}, {"910101001", "0", "99.99"}}},
    {106, "2040-08-15", "Borrador", {{"910101001", "5000.00", "0"}, {"920101001", "0", "5000.00"}}, false},
    {107, "2040-09-02", "Despues del rango", {{"910101001", "7.00", "0"}, {"920101001", "0", "7.00"}}},
    // The last day of a month and the first of the next.
    {108, "2040-07-31", "Deposito de cierre", {{"910101002", "5.00", "0"}, {"920101001", "0", "5.00"}}},
    {109, "2040-08-01", "Deposito de apertura", {{"910101002", "3.00", "0"}, {"920101001", "0", "3.00"}}},
};

// The statements as the forms send them: the ledger's dates in the
// workstation's default date text, the trial balance's as "yyyy-MM-dd" with the
// codes as the masked edits hold them.
QString mayor(const char* opcion, const char* inicial, const char* final, const char* cuenta, const char* saldos = nullptr)
{
    QString text = QStringLiteral("Exec juvGetContaMayor @Opcion='%1', @Inicial='%2', @Final='%3', @IdCuenta='%4'")
                       .arg(QLatin1String(opcion), QLatin1String(inicial), QLatin1String(final), QLatin1String(cuenta));
    // @PSaldos is appended only when given, so the option '02' calls can leave it out.
    if (saldos)
        text += QStringLiteral(", @PSaldos='%1'").arg(QLatin1String(saldos));
    return text;
}

QString balance(const char* inicial, const char* final, const char* desde, const char* hasta, const char* saldos)
{
    // Every argument is spliced in as raw text inside quotes, so each test states both dates, both
    // account bounds and the @PSaldos flag explicitly.
    return QStringLiteral("Exec juvRepContaBalanceComprobacion @fInicial='%1', @fFInal='%2', @IdCuentaInicial='%3', "
                          "@IdCuentaFinal='%4', @PSaldos='%5'")
        .arg(QLatin1String(inicial), QLatin1String(final), QLatin1String(desde), QLatin1String(hasta),
             QLatin1String(saldos));
}

// One trial-balance row: opening, debits, credits, closing.
struct Fila {
    double inicial, cargos, abonos, saldo;
    // "S" marks a summary account and "N" a posting account, as the expected figures below show.
    QString suma;
};

// Every Libros test starts from the same ledger: the demo copy plus the test accounts, two fiscal
// periods and the entries of kAsientos. Every expected figure below is derived from that list.
class Libros : public CompanyDbTest {
protected:
    void SetUp() override
    {
        // The base SetUp must run first: it makes the copy and opens db_, which run() and exec()
        // use.
        CompanyDbTest::SetUp();
        // Each account creation must answer an empty Error; the ASSERT stops SetUp at the first
        // refusal and names its code.
        for (const testing_support::CuentaPrueba& c : testing_support::kCuentasPrueba)
            ASSERT_EQ(field(run(testing_support::crearCuentaPrueba(c)), 0, "Error").toString(), QString()) << c.codigo;
        // The periods inserted next count months as year*12 + month - 1. 2039*12 + 6 is July 2039
        // and 2040*12 + 5 is June 2040, so period 901 ends and period 902 begins at the July 2040
        // boundary the tests cut on.
        run(testing_support::kRangoTotalDisponible);
        // Two fiscal periods: July to June, so July 2040 starts the second.
        exec(db(), QStringLiteral(
                       "INSERT INTO ContaPeriodos (IdPeriodo, Descripcion, Inicio, Fin, IdUsuarioCrea, FechaCrea)"
                       " VALUES (901, 'Prueba 2039-2040', %1, %2, 'admin', '2039-01-01'),"
                       " (902, 'Prueba 2040-2041', %3, %4, 'admin', '2039-01-01');"
                       " INSERT INTO ContaPeriodosMeses (IdPeriodo, Ano, Mes) VALUES (901, 2040, 6), (902, 2040, 7),"
                       " (902, 2040, 8), (902, 2040, 9);")
                       .arg(2039 * 12 + 6)
                       .arg(2040 * 12 + 5)
                       .arg(2040 * 12 + 6)
                       .arg(2041 * 12 + 5));
        // The callback sends each generated statement through this fixture's handle; an empty
        // answer means no entry was refused.
        ASSERT_EQ(testing_support::registrarAsientos(kAsientos, [this](const QString& s) { return run(s); }),
                  QString());
    }

    // The trial balance's rows by account code.
    QMap<QString, Fila> filas(const QString& statement)
    {
        // The rows are keyed by IdCuenta in a QMap, so iteration runs in code order and a repeated
        // code would keep only its last row.
        const Result r = run(statement);
        QMap<QString, Fila> out;
        for (int i = 0; i < r.rows.size(); ++i)
            out.insert(field(r, i, "IdCuenta").toString(),
                       {field(r, i, "Inicial").toDouble(), field(r, i, "Cargos").toDouble(),
                        field(r, i, "Abonos").toDouble(), field(r, i, "Saldo").toDouble(),
                        field(r, i, "Suma").toString()});
        return out;
    }
};

void expectFila(const QMap<QString, Fila>& filas, const char* cuenta, Fila esperada)
{
    // ASSERT_TRUE returns only from this helper: a missing account fails the test and skips its
    // field checks.
    ASSERT_TRUE(filas.contains(QLatin1String(cuenta))) << cuenta;
    const Fila& f = filas[QLatin1String(cuenta)];
    EXPECT_DOUBLE_EQ(f.inicial, esperada.inicial) << cuenta;
    EXPECT_DOUBLE_EQ(f.cargos, esperada.cargos) << cuenta;
    EXPECT_DOUBLE_EQ(f.abonos, esperada.abonos) << cuenta;
    EXPECT_DOUBLE_EQ(f.saldo, esperada.saldo) << cuenta;
    EXPECT_EQ(f.suma, esperada.suma) << cuenta;
}

// ---- The statements as the forms send them ------------------------------------------------

struct Enviada {
    // It becomes the generated test's name, so it must be unique and a valid identifier.
    const char* name;
    QString text;
    QStringList columns;
    int rows;
};

// Each Enviada runs on the same posted ledger that Libros::SetUp builds.
class LibrosStatements : public Libros, public ::testing::WithParamInterface<Enviada> {};

TEST_P(LibrosStatements, AnswerWithTheColumnsTheLayoutsAndExportsRead)
{
    const Result r = run(GetParam().text);
    // The exact column list, in order, is what layouts and exports bind to; the row count is 4 for
    // cash's July–August lines.
    EXPECT_EQ(r.columns, GetParam().columns);
    EXPECT_EQ(r.rows.size(), GetParam().rows);
}

// Each case is named by Enviada::name. The balance case expects one row per created test account,
// since its masked range covers them all.
INSTANTIATE_TEST_SUITE_P(
    Texts, LibrosStatements,
    ::testing::Values(
        Enviada{"Mayor01", QStringLiteral("Exec juvGetContaMayor @Opcion='01', @Inicial='01/07/2040', @Final='31/08/2040', "
                               "@IdCuenta='910101001', @PSaldos='N'"),
                {"IdCuenta", "Cuenta", "SaldoInicial", "IdDiario", "Numero", "TipoPartida", "Fecha", "CentroDeCosto",
                 "Detalle", "Debe", "Haber"},
                4},
        Enviada{"Mayor02", QStringLiteral("Exec juvGetContaMayor @Opcion='02', @Inicial='01/07/2040', @Final='31/08/2040', "
                               "@IdCuenta='910101001'"),
                {"IdCuenta", "Cuenta", "SaldoInicial", "IdDiario", "Numero", "Fecha", "CentroDeCosto", "Detalle",
                 "Debe", "Haber", "IdUsuarioCrea", "ModuloOrigen", "Documento", "SerieDocumento", "NumeroDocumento",
                 "Codigo", "Nombre"},
                4},
        Enviada{"BalanceComprobacion", QStringLiteral("Exec juvRepContaBalanceComprobacion @fInicial='2040-07-01', @fFInal='2040-08-31', "
                               "@IdCuentaInicial='9-0-00-00-000', @IdCuentaFinal='9-9-99-99-999', @PSaldos='N'"),
                {"IdCuenta", "Cuenta", "Inicial", "Cargos", "Abonos", "Saldo", "Suma"},
                int(std::size(testing_support::kCuentasPrueba))}),
    [](const ::testing::TestParamInfo<Enviada>& info) { return std::string(info.param.name); });

// ---- The trial balance ---------------------------------------------------------------------

TEST_F(Libros, TrialBalanceOfTwoMonthsMatchesTheFiguresWorkedByHand)
{
    // July 1 to August 31 with 'N': the opening balances include everything posted before July,
    // here June's capital entry.
    const auto f = filas(balance("2040-07-01", "2040-08-31", "9-0-00-00-000", "9-9-99-99-999", "N"));
    // Cash: 1,000.00 brought in June; +400.00 +20.00, -250.50 -99.99.
    expectFila(f, "910101001", {1000.00, 420.00, 350.49, 1069.51, "N"});
    // Bank: 100.00 on July 20, 5.00 on July 31 and 3.00 on August 1, all debits.
    expectFila(f, "910101002", {0, 108.00, 0, 108.00, "N"});
    // Sales: the draft of 5,000 and September's 7 do not count.
    expectFila(f, "920101001", {0, 0, 528.00, -528.00, "N"});
    // Expenses: 250.50 + 99.99 = 350.49.
    expectFila(f, "920101002", {0, 350.49, 0, 350.49, "N"});
    // Capital's June credit gives a negative opening, since credits lower a balance.
    expectFila(f, "930101001", {-1000.00, 0, 0, -1000.00, "N"});
    // Summary accounts: their descendants, or their range.
    expectFila(f, "910101000", {1000.00, 528.00, 350.49, 1177.51, "S"});
    expectFila(f, "910000000", {1000.00, 528.00, 350.49, 1177.51, "S"});
    // Debits are the expenses' 350.49 and credits the sales' 528, so the closing is 350.49 - 528 =
    // -177.51.
    expectFila(f, "920000000", {0, 350.49, 528.00, -177.51, "S"});
    expectFila(f, "990000000", {1000.00, 528.00, 350.49, 1177.51, "S"});
    // The whole chart opens at 1000 - 1000 = 0, and each side totals 878.49, so it closes at zero.
    expectFila(f, "900000000", {0, 878.49, 878.49, 0, "S"});

    // What an accountant checks: debits equal credits over the posting accounts,
    // every row closes, and each summary equals its children.
    double cargos = 0, abonos = 0;
    for (auto it = f.cbegin(); it != f.cend(); ++it) {
        // Holds on every row, summary or not: opening + debits - credits = closing.
        EXPECT_NEAR(it->inicial + it->cargos - it->abonos, it->saldo, 1e-9) << it.key().toStdString();
        // Only 'N' rows are summed, or movements would be counted again through each summary above
        // them.
        if (it->suma == QLatin1String("N")) {
            cargos += it->cargos;
            abonos += it->abonos;
        }
    }
    EXPECT_NEAR(cargos, abonos, 1e-9);
    // 420 + 108 + 350.49 on the debit side equals 350.49 + 528 on the credit side.
    EXPECT_NEAR(cargos, 878.49, 1e-9);
    EXPECT_NEAR(f["910101000"].saldo, f["910101001"].saldo + f["910101002"].saldo, 1e-9);
    EXPECT_NEAR(f["920000000"].saldo, f["920101000"].saldo, 1e-9);
    // The top account equals its three first-level children: 1177.51 - 177.51 - 1000 = 0.
    EXPECT_NEAR(f["900000000"].saldo,
                f["910000000"].saldo + f["920000000"].saldo + f["930000000"].saldo, 1e-9);
}

TEST_F(Libros, TrialBalanceRowsComeInCodeOrderWithinTheRange)
{
    // Masked codes, partly typed: "9-1-__" is every account starting 91.
    const Result r = run(balance("2040-07-01", "2040-08-31", "9-1-__-__-___", "9-1-__-__-___", "N"));
    // Both bounds are the same partly typed mask, yet the rows cover every account starting 91,
    // with the summaries in code order.
    EXPECT_EQ(column(r, "IdCuenta"),
              (QStringList{"910000000", "910100000", "910101000", "910101001", "910101002"}));
    // Plain codes bound the range inclusively, so the 93 summary codes that sort between the two
    // bounds are included.
    const Result plano = run(balance("2040-07-01", "2040-08-31", "920101001", "930101001", "N"));
    EXPECT_EQ(column(plano, "IdCuenta"), (QStringList{"920101001", "920101002", "930000000", "930100000", "930101000", "930101001"}));
}

TEST_F(Libros, OnlyThisPeriodsBalancesStartAtTheFiscalPeriodHoldingTheFirstDate)
{
    // August alone: with 'S' the opening counts from July 1st (the second
    // period's start), so June's capital is left out.
    const auto periodo = filas(balance("2040-08-01", "2040-08-31", "900000000", "999999999", "S"));
    expectFila(periodo, "910101001", {149.50, 20.00, 99.99, 69.51, "N"});
    // Capital was posted in June, in period 901, so it has no opening in period 902.
    expectFila(periodo, "930101001", {0, 0, 0, 0, "N"});
    const auto todo = filas(balance("2040-08-01", "2040-08-31", "900000000", "999999999", "N"));
    // With 'N' the same August range opens at 1000 + 149.50 = 1149.50 and closes as in the
    // two-month balance.
    expectFila(todo, "910101001", {1149.50, 20.00, 99.99, 1069.51, "N"});
    expectFila(todo, "930101001", {-1000.00, 0, 0, -1000.00, "N"});
}

TEST_F(Libros, DatesThatCutMonthsCountTheirDaysOnTheRightSide)
{
    struct Caso {
        const char* inicial;
        const char* final;
        Fila caja, banco, gastos;
    };
    // Amounts dated before inicial move into the opening, and those after final are left out. For
    // July 31 alone, bank opens at July 20's 100.00 and adds 5.00, while August 1's 3.00 falls
    // outside. June 1 to September 30 takes all of cash's debits: 1000 + 400 + 20 + 7 = 1427.
    const Caso casos[] = {
        // July 5th's expense falls before the range: into the opening balance.
        {"2040-07-10", "2040-08-10", {749.50, 420.00, 99.99, 1069.51, "N"}, {0, 108.00, 0, 108.00, "N"},
         {250.50, 99.99, 0, 350.49, "N"}},
        {"2040-07-06", "2040-07-25", {749.50, 400.00, 0, 1149.50, "N"}, {0, 100.00, 0, 100.00, "N"},
         {250.50, 0, 0, 250.50, "N"}},
        {"2040-07-05", "2040-07-05", {1000.00, 0, 250.50, 749.50, "N"}, {0, 0, 0, 0, "N"}, {0, 250.50, 0, 250.50, "N"}},
        {"2040-07-31", "2040-07-31", {1149.50, 0, 0, 1149.50, "N"}, {100.00, 5.00, 0, 105.00, "N"},
         {250.50, 0, 0, 250.50, "N"}},
        {"2040-08-01", "2040-08-01", {1149.50, 0, 0, 1149.50, "N"}, {105.00, 3.00, 0, 108.00, "N"},
         {250.50, 0, 0, 250.50, "N"}},
        {"2040-07-31", "2040-08-01", {1149.50, 0, 0, 1149.50, "N"}, {100.00, 8.00, 0, 108.00, "N"},
         {250.50, 0, 0, 250.50, "N"}},
        {"2040-07-01", "2040-07-31", {1000.00, 400.00, 250.50, 1149.50, "N"}, {0, 105.00, 0, 105.00, "N"},
         {0, 250.50, 0, 250.50, "N"}},
        {"2040-08-01", "2040-08-31", {1149.50, 20.00, 99.99, 1069.51, "N"}, {105.00, 3.00, 0, 108.00, "N"},
         {250.50, 99.99, 0, 350.49, "N"}},
        {"2040-06-15", "2040-08-31", {1000.00, 420.00, 350.49, 1069.51, "N"}, {0, 108.00, 0, 108.00, "N"},
         {0, 350.49, 0, 350.49, "N"}},
        {"2040-06-01", "2040-09-30", {0, 1427.00, 350.49, 1076.51, "N"}, {0, 108.00, 0, 108.00, "N"},
         {0, 350.49, 0, 350.49, "N"}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.inicial) + " - " + k.final);
        // The account range also includes the sales account, which these cases do not check.
        const auto f = filas(balance(k.inicial, k.final, "910101001", "920101002", "N"));
        const std::pair<const char*, Fila> cuentas[] = {{"910101001", k.caja}, {"910101002", k.banco},
                                                        {"920101002", k.gastos}};
        for (const auto& [cuenta, esperada] : cuentas) {
            expectFila(f, cuenta, esperada);
            // The ledger gets the same dates as ISO text and must open at the trial balance's
            // opening and walk to its closing.
            const Result r = run(mayor("01", k.inicial, k.final, cuenta, "N"));
            double saldo = esperada.inicial;
            for (int i = 0; i < r.rows.size(); ++i) {
                EXPECT_DOUBLE_EQ(field(r, i, "SaldoInicial").toDouble(), esperada.inicial) << cuenta;
                // Option '01' returns credits as negatives, so adding Debe and Haber walks the
                // balance.
                saldo += field(r, i, "Debe").toDouble() + field(r, i, "Haber").toDouble();
            }
            EXPECT_NEAR(saldo, esperada.saldo, 1e-9) << cuenta;
        }
    }
}

// The monthly balances the reports read are kept as entries post; the
// migration that brings them into an older file counts them from the lines.
TEST_F(Libros, KeptMonthlyBalancesEqualARecountOfThePostedLines)
{
    // Saved for the migration check below, which must rebuild exactly as many rows.
    const qlonglong filasGuardadas = scalar(db(), "SELECT count(*) FROM ContaSaldosMes");
    EXPECT_GT(filasGuardadas, 0);
    EXPECT_EQ(saldosMesFueraDelRecuento(db()), 0);
    // Amounts are kept as integers with four implied decimals, so 20.00 is 200000; Mes 2040*12 + 7
    // is August under the recount's formula.
    EXPECT_EQ(scalar(db(), "SELECT Debe FROM ContaSaldosMes WHERE IdCuenta = '910101001' AND Mes = 2040 * 12 + 7"),
              200000)
        << "August's cash debits: 20.00; the draft of 5,000 is not kept";

    // Empties the kept balances through the test handle. The migration step then runs on a second
    // raw connection to the same file, as it would on an older file.
    exec(db(), "DELETE FROM ContaSaldosMes");
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path().toUtf8().constData(), &raw), SQLITE_OK);
    schema::diario10(raw);
    sqlite3_close(raw);
    // The migration must rebuild the same number of rows and, as checked next, the same values.
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM ContaSaldosMes"), filasGuardadas);
    EXPECT_EQ(saldosMesFueraDelRecuento(db()), 0);
}

// ---- The general ledger -------------------------------------------------------------------

TEST_F(Libros, LedgerGivesTheOpeningBalanceThenEachPostedLineInDateAndNumberOrder)
{
    // Dates as dd/MM/yyyy: cash's four July–August lines, with the draft and September left out.
    const Result r = run(mayor("01", "01/07/2040", "31/08/2040", "910101001", "N"));
    ASSERT_EQ(r.rows.size(), 4);
    EXPECT_EQ(column(r, "IdDiario"), (QStringList{"102", "103", "105", "104"}))
        << "105 posted first on the same date, so its number comes first";
    // Credits come back negative: entries 102 and 104 pay out, while 103 and 105 bring cash in.
    const QList<std::pair<double, double>> movimientos = {{0, -250.50}, {400.00, 0}, {20.00, 0}, {0, -99.99}};
    double saldo = field(r, 0, "SaldoInicial").toDouble();
    EXPECT_DOUBLE_EQ(saldo, 1000.00);
    for (int i = 0; i < r.rows.size(); ++i) {
        EXPECT_EQ(field(r, i, "IdCuenta").toString(), QStringLiteral("910101001"));
        EXPECT_EQ(field(r, i, "Cuenta").toString(), QStringLiteral("Caja"));
        // SaldoInicial repeats the account's opening on every line rather than taking a row of its
        // own.
        EXPECT_DOUBLE_EQ(field(r, i, "SaldoInicial").toDouble(), 1000.00);
        EXPECT_DOUBLE_EQ(field(r, i, "Debe").toDouble(), movimientos[i].first) << i;
        EXPECT_DOUBLE_EQ(field(r, i, "Haber").toDouble(), movimientos[i].second) << i;
        saldo += field(r, i, "Debe").toDouble() + field(r, i, "Haber").toDouble();
    }
    EXPECT_EQ(field(r, 0, "Fecha").toString(), QStringLiteral("2040-07-05"));
    EXPECT_FALSE(field(r, 0, "TipoPartida").toString().isEmpty());
    EXPECT_EQ(field(r, 0, "Detalle").toString(), QStringLiteral("Compra de papeleria"));
    // 1000 - 250.50 + 400 + 20 - 99.99 = 1069.51.
    EXPECT_NEAR(saldo, 1069.51, 1e-9) << "the trial balance's closing balance";

    // The workbook's rows: credits positive, subtracted.
    const Result x = run(mayor("02", "01/07/2040", "31/08/2040", "910101001"));
    ASSERT_EQ(x.rows.size(), 4);
    double libro = field(x, 0, "SaldoInicial").toDouble();
    for (int i = 0; i < x.rows.size(); ++i) {
        // Option '02' gives the same credits as positive numbers, so its running balance subtracts
        // them.
        EXPECT_DOUBLE_EQ(field(x, i, "Haber").toDouble(), -movimientos[i].second) << i;
        EXPECT_EQ(field(x, i, "IdUsuarioCrea").toString(), QStringLiteral("admin"));
        libro += field(x, i, "Debe").toDouble() - field(x, i, "Haber").toDouble();
    }
    // Both options must reach the same closing balance.
    EXPECT_NEAR(libro, saldo, 1e-9);
}

TEST_F(Libros, EachAccountStartsFromItsOwnOpeningBalance)
{
    struct Caso {
        const char* cuenta;
        const char* inicial;
        const char* saldos;
        double apertura;
        int lineas;
        double cierre;
    };
    // Bank from August 1 opens at 100 + 5 = 105 and adds 3. The 900000000 case counts 13 lines:
    // cash 4, bank 3, sales 4 and expenses 2.
    const Caso casos[] = {
        {"910101001", "01/07/2040", "N", 1000.00, 4, 1069.51},
        {"9-3-01-01-001", "01/07/2040", "N", -1000.00, 0, -1000.00},
        {"920101001", "01/07/2040", "N", 0, 4, -528.00},
        {"910101002", "01/08/2040", "N", 105.00, 1, 108.00},
        {"910101001", "01/08/2040", "N", 1149.50, 2, 1069.51},
        {"910101001", "01/08/2040", "S", 149.50, 2, 69.51},
        {"930101001", "01/08/2040", "S", 0, 0, 0},
        // A summary account answers the lines of the accounts it covers.
        {"910101000", "01/07/2040", "N", 1000.00, 7, 1177.51},
        {"990000000", "01/07/2040", "N", 1000.00, 7, 1177.51},
        {"900000000", "01/07/2040", "N", 0, 13, 0},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.cuenta) + " " + k.inicial + " " + k.saldos);
        const Result r = run(mayor("01", k.inicial, "31/08/2040", k.cuenta, k.saldos));
        // An account that did not move: one row with its opening balance and no line.
        ASSERT_EQ(r.rows.size(), std::max(k.lineas, 1));
        double saldo = k.apertura;
        for (int i = 0; i < r.rows.size(); ++i) {
            EXPECT_DOUBLE_EQ(field(r, i, "SaldoInicial").toDouble(), k.apertura);
            // IdDiario is null exactly on the placeholder row of an account with no lines.
            EXPECT_EQ(field(r, i, "IdDiario").isNull(), k.lineas == 0);
            saldo += field(r, i, "Debe").toDouble() + field(r, i, "Haber").toDouble();
        }
        EXPECT_NEAR(saldo, k.cierre, 1e-9);
        if (k.lineas == 0) {
            // The masked code 9-3-01-01-001 comes back with its dashes removed.
            EXPECT_EQ(field(r, 0, "IdCuenta").toString(), QString::fromLatin1(k.cuenta).remove(QLatin1Char('-')));
            EXPECT_FALSE(field(r, 0, "Cuenta").toString().isEmpty());
            for (const char* linea : {"Numero", "TipoPartida", "Fecha", "CentroDeCosto", "Detalle", "Debe", "Haber"})
                EXPECT_TRUE(field(r, 0, QLatin1String(linea)).isNull()) << linea;
            // The workbook's answer stays empty: its export writes the headings only.
            EXPECT_TRUE(run(mayor("02", k.inicial, "31/08/2040", k.cuenta)).rows.isEmpty());
        }
    }
}

TEST_F(Libros, LedgerAndTrialBalanceAgreeForEveryAccountOfTheChart)
{
    // Every account in the chart's range, summaries included, is checked against its own ledger
    // with 'S' on both sides.
    const auto f = filas(balance("2040-08-01", "2040-08-31", "900000000", "999999999", "S"));
    for (auto it = f.cbegin(); it != f.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        // Mixed date texts, ISO for the start and dd-MMM-yyyy for the end, so the ledger must read
        // both.
        const Result r = run(QStringLiteral("Exec juvGetContaMayor @Opcion='01', @Inicial='2040-08-01', "
                                            "@Final='31-Aug-2040', @IdCuenta='%1', @PSaldos='S'")
                                 .arg(it.key()));
        double saldo = it->inicial;
        for (int i = 0; i < r.rows.size(); ++i) {
            EXPECT_DOUBLE_EQ(field(r, i, "SaldoInicial").toDouble(), it->inicial);
            saldo += field(r, i, "Debe").toDouble() + field(r, i, "Haber").toDouble();
        }
        EXPECT_NEAR(saldo, it->saldo, 1e-9);
    }
}

// ---- Refusals -------------------------------------------------------------------------------

TEST_F(Libros, BadDatesAndUnknownAccountsAreRefusedClearly)
{
    // The messages show codes masked with dashes and dates converted to ISO: 919999999 is reported
    // as 9-1-99-99-999, and 31/08/2040 as 2040-08-31.
    const struct {
        QString statement;
        const char* message;
    } casos[] = {
        {mayor("01", "31/02/2040", "31/08/2040", "910101001", "N"), "La fecha '31/02/2040' no es válida."},
        {mayor("02", "01/07/2040", "ayer", "910101001"), "La fecha 'ayer' no es válida."},
        {mayor("01", "31/08/2040", "01/07/2040", "910101001", "N"),
         "La fecha final 2040-07-01 es anterior a la inicial 2040-08-31."},
        {mayor("01", "01/07/2040", "31/08/2040", "919999999", "N"), "La cuenta 9-1-99-99-999 no existe."},
        {mayor("02", "01/07/2040", "31/08/2040", ""), "Indique la cuenta del mayor."},
        {mayor("01", "01/07/2040", "31/08/2040", "910101001", "X"),
         "El valor 'X' de @PSaldos no es válido: se espera 'S' o 'N'."},
        {mayor("01", "01/07/2050", "31/08/2050", "910101001", "S"),
         "Ningún período contable contiene la fecha 2050-07-01; no hay saldos del período actual."},
        {QStringLiteral("Exec juvGetContaMayor @Opcion='03', @Inicial='01/07/2040', @Final='31/08/2040', "
                        "@IdCuenta='910101001'"),
         nullptr},
        {balance("2040-13-01", "2040-08-31", "900000000", "999999999", "N"), "La fecha '2040-13-01' no es válida."},
        {balance("2040-08-31", "2040-07-01", "900000000", "999999999", "N"),
         "La fecha final 2040-07-01 es anterior a la inicial 2040-08-31."},
        {balance("2040-07-01", "2040-08-31", "9-3-00-00-000", "9-1-00-00-000", "N"),
         "La cuenta inicial 9-3-00-00-000 es mayor que la cuenta final 9-1-00-00-000."},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.statement.toStdString());
        // refusal fails the test if the statement runs; the message is compared after decoding the
        // expected text from UTF-8.
        const QString mensaje = refusal(db(), k.statement);
        // A null message, used for the unknown option '03', only requires some non-empty message.
        if (k.message)
            EXPECT_EQ(mensaje, QString::fromUtf8(k.message));
        else
            EXPECT_FALSE(mensaje.isEmpty());
    }
}

} // namespace
