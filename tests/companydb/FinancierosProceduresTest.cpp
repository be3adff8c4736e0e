// The financial statements (juvRepContaFinancieros) and the annual report
// (juvRepContaDiario '01') in the company database, on the worked example of
// support/EstadosPrueba.h, whose figures are computed by hand there and below.
#include "Fixture.h"

#include "companydb/Migrations.h"

#include "support/EstadosPrueba.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QMap>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <QStringList>

using namespace companydb;
using namespace companydb::test;

namespace {

QString balance(int nivel, const char* saldos, const char* fecha = "2040-06-30")
{
    return QStringLiteral("Exec juvRepContaFinancieros @Opcion='01', @fFinal='%1', @Nivel=%2,@PSaldos='%3'")
        .arg(QLatin1String(fecha))
        .arg(nivel)
        .arg(QLatin1String(saldos));
}

QString resultados(int nivel, const char* inicial = "2040-01-01", const char* final = "2040-06-30")
{
    return QStringLiteral("Exec juvRepContaFinancieros @Opcion='02',@fInicial='%1',@fFinal='%2', @Nivel=%3")
        .arg(QLatin1String(inicial), QLatin1String(final))
        .arg(nivel);
}

QString anual(const char* tipos, const char* detRes, int periodo = testing_support::kPeriodoEstados)
{
    return QStringLiteral("Exec juvRepContaDiario @Opcion='01', @IdPeriodo=%1,@TiposCuentas = '%2',@DetRes='%3'")
        .arg(periodo)
        .arg(QLatin1String(tipos), QLatin1String(detRes));
}

// One printed line: its amount in one of the four columns (1, 3, 4, 5).
struct Linea {
    const char* grupo;
    const char* codigo;
    const char* cuenta;
    int columna;
    double monto;
    const char* tipo;
};

const char* const kTotales[] = {"Total1", "Total3", "Total4", "Total5"};

int indice(int columna) { return columna == 1 ? 0 : columna - 2; }

const char* titulo(const char* opcion, const char* grupo)
{
    static const char* const balance[] = {"ACTIVO", "PASIVO", "CAPITAL"};
    static const char* const resultados[] = {"INGRESOS", "COSTOS", "GASTOS"};
    const int g = QByteArray(grupo).toInt() - 1;
    return QByteArray(opcion) == "01" ? balance[g] : resultados[g];
}

class Financieros : public CompanyDbTest {
protected:
    void SetUp() override
    {
        CompanyDbTest::SetUp();
        exec(db(), testing_support::periodoEstadosSql());
        ASSERT_EQ(testing_support::registrarAsientos(testing_support::kAsientosEstados,
                                                     [this](const QString& s) { return run(s); }),
                  QString());
    }

    // The amount of the line whose text is `cuenta` (a total or a result).
    static double monto(const Result& r, const QString& cuenta)
    {
        for (int i = 0; i < r.rows.size(); ++i)
            if (field(r, i, "Cuenta").toString() == cuenta) {
                double v = 0;
                for (const char* t : kTotales)
                    v += field(r, i, QLatin1String(t)).toDouble();
                return v;
            }
        ADD_FAILURE() << "no line " << cuenta.toStdString();
        return -1;
    }

    static void expectLineas(const Result& r, const char* opcion, const QList<Linea>& esperadas)
    {
        EXPECT_EQ(r.columns, (QStringList{"Grupo", "GRUPO", "IdCuenta", "Cuenta", "Total1", "Total3", "Total4",
                                          "Total5", "Tipo"}));
        ASSERT_EQ(r.rows.size(), esperadas.size()) << column(r, "Cuenta").join(QLatin1Char('|')).toStdString();
        for (int i = 0; i < esperadas.size(); ++i) {
            const Linea& e = esperadas[i];
            SCOPED_TRACE(std::string(e.cuenta));
            EXPECT_EQ(field(r, i, "Grupo").toString(), QLatin1String(e.grupo));
            EXPECT_EQ(field(r, i, "GRUPO").toString(), QLatin1String(titulo(opcion, e.grupo)));
            EXPECT_EQ(field(r, i, "IdCuenta").toString(), QLatin1String(e.codigo));
            EXPECT_EQ(field(r, i, "Cuenta").toString(), QString::fromUtf8(e.cuenta));
            EXPECT_EQ(field(r, i, "Tipo").toString(), QLatin1String(e.tipo));
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(field(r, i, QLatin1String(kTotales[k])).toDouble(), k == indice(e.columna) ? e.monto : 0.0,
                            0.001)
                    << kTotales[k];
        }
    }
};

// Both statements of the worked example at each level: the staircase of
// amounts, the result of the year in equity, the section totals and results.
TEST_F(Financieros, StatementsAtEachLevelAsComputedByHand)
{
    struct Caso {
        const char* opcion;
        int nivel;
        QList<Linea> lineas;
    };
    const QList<Linea> pie = {
        {"3", "", "TOTAL CAPITAL", 5, 51249.50, "T"},
        {"3", "", "TOTAL PASIVO Y CAPITAL", 5, 63249.50, "T"},
    };
    const Caso casos[] = {
        {"01", 1,
         QList<Linea>{{"1", "100000000", "ACTIVO", 1, 63249.50, "D"},
          {"1", "", "TOTAL ACTIVO", 5, 63249.50, "T"},
          {"2", "200000000", "PASIVO", 1, 12000.00, "D"},
          {"2", "", "TOTAL PASIVO", 5, 12000.00, "T"},
          {"3", "300000000", "PATRIMONIO", 1, 50000.00, "D"},
          {"3", "", "Resultado del ejercicio", 1, 1249.50, "C"}} + pie},
        {"01", 2,
         QList<Linea>{{"1", "100000000", "ACTIVO", 3, 63249.50, "D"},
          {"1", "110000000", "Activo Corriente", 1, 51249.50, "D"},
          {"1", "120000000", "Activo No Corriente", 1, 12000.00, "D"},
          {"1", "", "TOTAL ACTIVO", 5, 63249.50, "T"},
          {"2", "200000000", "PASIVO", 3, 12000.00, "D"},
          {"2", "210000000", "Pasivo Corriente", 1, 12000.00, "D"},
          {"2", "", "TOTAL PASIVO", 5, 12000.00, "T"},
          {"3", "300000000", "PATRIMONIO", 3, 50000.00, "D"},
          {"3", "310000000", "Capital", 1, 50000.00, "D"},
          {"3", "", "Resultado del ejercicio", 3, 1249.50, "C"}} + pie},
        {"01", 3,
         QList<Linea>{{"1", "100000000", "ACTIVO", 4, 63249.50, "D"},
          {"1", "110000000", "Activo Corriente", 3, 51249.50, "D"},
          {"1", "110100000", "Efectivo y Equivalentes", 1, 50249.50, "D"},
          {"1", "110200000", "Cuentas por Cobrar", 1, 1000.00, "D"},
          {"1", "120000000", "Activo No Corriente", 3, 12000.00, "D"},
          {"1", "120100000", "Propiedad, Planta y Equipo", 1, 12000.00, "D"},
          {"1", "", "TOTAL ACTIVO", 5, 63249.50, "T"},
          {"2", "200000000", "PASIVO", 4, 12000.00, "D"},
          {"2", "210000000", "Pasivo Corriente", 3, 12000.00, "D"},
          {"2", "210100000", "Cuentas por Pagar", 1, 12000.00, "D"},
          {"2", "", "TOTAL PASIVO", 5, 12000.00, "T"},
          {"3", "300000000", "PATRIMONIO", 4, 50000.00, "D"},
          {"3", "310000000", "Capital", 3, 50000.00, "D"},
          {"3", "310100000", "Capital Social", 1, 50000.00, "D"},
          {"3", "", "Resultado del ejercicio", 4, 1249.50, "C"}} + pie},
        {"02", 1,
         {{"1", "400000000", "INGRESOS", 1, 9000.00, "D"},
          {"1", "", "TOTAL INGRESOS", 5, 9000.00, "T"},
          {"2", "500000000", "COSTOS", 1, 4500.00, "D"},
          {"2", "", "TOTAL COSTOS", 5, 4500.00, "T"},
          {"2", "", "UTILIDAD BRUTA", 5, 4500.00, "T"},
          {"3", "600000000", "GASTOS", 1, 3250.50, "D"},
          {"3", "", "TOTAL GASTOS", 5, 3250.50, "T"},
          {"3", "", "UTILIDAD (PERDIDA) NETA", 5, 1249.50, "T"}}},
        {"02", 2,
         {{"1", "400000000", "INGRESOS", 3, 9000.00, "D"},
          {"1", "410000000", "Ingresos de Operación", 1, 9000.00, "D"},
          {"1", "", "TOTAL INGRESOS", 5, 9000.00, "T"},
          {"2", "500000000", "COSTOS", 3, 4500.00, "D"},
          {"2", "510000000", "Costo de Ventas", 1, 4500.00, "D"},
          {"2", "", "TOTAL COSTOS", 5, 4500.00, "T"},
          {"2", "", "UTILIDAD BRUTA", 5, 4500.00, "T"},
          {"3", "600000000", "GASTOS", 3, 3250.50, "D"},
          {"3", "610000000", "Gastos de Venta", 1, 2000.00, "D"},
          {"3", "620000000", "Gastos de Administración", 1, 1250.50, "D"},
          {"3", "", "TOTAL GASTOS", 5, 3250.50, "T"},
          {"3", "", "UTILIDAD (PERDIDA) NETA", 5, 1249.50, "T"}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.opcion) + " " + std::to_string(c.nivel));
        expectLineas(run(QByteArray(c.opcion) == "01" ? balance(c.nivel, "S") : resultados(c.nivel)), c.opcion, c.lineas);
    }
}

// Every posting account down to its fifth level: cash in Total1, its group
// "Caja" in Total3, and the levels above in Total4; the demo's range totals
// (7 and 8) regroup accounts printed elsewhere and stay out.
TEST_F(Financieros, BalanceSheetAtLevelFivePrintsEveryAccountWithItsAmount)
{
    const Result r = run(balance(5, "S"));
    QMap<QString, QPair<int, double>> porCodigo;
    for (int i = 0; i < r.rows.size(); ++i)
        for (int k = 0; k < 4; ++k)
            if (field(r, i, QLatin1String(kTotales[k])).toDouble() != 0)
                porCodigo.insert(field(r, i, "IdCuenta").toString(), {k, field(r, i, QLatin1String(kTotales[k])).toDouble()});
    const struct {
        const char* codigo;
        int indice;
        double monto;
    } esperado[] = {
        {"110101001", 0, 30249.50}, {"110102001", 0, 20000.00}, {"110201001", 0, 1000.00},
        {"120103001", 0, 12000.00}, {"110101000", 1, 30249.50}, {"110102000", 1, 20000.00},
        {"110100000", 2, 50249.50}, {"110000000", 2, 51249.50}, {"100000000", 2, 63249.50},
        {"210101001", 0, 12000.00}, {"310101001", 0, 50000.00},
    };
    for (const auto& e : esperado) {
        SCOPED_TRACE(e.codigo);
        ASSERT_TRUE(porCodigo.contains(QLatin1String(e.codigo)));
        EXPECT_EQ(porCodigo[QLatin1String(e.codigo)].first, e.indice);
        EXPECT_NEAR(porCodigo[QLatin1String(e.codigo)].second, e.monto, 0.001);
    }
    for (const QString& codigo : column(r, "IdCuenta"))
        EXPECT_FALSE(codigo.startsWith(QLatin1Char('7')) || codigo.startsWith(QLatin1Char('8'))) << codigo.toStdString();
    // Accounts without an amount in the fiscal period are not listed.
    EXPECT_FALSE(column(r, "IdCuenta").contains(QStringLiteral("110101002")));
}

// What an accountant checks, at every level and with both flags: assets equal
// liabilities plus equity; the result line equals the income statement's net
// result for the fiscal year; the posting accounts add up to their section;
// the section totals equal the trial balance's.
TEST_F(Financieros, StatementsAgreeWithEachOtherAndWithTheTrialBalance)
{
    const Result neto = run(resultados(1));
    EXPECT_NEAR(monto(neto, QStringLiteral("UTILIDAD (PERDIDA) NETA")), 1249.50, 0.001);
    for (const char* saldos : {"S", "N"}) {
        const Result prueba = run(QStringLiteral(
            "Exec juvRepContaBalanceComprobacion @fInicial='2040-01-01', @fFInal='2040-06-30', "
            "@IdCuentaInicial='', @IdCuentaFinal='', @PSaldos='%1'").arg(QLatin1String(saldos)));
        QMap<QString, double> saldo;
        for (int i = 0; i < prueba.rows.size(); ++i)
            saldo.insert(field(prueba, i, "IdCuenta").toString(), field(prueba, i, "Saldo").toDouble());
        // Before the fiscal year, income, costs and expenses left unclosed.
        const double anteriores = QByteArray(saldos) == "S" ? 0.0
                                                             : -(saldo["400000000"] + saldo["500000000"] + saldo["600000000"])
                                                                   - 1249.50;
        for (const int nivel : {1, 2, 3, 4, 5}) {
            SCOPED_TRACE(std::string(saldos) + " " + std::to_string(nivel));
            const Result r = run(balance(nivel, saldos));
            const double activo = monto(r, QStringLiteral("TOTAL ACTIVO"));
            EXPECT_NEAR(activo, monto(r, QStringLiteral("TOTAL PASIVO Y CAPITAL")), 0.001);
            EXPECT_NEAR(monto(r, QStringLiteral("Resultado del ejercicio")), 1249.50, 0.001);
            EXPECT_NEAR(activo, saldo["100000000"], 0.001);
            EXPECT_NEAR(monto(r, QStringLiteral("TOTAL PASIVO")), -saldo["200000000"], 0.001);
            EXPECT_NEAR(monto(r, QStringLiteral("TOTAL CAPITAL")), -saldo["300000000"] + 1249.50 + anteriores, 0.001);
            const bool conAnteriores = column(r, "Cuenta").contains(QStringLiteral("Resultados de ejercicios anteriores"));
            EXPECT_EQ(conAnteriores, anteriores != 0.0);
            if (conAnteriores) {
                EXPECT_NEAR(monto(r, QStringLiteral("Resultados de ejercicios anteriores")), anteriores, 0.001);
            }
            if (nivel == 5) {
                // Total1 holds the posting accounts: they add up to each section.
                QMap<QString, double> porGrupo;
                for (int i = 0; i < r.rows.size(); ++i)
                    if (field(r, i, "Tipo").toString() == QLatin1String("D"))
                        porGrupo[field(r, i, "Grupo").toString()] += field(r, i, "Total1").toDouble();
                EXPECT_NEAR(porGrupo["1"], activo, 0.001);
                EXPECT_NEAR(porGrupo["2"], monto(r, QStringLiteral("TOTAL PASIVO")), 0.001);
                EXPECT_NEAR(porGrupo["3"], -saldo["300000000"], 0.001);
            }
        }
    }
    // The demo's own years were left open: with every entry counted, their
    // results show apart from 2040's.
    EXPECT_TRUE(column(run(balance(1, "N")), "Cuenta").contains(QStringLiteral("Resultados de ejercicios anteriores")));
}

// The range decides: July's sale counts when the range holds July; a range of
// one day in March holds the two sales and the cost of the 15th only.
TEST_F(Financieros, IncomeStatementTakesTheMovementsOfTheRange)
{
    EXPECT_NEAR(monto(run(resultados(1, "2040-01-01", "2040-07-31")), QStringLiteral("TOTAL INGRESOS")), 9300.00, 0.001);
    const Result marzo = run(resultados(1, "2040-03-15", "2040-03-15"));
    EXPECT_NEAR(monto(marzo, QStringLiteral("TOTAL INGRESOS")), 8000.00, 0.001);
    EXPECT_NEAR(monto(marzo, QStringLiteral("UTILIDAD (PERDIDA) NETA")), 3500.00, 0.001);
    // A range that ends before it starts is one in which nothing moved: the
    // totals and results, each zero, and no account.
    for (const char* inicial : {"2040-03-16", "2040-12-31"}) {
        SCOPED_TRACE(inicial);
        const Result nada = run(resultados(3, inicial, "2040-03-15"));
        EXPECT_EQ(column(nada, "Cuenta"),
                  (QStringList{"TOTAL INGRESOS", "TOTAL COSTOS", "UTILIDAD BRUTA", "TOTAL GASTOS",
                               "UTILIDAD (PERDIDA) NETA"}));
        for (int i = 0; i < nada.rows.size(); ++i)
            for (const char* t : kTotales)
                EXPECT_EQ(field(nada, i, QLatin1String(t)).toDouble(), 0.0);
    }
}

TEST_F(Financieros, RefusalsAreToldPlainly)
{
    const struct {
        QString sql;
        const char* mensaje; // the start of it
    } casos[] = {
        {balance(0, "N"), "El nivel de detalle 0 no es válido"},
        {QStringLiteral("Exec juvRepContaFinancieros @Opcion='01', @fFinal='2040-06-30', @Nivel='1',@PSaldos='X'"),
         "El valor 'X' de @PSaldos no es válido"},
        {balance(1, "S", "2041-02-01"), "Ningún período contable contiene la fecha 2041-02-01"},
        {QStringLiteral("Exec juvRepContaFinancieros @Opcion='01', @fFinal='30/02/2040', @Nivel=1,@PSaldos='N'"),
         "La fecha '30/02/2040' no es válida"},
        {anual("4,5", "C", 99), "El período contable 99 no existe."},
        {anual("", "C"), "Debe seleccionar al menos un tipo de cuenta"},
        {anual("4,x", "C"), "El tipo de cuenta 'x' no es válido."},
        {anual("4", "X"), "El valor 'X' de @DetRes no es válido"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sql.toStdString());
        EXPECT_TRUE(refusal(db(), c.sql).startsWith(QString::fromUtf8(c.mensaje)));
    }
}

// A type without a class would leave the statements out of balance: they
// refuse to run while one of its accounts has figures, and say which type.
TEST_F(Financieros, TypeWithoutClassRefusesTheStatements)
{
    exec(db(), QStringLiteral("UPDATE ContaTiposCuentas SET Clase = NULL WHERE IdTipoCuenta = 6"));
    const QString m = refusal(db(), balance(3, "S"));
    EXPECT_TRUE(m.startsWith(QStringLiteral("El tipo de cuenta 'Gastos' no indica"))) << m.toStdString();
    EXPECT_EQ(refusal(db(), resultados(3)), m);
}

// A file made before the classes: its types named as the usual classes get
// theirs when it is opened; any other type stays without one.
TEST(FinancierosMigracion, TypesNamedAsTheClassesGetTheirClass)
{
    QTemporaryDir dir;
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(dir.filePath(QStringLiteral("antigua.orvanta")).toUtf8().constData(), &raw), SQLITE_OK);
    migrate(raw, 10);
    ASSERT_EQ(sqlite3_exec(raw,
                           "INSERT INTO ContaTiposCuentas (IdTipoCuenta, TipoCuenta) VALUES (1, 'Activo'), "
                           "(2, ' PASIVOS '), (3, 'Capital'), (4, 'Ingresos'), (5, 'costos'), (6, 'Gastos'), "
                           "(7, 'Orden')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    migrate(raw);
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, "SELECT IFNULL(Clase, '-') FROM ContaTiposCuentas ORDER BY IdTipoCuenta", -1, &s,
                                 nullptr),
              SQLITE_OK);
    QString clases;
    while (sqlite3_step(s) == SQLITE_ROW)
        clases += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    sqlite3_close(raw);
    EXPECT_EQ(clases, QStringLiteral("APKICG-"));
}

// ---- The annual report ------------------------------------------------------------

struct FilaAnual {
    const char* cc;
    const char* ccosto;
    int tipo;
    const char* codigo;
    QMap<int, double> meses; // month (1-12) -> amount
};

const char* const kMeses[] = {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio",
                              "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre"};

void expectAnual(const Result& r, const QList<FilaAnual>& esperadas)
{
    QStringList columnas{"CC", "CCosto", "IdTipoCuenta", "TipoDesc", "IdCuenta", "Cuenta"};
    for (const char* m : kMeses)
        columnas << QLatin1String(m);
    columnas << QStringLiteral("Acumulado");
    EXPECT_EQ(r.columns, columnas);
    ASSERT_EQ(r.rows.size(), esperadas.size()) << column(r, "IdCuenta").join(QLatin1Char(' ')).toStdString();
    for (int i = 0; i < esperadas.size(); ++i) {
        const FilaAnual& e = esperadas[i];
        SCOPED_TRACE(std::string(e.codigo) + " " + e.cc);
        EXPECT_EQ(field(r, i, "CC").toString(), QLatin1String(e.cc));
        EXPECT_EQ(field(r, i, "CCosto").toString(), QString::fromUtf8(e.ccosto));
        EXPECT_EQ(field(r, i, "IdTipoCuenta").toInt(), e.tipo);
        EXPECT_EQ(field(r, i, "IdCuenta").toString(), QLatin1String(e.codigo));
        double total = 0;
        for (int m = 1; m <= 12; ++m) {
            EXPECT_NEAR(field(r, i, QLatin1String(kMeses[m - 1])).toDouble(), e.meses.value(m), 0.001) << kMeses[m - 1];
            total += e.meses.value(m);
        }
        EXPECT_NEAR(field(r, i, "Acumulado").toDouble(), total, 0.001);
    }
}

TEST_F(Financieros, AnnualReportConsolidatedAndByCostCentreAsComputedByHand)
{
    // Income positive, costs and expenses positive; July's sale in its month.
    const QList<FilaAnual> consolidado = {
        {"", "CONSOLIDADO", 4, "410101001", {{3, 8000.00}, {7, 300.00}}},
        {"", "CONSOLIDADO", 4, "410101002", {{3, 1000.00}}},
        {"", "CONSOLIDADO", 5, "510101001", {{3, 4500.00}}},
        {"", "CONSOLIDADO", 6, "610101001", {{4, 2000.00}}},
        {"", "CONSOLIDADO", 6, "620201001", {{4, 1250.50}}},
    };
    expectAnual(run(anual("4,5,6", "C")), consolidado);
    // The order of the codes sent does not matter.
    expectAnual(run(anual("6,4,5", "C")), consolidado);
    // By cost centre: ADM, then VEN, then the lines without one.
    expectAnual(run(anual("4,5,6", "D")),
                {{"ADM", "Administración", 6, "620201001", {{4, 1250.50}}},
                 {"VEN", "Ventas", 6, "610101001", {{4, 2000.00}}},
                 {"", "SIN CENTRO DE COSTO", 4, "410101001", {{3, 8000.00}, {7, 300.00}}},
                 {"", "SIN CENTRO DE COSTO", 4, "410101002", {{3, 1000.00}}},
                 {"", "SIN CENTRO DE COSTO", 5, "510101001", {{3, 4500.00}}}});
    // Balance-sheet types in their natural sign too: assets debit, liabilities credit.
    expectAnual(run(anual("2,1", "C")),
                {{"", "CONSOLIDADO", 1, "110101001",
                  {{1, 50000.00}, {3, 3500.00}, {4, -3250.50}, {5, -20000.00}, {7, 300.00}}},
                 {"", "CONSOLIDADO", 1, "110102001", {{5, 20000.00}}},
                 {"", "CONSOLIDADO", 1, "110201001", {{3, 1000.00}}},
                 {"", "CONSOLIDADO", 1, "120103001", {{2, 12000.00}}},
                 {"", "CONSOLIDADO", 2, "210101001", {{2, 12000.00}}}});
}

// Each month of the report equals the ledger's movement of its types in that
// month (the trial balance's debits minus credits of the top-level accounts),
// consolidated and by cost centre alike.
TEST_F(Financieros, AnnualReportMonthsEqualTheLedgersMovements)
{
    for (const char* detRes : {"C", "D"}) {
        SCOPED_TRACE(detRes);
        const Result r = run(anual("4,5,6", detRes));
        for (int m = 1; m <= 12; ++m) {
            const QDate inicio(2040, m, 1);
            const Result prueba = run(QStringLiteral(
                "Exec juvRepContaBalanceComprobacion @fInicial='%1', @fFInal='%2', @IdCuentaInicial='400000000', "
                "@IdCuentaFinal='699999999', @PSaldos='N'")
                                          .arg(inicio.toString(Qt::ISODate),
                                               inicio.addMonths(1).addDays(-1).toString(Qt::ISODate)));
            QMap<int, double> libro;
            for (int i = 0; i < prueba.rows.size(); ++i) {
                const QString codigo = field(prueba, i, "IdCuenta").toString();
                if (codigo.mid(1) == QLatin1String("00000000")) {
                    const double movimiento = field(prueba, i, "Cargos").toDouble() - field(prueba, i, "Abonos").toDouble();
                    libro[codigo.left(1).toInt()] = codigo.startsWith(QLatin1Char('4')) ? -movimiento : movimiento;
                }
            }
            QMap<int, double> reporte;
            for (int i = 0; i < r.rows.size(); ++i)
                reporte[field(r, i, "IdTipoCuenta").toInt()] += field(r, i, QLatin1String(kMeses[m - 1])).toDouble();
            for (int tipo : {4, 5, 6})
                EXPECT_NEAR(reporte.value(tipo), libro.value(tipo), 0.001) << kMeses[m - 1] << " " << tipo;
        }
    }
}

// ---- A closed year ---------------------------------------------------------------

// The year 2040 closed on its last day by an entry of the company's closing
// type: income, costs and expenses back to zero, the result to accumulated
// profits. By hand: income 8,300.00 + 1,000.00 = 9,300.00 (the May draft does
// not count), costs 4,500.00, expenses 2,000.00 + 1,250.50 = 3,250.50, result
// 9,300.00 - 4,500.00 - 3,250.50 = 1,549.50.
class EjercicioCerrado : public Financieros {
protected:
    void SetUp() override
    {
        Financieros::SetUp();
        run(QStringLiteral("Exec juvSetContaDiario @Opcion = '01',@IdDiario = 9020,@Fecha = '2040-12-31',"
                           "@IdUsuario = 'admin',@Detalle = 'Cierre 2040',@IdTipoPartida = 'CIE'"));
        const char* const lineas[][6] = {
            {"410101001", "CEN", "", "", "8300", "0"},     {"410101002", "CEN", "", "", "1000", "0"},
            {"510101001", "CEN", "", "", "0", "4500"},     {"610101001", "CEN", "VEN", "MOS", "0", "2000"},
            {"620201001", "CEN", "ADM", "", "0", "1250.50"}, {"320201001", "", "", "", "0", "1549.50"},
        };
        for (const auto& l : lineas)
            run(QStringLiteral("Exec juvSetContaDiario @Opcion='03',@IdDiario=9020,@IdCuenta='%1',@IdSucursal='%2'"
                               ",@IdCentroCosto='%3',@IdSeccion='%4',@Debe=%5,@Haber=%6")
                    .arg(QLatin1String(l[0]), QLatin1String(l[1]), QLatin1String(l[2]), QLatin1String(l[3]),
                         QLatin1String(l[4]), QLatin1String(l[5])));
        const Result r = run(QStringLiteral("Exec juvSetContaDiario @Opcion = '07', @IdDiario=9020,@IdUsuario='admin'"));
        ASSERT_EQ(field(r, 0, "Error").toString(), QString());
    }

    void parametro(const char* valor)
    {
        exec(db(), QStringLiteral("DELETE FROM Parametros WHERE ParametroKey = 'tipopartidacierre'"));
        if (valor)
            exec(db(), QStringLiteral("INSERT INTO Parametros (ParametroKey, Parametro, Valor) VALUES "
                                      "('tipopartidacierre', 'TipoPartidaCierre', %1)")
                           .arg(QLatin1String(valor)));
    }
};

// The income statement reads the year before its closing; with no closing
// type named (no parameter, or a Null or empty one) every entry counts and the
// closed year nets to zero. The type is named without regard to case.
TEST_F(EjercicioCerrado, IncomeStatementLeavesOutTheClosingTypeItsParameterNames)
{
    struct Caso {
        const char* valor; // SQL of the parameter's value; nullptr: no parameter
        double ingresos, costos, gastos, neto;
    };
    const Caso casos[] = {
        {"'CIE'", 9300.00, 4500.00, 3250.50, 1549.50}, // the demo's own
        {"'cie '", 9300.00, 4500.00, 3250.50, 1549.50},
        {nullptr, 0, 0, 0, 0},
        {"NULL", 0, 0, 0, 0},
        {"''", 0, 0, 0, 0},
        // Another type named: its entries are left out instead, and the closing stays.
        {"'DIA'", -9300.00, -4500.00, -3250.50, -1549.50},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.valor ? k.valor : "sin parámetro");
        parametro(k.valor);
        const Result r = run(resultados(1, "2040-01-01", "2040-12-31"));
        EXPECT_NEAR(monto(r, QStringLiteral("TOTAL INGRESOS")), k.ingresos, 0.001);
        EXPECT_NEAR(monto(r, QStringLiteral("TOTAL COSTOS")), k.costos, 0.001);
        EXPECT_NEAR(monto(r, QStringLiteral("UTILIDAD BRUTA")), k.ingresos - k.costos, 0.001);
        EXPECT_NEAR(monto(r, QStringLiteral("TOTAL GASTOS")), k.gastos, 0.001);
        EXPECT_NEAR(monto(r, QStringLiteral("UTILIDAD (PERDIDA) NETA")), k.neto, 0.001);
    }
}

// Only the range's closing entries come off: a range that ends before the
// closing reads as it always did; one that holds only the closing day reads
// nothing.
TEST_F(EjercicioCerrado, OnlyTheClosingEntriesInsideTheRangeComeOff)
{
    EXPECT_NEAR(monto(run(resultados(1, "2040-01-01", "2040-12-30")), QStringLiteral("UTILIDAD (PERDIDA) NETA")),
                1549.50, 0.001);
    EXPECT_NEAR(monto(run(resultados(1, "2040-07-01", "2041-01-31")), QStringLiteral("TOTAL INGRESOS")), 300.00, 0.001);
    const Result dia = run(resultados(3, "2040-12-31", "2040-12-31"));
    for (int i = 0; i < dia.rows.size(); ++i)
        for (const char* t : kTotales)
            EXPECT_EQ(field(dia, i, QLatin1String(t)).toDouble(), 0.0) << field(dia, i, "Cuenta").toString().toStdString();
}

// The balance sheet and the trial balance keep every entry: after the closing
// the year's result stands in accumulated profits and no longer as the result
// of the year; income shows the closing's debits.
TEST_F(EjercicioCerrado, BalanceSheetAndTrialBalanceKeepTheClosing)
{
    const Result r = run(balance(1, "S", "2040-12-31"));
    EXPECT_NEAR(monto(r, QStringLiteral("Resultado del ejercicio")), 0.0, 0.001);
    EXPECT_NEAR(monto(r, QStringLiteral("TOTAL CAPITAL")), 51549.50, 0.001);
    EXPECT_NEAR(monto(r, QStringLiteral("TOTAL ACTIVO")), monto(r, QStringLiteral("TOTAL PASIVO Y CAPITAL")), 0.001);
    const Result prueba = run(QStringLiteral(
        "Exec juvRepContaBalanceComprobacion @fInicial='2040-01-01', @fFInal='2040-12-31', "
        "@IdCuentaInicial='410101001', @IdCuentaFinal='410101001', @PSaldos='S'"));
    ASSERT_EQ(prueba.rows.size(), 1);
    EXPECT_NEAR(field(prueba, 0, "Cargos").toDouble(), 8300.00, 0.001);
    EXPECT_NEAR(field(prueba, 0, "Abonos").toDouble(), 8300.00, 0.001);
    EXPECT_NEAR(field(prueba, 0, "Saldo").toDouble(), 0.0, 0.001);
}

// The annual report of the closed year shows each month as it moved, with no
// December of the closing; consolidated and by cost centre alike, each
// account's months equal a recount of its posted lines of every other type.
TEST_F(EjercicioCerrado, AnnualReportLeavesOutTheClosingAndAgreesWithARecount)
{
    expectAnual(run(anual("4,5,6", "C")),
                {{"", "CONSOLIDADO", 4, "410101001", {{3, 8000.00}, {7, 300.00}}},
                 {"", "CONSOLIDADO", 4, "410101002", {{3, 1000.00}}},
                 {"", "CONSOLIDADO", 5, "510101001", {{3, 4500.00}}},
                 {"", "CONSOLIDADO", 6, "610101001", {{4, 2000.00}}},
                 {"", "CONSOLIDADO", 6, "620201001", {{4, 1250.50}}}});
    for (const char* detRes : {"C", "D"}) {
        SCOPED_TRACE(detRes);
        const Result r = run(anual("3,4,5,6", detRes));
        QMap<QString, double> reporte;
        for (int i = 0; i < r.rows.size(); ++i)
            for (int m = 1; m <= 12; ++m)
                reporte[QStringLiteral("%1 %2 %3").arg(field(r, i, "IdCuenta").toString(), field(r, i, "CC").toString()).arg(m)] +=
                    field(r, i, QLatin1String(kMeses[m - 1])).toDouble();
        // The recount, in cents and in the natural sign of each type's class.
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(
                      db().handle(),
                      "SELECT l.IdCuenta, CASE ?1 WHEN 'D' THEN IFNULL(k.IdCentroCosto, '') ELSE '' END,"
                      " CAST(substr(d.Fecha, 6, 2) AS INTEGER),"
                      " SUM(l.Debe - l.Haber) * CASE WHEN t.Clase IN ('P', 'K', 'I') THEN -1 ELSE 1 END"
                      " FROM ContaDiarioLineas l JOIN ContaDiario d ON d.IdDiario = l.IdDiario"
                      " JOIN ContaCuentas c ON c.IdCuenta = l.IdCuenta"
                      " JOIN ContaTiposCuentas t ON t.IdTipoCuenta = c.IdTipoCuenta"
                      " LEFT JOIN ContaCentroCosto k ON k.IdCentroCostoKey = l.IdCentroCostoKey"
                      " WHERE d.Estado = 'C' AND d.IdTipoPartidaKey <> 'cie' AND substr(d.Fecha, 1, 4) = '2040'"
                      " AND c.IdTipoCuenta IN (3, 4, 5, 6) GROUP BY 1, 2, 3",
                      -1, &st, nullptr),
                  SQLITE_OK);
        sqlite3_bind_text(st, 1, detRes, -1, SQLITE_STATIC);
        QMap<QString, double> recuento;
        while (sqlite3_step(st) == SQLITE_ROW)
            recuento[QStringLiteral("%1 %2 %3")
                         .arg(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
                              QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))))
                         .arg(sqlite3_column_int(st, 2))] = double(sqlite3_column_int64(st, 3)) / 10000.0;
        sqlite3_finalize(st);
        ASSERT_FALSE(recuento.isEmpty());
        for (auto it = recuento.cbegin(); it != recuento.cend(); ++it)
            EXPECT_NEAR(reporte.value(it.key()), it.value(), 0.001) << it.key().toStdString();
        for (auto it = reporte.cbegin(); it != reporte.cend(); ++it)
            EXPECT_NEAR(it.value(), recuento.value(it.key()), 0.001) << it.key().toStdString();
    }
    // With no closing type named, December carries the closing.
    parametro(nullptr);
    const Result todo = run(anual("4", "C"));
    ASSERT_EQ(todo.rows.size(), 2);
    EXPECT_NEAR(field(todo, 0, "Diciembre").toDouble(), -8300.00, 0.001);
    EXPECT_NEAR(field(todo, 0, "Acumulado").toDouble(), 0.0, 0.001);
}

// The demo's last year, closed by its own closing entry: its income statement
// and annual report show the year's sale, and its closing entry takes exactly
// that result to accumulated profits.
TEST_F(CompanyDbTest, TheDemosClosedYearShowsItsResult)
{
    const int ano = QDate::currentDate().year() - 1;
    const Result r = run(QStringLiteral("Exec juvRepContaFinancieros @Opcion='02',@fInicial='%1-01-01',"
                                        "@fFinal='%1-12-31', @Nivel=3").arg(ano));
    double neto = 0;
    for (int i = 0; i < r.rows.size(); ++i)
        if (field(r, i, "Cuenta").toString() == QLatin1String("UTILIDAD (PERDIDA) NETA"))
            neto = field(r, i, "Total5").toDouble();
    EXPECT_NEAR(neto, 5000.00, 0.001);
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT l.Haber FROM ContaDiarioLineas l JOIN ContaDiario d"
                                          " ON d.IdDiario = l.IdDiario WHERE d.IdTipoPartidaKey = 'cie'"
                                          " AND l.IdCuenta = '320201001'")),
              50000000);
    const qlonglong periodo =
        scalar(db(), QStringLiteral("SELECT IdPeriodo FROM ContaPeriodos WHERE Inicio = %1").arg(ano * 12));
    const Result a = run(QStringLiteral("Exec juvRepContaDiario @Opcion='01', @IdPeriodo=%1,@TiposCuentas = '4,5,6',"
                                        "@DetRes='C'").arg(periodo));
    ASSERT_EQ(a.rows.size(), 1);
    EXPECT_EQ(field(a, 0, "IdCuenta").toString(), QStringLiteral("410101002"));
    EXPECT_NEAR(field(a, 0, "Noviembre").toDouble(), 5000.00, 0.001);
    EXPECT_NEAR(field(a, 0, "Diciembre").toDouble(), 0.0, 0.001);
    EXPECT_NEAR(field(a, 0, "Acumulado").toDouble(), 5000.00, 0.001);
}

} // namespace
