// The balances the company keeps as entries post (per day, per month and cost
// centre, the lines' dates) against a recount: a worked example by hand, a
// random mix of drafts, changes and postings held against the test's own
// account of what posted, the faults the recount must report, every report
// reading a kept row stopped at the largest integer, the upgrade of an older
// file with its progress, and the command a user runs on a file.
#include "Fixture.h"

#include "companydb/Migrations.h"
#include "companydb/Recuento.h"
#include "companydb/Values.h"
#include "support/CuentasPrueba.h"
#include "support/OlderSchema.h"
#include "support/PartidasPrueba.h"

#include <QDate>
#include <QFile>
#include <QMap>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <random>
#include <tuple>

using namespace companydb;
using namespace companydb::test;

namespace {

constexpr const char* kCaja = "910101001";
constexpr const char* kBanco = "910101002";
constexpr const char* kVentas = "920101001";
constexpr const char* kGastos = "920101002";
constexpr const char* kPosteo[] = {kCaja, kBanco, kVentas, kGastos};
constexpr int kPeriodo = 903;

// A line of the random mix, amounts in cents for its sums; branch and cost
// centre as the organisation map allows them ("" for none). It goes out as a
// LineaPrueba.
struct Linea {
    const char* cuenta;
    qlonglong debe, haber;
    const char* sucursal = "";
    const char* centro = "";
};

class Saldos : public CompanyDbTest {
protected:
    void SetUp() override
    {
        CompanyDbTest::SetUp();
        for (const testing_support::CuentaPrueba& c : testing_support::kCuentasPrueba)
            ASSERT_EQ(field(run(testing_support::crearCuentaPrueba(c)), 0, "Error").toString(), QString()) << c.codigo;
        // 2040, every month open, in a fiscal period of its own.
        exec(db(), QStringLiteral("INSERT INTO ContaPeriodos (IdPeriodo, Descripcion, Inicio, Fin, IdUsuarioCrea,"
                                  " FechaCrea) VALUES (%1, 'Prueba 2040', %2, %3, 'admin', '2039-01-01');"
                                  "WITH RECURSIVE m(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM m WHERE k < 12)"
                                  " INSERT INTO ContaPeriodosMeses (IdPeriodo, Ano, Mes) SELECT %1, 2040, k FROM m;")
                       .arg(kPeriodo)
                       .arg(2040 * 12)
                       .arg(2040 * 12 + 11));
    }

    void encabezado(int id, const QString& fecha, bool nueva = true)
    {
        run(testing_support::sentenciaEncabezado({id, fecha, QStringLiteral("Prueba")}, nueva));
    }

    void linea(int id, const Linea& l, qlonglong tabla = 0)
    {
        using testing_support::montoPrueba;
        run(testing_support::sentenciaLinea(id,
                                            {QLatin1String(l.cuenta), montoPrueba(l.debe), montoPrueba(l.haber),
                                             QLatin1String(l.sucursal), QLatin1String(l.centro)},
                                            tabla));
    }

    void partida(int id, const QString& fecha, const QList<Linea>& lineas)
    {
        encabezado(id, fecha);
        for (const Linea& l : lineas)
            linea(id, l);
    }

    QString contabilizar(int id)
    {
        return field(run(testing_support::sentenciaContabilizar(id)), 0, "Error").toString();
    }

    // The trial balance's figures of the posting accounts, in cents.
    std::map<QString, std::array<qlonglong, 3>> balance(const QDate& inicial, const QDate& final)
    {
        const Result r = run(QStringLiteral("Exec juvRepContaBalanceComprobacion @fInicial='%1', @fFInal='%2',"
                                            " @IdCuentaInicial='910101001', @IdCuentaFinal='920101002', @PSaldos='N'")
                                 .arg(inicial.toString(Qt::ISODate), final.toString(Qt::ISODate)));
        std::map<QString, std::array<qlonglong, 3>> out;
        for (int i = 0; i < r.rows.size(); ++i)
            if (field(r, i, "Suma").toString() == QLatin1String("N"))
                out[field(r, i, "IdCuenta").toString()] = {std::llround(field(r, i, "Inicial").toDouble() * 100),
                                                           std::llround(field(r, i, "Cargos").toDouble() * 100),
                                                           std::llround(field(r, i, "Abonos").toDouble() * 100)};
        return out;
    }

    Result mayor(const char* cuenta, const QDate& inicial, const QDate& final)
    {
        return run(QStringLiteral("Exec juvGetContaMayor @Opcion='01', @Inicial='%1', @Final='%2', @IdCuenta='%3',"
                                  " @PSaldos='N'")
                       .arg(inicial.toString(QStringLiteral("dd/MM/yyyy")), final.toString(QStringLiteral("dd/MM/yyyy")),
                            QLatin1String(cuenta)));
    }

    // Entries 201-203 posted in March 2040, 204 a draft in April.
    void ejemplo()
    {
        partida(201, "2040-03-10", {{kCaja, 10000, 0, "CEN", "ADM"}, {kVentas, 0, 10000}});
        partida(202, "2040-03-10", {{kCaja, 2550, 0}, {kVentas, 0, 2550, "CEN", "VEN"}});
        partida(203, "2040-03-31", {{kGastos, 4000, 0, "CEN", "ADM"}, {kCaja, 0, 4000}});
        partida(204, "2040-04-01", {{kCaja, 99900, 0}, {kVentas, 0, 99900}});
        for (int id : {201, 202, 203})
            ASSERT_EQ(contabilizar(id), QString()) << id;
    }
};

// ---- A worked example -------------------------------------------------------------------------

TEST_F(Saldos, PostingKeepsDayAndCostCentreBalancesAndDatesTheLines)
{
    ASSERT_NO_FATAL_FAILURE(ejemplo());
    const QString dia = QStringLiteral("SELECT Debe || '/' || Haber FROM ContaSaldosDia WHERE IdCuenta = '%1'"
                                       " AND Fecha = '%2'");
    // Cash on the 10th: 100.00 + 25.50 in; on the 31st 40.00 out. Ten-thousandths.
    const struct {
        const char* cuenta;
        const char* fecha;
        const char* cifras;
    } dias[] = {{kCaja, "2040-03-10", "1255000/0"},
                {kCaja, "2040-03-31", "0/400000"},
                {kVentas, "2040-03-10", "0/1255000"},
                {kGastos, "2040-03-31", "400000/0"}};
    for (const auto& d : dias) {
        const QString sqlText = dia.arg(QLatin1String(d.cuenta), QLatin1String(d.fecha));
        sqlite3_stmt* s = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db().handle(), sqlText.toUtf8().constData(), -1, &s, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(s), SQLITE_ROW) << d.cuenta << " " << d.fecha;
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), d.cifras) << d.cuenta << " " << d.fecha;
        sqlite3_finalize(s);
    }
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM ContaSaldosDia WHERE Fecha LIKE '2040-%'"), 4)
        << "the April draft keeps nothing";

    // March by account and cost centre ('' for lines without one).
    const qlonglong marzo = 2040 * 12 + 2;
    const struct {
        const char* cuenta;
        const char* centro;
        qlonglong debe, haber;
    } centros[] = {{kCaja, "adm", 1000000, 0},
                   {kCaja, "", 255000, 400000},
                   {kVentas, "", 0, 1000000},
                   {kVentas, "ven", 0, 255000},
                   {kGastos, "adm", 400000, 0}};
    for (const auto& k : centros) {
        const QString donde = QStringLiteral(" FROM ContaSaldosMesCentro WHERE IdCuenta = '%1' AND Mes = %2"
                                             " AND IdCentroCostoKey = '%3'")
                                  .arg(QLatin1String(k.cuenta))
                                  .arg(marzo)
                                  .arg(QLatin1String(k.centro));
        EXPECT_EQ(scalar(db(), QStringLiteral("SELECT Debe") + donde), k.debe) << k.cuenta << " " << k.centro;
        EXPECT_EQ(scalar(db(), QStringLiteral("SELECT Haber") + donde), k.haber) << k.cuenta << " " << k.centro;
    }
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT count(*) FROM ContaSaldosMesCentro WHERE Mes = %1").arg(marzo)), 5);

    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM ContaDiarioLineas WHERE IdDiario IN (201, 202) AND Fecha = '2040-03-10'"),
              4);
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM ContaDiarioLineas WHERE IdDiario = 204 AND Fecha IS NULL"), 2);
    EXPECT_EQ(saldosDistintosDelRecuento(db().handle()), QStringList());
}

TEST_F(Saldos, ReportsCutTheDaysOfAMonthFromTheKeptDayBalances)
{
    ASSERT_NO_FATAL_FAILURE(ejemplo());
    // From the 11th to the 31st: the 10th's 125.50 opens, the 31st's 40.00 goes out.
    const auto f = balance(QDate(2040, 3, 11), QDate(2040, 3, 31));
    EXPECT_EQ(f.at(QStringLiteral("910101001")), (std::array<qlonglong, 3>{12550, 0, 4000}));
    EXPECT_EQ(f.at(QStringLiteral("920101001")), (std::array<qlonglong, 3>{-12550, 0, 0}));
    EXPECT_EQ(f.at(QStringLiteral("920101002")), (std::array<qlonglong, 3>{0, 4000, 0}));
    // The 10th alone: both entries, no opening.
    EXPECT_EQ(balance(QDate(2040, 3, 10), QDate(2040, 3, 10)).at(QStringLiteral("910101001")),
              (std::array<qlonglong, 3>{0, 12550, 0}));

    const Result m = mayor(kCaja, QDate(2040, 3, 11), QDate(2040, 4, 30));
    ASSERT_EQ(m.rows.size(), 1) << "the April draft is no ledger line";
    EXPECT_DOUBLE_EQ(field(m, 0, "SaldoInicial").toDouble(), 125.50);
    EXPECT_EQ(field(m, 0, "IdDiario").toLongLong(), 203);
    EXPECT_DOUBLE_EQ(field(m, 0, "Haber").toDouble(), -40.00);

    // The annual report by cost centre: March's cash, by centre, none last.
    const Result a = run(QStringLiteral("Exec juvRepContaDiario @Opcion='01', @IdPeriodo=%1, @TiposCuentas='1',"
                                        " @DetRes='D'")
                             .arg(kPeriodo));
    QStringList caja;
    for (int i = 0; i < a.rows.size(); ++i)
        if (field(a, i, "IdCuenta").toString() == QLatin1String(kCaja))
            caja << field(a, i, "CC").toString() + QLatin1Char('=') + QString::number(field(a, i, "Marzo").toDouble());
    EXPECT_EQ(caja, (QStringList{"ADM=100", "=-14.5"}));
}

// ---- The recount tells every kind of drift --------------------------------------------------

struct Deriva {
    const char* nombre;
    const char* sql;
    const char* dice;
};

class SaldosDerivados : public Saldos, public ::testing::WithParamInterface<Deriva> {};

TEST_P(SaldosDerivados, TheRecountReportsIt)
{
    ASSERT_NO_FATAL_FAILURE(ejemplo());
    ASSERT_EQ(saldosDistintosDelRecuento(db().handle()), QStringList());
    exec(db(), QString::fromUtf8(GetParam().sql));
    const QStringList distintos = saldosDistintosDelRecuento(db().handle());
    ASSERT_EQ(distintos.size(), 1) << distintos.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(distintos.first().startsWith(QString::fromUtf8(GetParam().dice))) << distintos.first().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Casos, SaldosDerivados,
    ::testing::Values(
        Deriva{"DiaCambiado",
               "UPDATE ContaSaldosDia SET Debe = Debe + 100 WHERE IdCuenta = '910101001' AND Fecha = '2040-03-10'",
               "Saldos por cuenta y día"},
        Deriva{"DiaDeMas", "INSERT INTO ContaSaldosDia VALUES ('910101002', '2040-03-11', 100, 0)",
               "Saldos por cuenta y día"},
        Deriva{"MesPerdido", "DELETE FROM ContaSaldosMes WHERE IdCuenta = '920101002'", "Saldos por cuenta y mes"},
        Deriva{"CentroDeMas", "INSERT INTO ContaSaldosMesCentro VALUES ('920101002', 24482, 'ven', 100, 0)",
               "Saldos por cuenta, mes y centro"},
        Deriva{"Totales", "UPDATE ContaDiarioTotales SET Haber = Haber - 100", "Totales contabilizados"},
        Deriva{"BorradorFechado", "UPDATE ContaDiarioLineas SET Fecha = '2040-04-01' WHERE IdDiario = 204",
               "Líneas con otra fecha"}),
    [](const ::testing::TestParamInfo<Deriva>& info) { return std::string(info.param.nombre); });

// ---- A random mix against the test's own account ----------------------------------------------

class SaldosAlAzar : public Saldos, public ::testing::WithParamInterface<unsigned> {};

TEST_P(SaldosAlAzar, BalancesAndReportsEqualARecountOfWhatPosted)
{
    std::mt19937 azar(GetParam());
    const auto entre = [&azar](int a, int b) { return std::uniform_int_distribution<int>(a, b)(azar); };
    const auto fechaAlAzar = [&] { return QDate(2040, 1, 1).addDays(entre(0, 365)); };
    const Linea dimensiones[] = {{"", 0, 0, "", ""}, {"", 0, 0, "CEN", "ADM"}, {"", 0, 0, "CEN", "VEN"},
                                 {"", 0, 0, "NOR", "LOG"}};
    struct Borrador {
        QDate fecha;
        QList<Linea> lineas;
    };
    std::map<int, Borrador> borradores;
    std::vector<int> pendientes;
    for (int id = 1000; id < 1090; ++id) {
        Borrador b{fechaAlAzar(), {}};
        const int n = entre(1, 4);
        qlonglong total = 0;
        for (int k = 0; k < n; ++k) {
            Linea l = dimensiones[entre(0, 3)];
            l.cuenta = kPosteo[entre(0, 3)];
            l.debe = entre(1, 500000);
            total += l.debe;
            b.lineas.append(l);
        }
        Linea cierre = dimensiones[entre(0, 3)];
        cierre.cuenta = kPosteo[entre(0, 3)];
        cierre.haber = total;
        b.lineas.append(cierre);
        partida(id, isoDate(b.fecha), b.lineas);
        // Drafts change before they post: a new date, a line's amount moved.
        if (entre(0, 3) == 0) {
            b.fecha = fechaAlAzar();
            encabezado(id, isoDate(b.fecha), false);
        }
        if (entre(0, 3) == 0) {
            const qlonglong primera =
                scalar(db(), QStringLiteral("SELECT min(IdTabla) FROM ContaDiarioLineas WHERE IdDiario = %1").arg(id));
            const qlonglong mas = entre(1, 999);
            b.lineas[0].debe += mas;
            b.lineas.last().haber += mas;
            linea(id, b.lineas[0], primera);
            linea(id, b.lineas.last(),
                  scalar(db(), QStringLiteral("SELECT max(IdTabla) FROM ContaDiarioLineas WHERE IdDiario = %1").arg(id)));
        }
        borradores[id] = b;
        pendientes.push_back(id);
    }
    // Some drafts go, some stay; the rest post in any order.
    std::shuffle(pendientes.begin(), pendientes.end(), azar);
    std::map<std::pair<QString, QDate>, std::array<qlonglong, 2>> posteado; // (account, date) -> debits, credits
    std::map<std::tuple<QString, QString, int>, qlonglong> porCentro;         // (centre, account, month) -> balance
    for (std::size_t k = 0; k < pendientes.size(); ++k) {
        const int id = pendientes[k];
        if (k % 7 == 0) {
            run(QStringLiteral("Exec juvSetContaDiario @Opcion='06', @IdDiario=%1").arg(id));
            continue;
        }
        if (k % 5 == 0)
            continue;
        ASSERT_EQ(contabilizar(id), QString()) << id;
        for (const Linea& l : borradores[id].lineas) {
            auto& cifras = posteado[{QLatin1String(l.cuenta), borradores[id].fecha}];
            cifras[0] += l.debe;
            cifras[1] += l.haber;
            porCentro[{QLatin1String(l.centro), QLatin1String(l.cuenta), borradores[id].fecha.month()}] +=
                l.debe - l.haber;
        }
    }

    EXPECT_EQ(saldosDistintosDelRecuento(db().handle()), QStringList());

    // Any two dates: the trial balance and the ledger against the account above.
    for (int vez = 0; vez < 12; ++vez) {
        QDate inicial = fechaAlAzar(), final = fechaAlAzar();
        if (final < inicial)
            std::swap(inicial, final);
        std::map<QString, std::array<qlonglong, 3>> esperado;
        std::map<QString, int> lineas;
        for (const char* cuenta : kPosteo)
            esperado[QLatin1String(cuenta)] = {0, 0, 0};
        for (const auto& [clave, cifras] : posteado) {
            auto& e = esperado[clave.first];
            if (clave.second < inicial) {
                e[0] += cifras[0] - cifras[1];
            } else if (clave.second <= final) {
                e[1] += cifras[0];
                e[2] += cifras[1];
            }
        }
        EXPECT_EQ(balance(inicial, final), esperado) << isoDate(inicial).toStdString() << " " << isoDate(final).toStdString();
        const Result m = mayor(kCaja, inicial, final);
        qlonglong movimiento = 0;
        for (int i = 0; i < m.rows.size(); ++i) {
            EXPECT_DOUBLE_EQ(field(m, i, "SaldoInicial").toDouble(), esperado[QLatin1String(kCaja)][0] / 100.0);
            movimiento += std::llround((field(m, i, "Debe").toDouble() + field(m, i, "Haber").toDouble()) * 100);
        }
        EXPECT_EQ(movimiento, esperado[QLatin1String(kCaja)][1] - esperado[QLatin1String(kCaja)][2]);
    }

    // The annual report by cost centre, month by month.
    const Result a = run(
        QStringLiteral("Exec juvRepContaDiario @Opcion='01', @IdPeriodo=%1, @TiposCuentas='1', @DetRes='D'").arg(kPeriodo));
    static const char* const meses[] = {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio",
                                        "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre"};
    std::map<std::tuple<QString, QString, int>, qlonglong> leido;
    for (int i = 0; i < a.rows.size(); ++i)
        for (int mes = 1; mes <= 12; ++mes)
            if (const qlonglong v = std::llround(field(a, i, meses[mes - 1]).toDouble() * 100); v != 0)
                leido[{field(a, i, "CC").toString().toLower(), field(a, i, "IdCuenta").toString(), mes}] = v;
    std::map<std::tuple<QString, QString, int>, qlonglong> esperado;
    for (const auto& [clave, v] : porCentro)
        if (v != 0)
            esperado[{std::get<0>(clave).toLower(), std::get<1>(clave), std::get<2>(clave)}] += v;
    EXPECT_EQ(leido, esperado);
}

INSTANTIATE_TEST_SUITE_P(Semillas, SaldosAlAzar, ::testing::Values(1u, 20401u, 777u));

// ---- Kept balances stopped at the largest integer ---------------------------------------------

// A file written past the posting limits: cash and sales move 9e14 back and
// forth twice in one month, so that their kept debits and credits stop at the
// largest integer, and cash takes 123.45 of sales besides (and 7.00 from no
// cost centre to ADM). Every reader of the kept balances counts a capped row
// again from its lines: the figures that net the two sides move by exactly
// 123.45 (116.45 for cash without a cost centre); those that show a side alone
// pass the largest total shown and are refused as such.
enum class Tope {
    Mes, // the month's kept row is capped, each day's is not
    Dia, // the day's kept row is capped (and so its month's)
};

constexpr qlonglong kEnorme = 9'000'000'000'000'000'000LL; // ten-thousandths, one line
constexpr qlonglong kResto = 1'234'500;                      // 123.45
constexpr const char* kIngresos = "410101001";                // the demo's sales, an income account

struct Lector {
    const char* nombre;
    Tope tope;
    const char* sentencia;
    const char* cuenta;
    std::array<const char*, 3> columnas; // added up; the first row of the account (0 without one)
    qlonglong cambio;                     // cents
    const char* rehusa = nullptr;         // the refusal instead of a figure
    bool hoy = false; // the entries as of today (else in March 2040, the test period)
};

void PrintTo(const Lector& l, std::ostream* os) { *os << l.nombre; }

const char* const kDemasiado = "Una suma de importes pasa de 9,999,999,999,999.99, el máximo que el programa suma y "
                               "muestra exactamente al centavo.";

class SaldosEnElTope : public Saldos, public ::testing::WithParamInterface<Lector> {
protected:
    // One posted entry from one account to another, written past the procedures;
    // the debit may carry a cost centre (its key).
    void contabilizada(int id, const QDate& fecha, const char* debe, const char* haber, qlonglong monto,
                       const char* centro = nullptr)
    {
        exec(db(), QStringLiteral("INSERT INTO ContaDiario (IdDiario, IdTipoPartidaKey, Fecha, Detalle, IdUsuarioCrea,"
                                  " IdUsuarioCreaKey, FechaCrea) VALUES (%1, 'dia', '%2', 'Prueba', 'admin', 'admin',"
                                  " '%2 08:00:00');"
                                  "INSERT INTO ContaDiarioLineas (IdDiario, IdCuenta, IdCentroCostoKey, Debe, Haber)"
                                  " VALUES (%1, '%3', %6, %5, 0), (%1, '%4', NULL, 0, %5);"
                                  "UPDATE ContaDiario SET Estado = 'C', Numero = %1, IdUsuarioActualiza = 'admin',"
                                  " FechaActualiza = '%2 08:00:00' WHERE IdDiario = %1;")
                       .arg(id)
                       .arg(isoDate(fecha), QLatin1String(debe), QLatin1String(haber))
                       .arg(monto)
                       .arg(centro ? QStringLiteral("'%1'").arg(QLatin1String(centro)) : QStringLiteral("NULL")));
    }

    // The account's first row (lines without a cost centre where the answer
    // has them apart), in cents.
    qlonglong cifra(const Result& r)
    {
        const bool centros = r.columns.contains(QStringLiteral("CC"));
        for (int i = 0; i < r.rows.size(); ++i) {
            if (field(r, i, "IdCuenta").toString() != QLatin1String(GetParam().cuenta)
                || (centros && !field(r, i, "CC").toString().isEmpty()))
                continue;
            double v = 0;
            for (const char* columna : GetParam().columnas)
                if (columna)
                    v += field(r, i, QString::fromLatin1(columna)).toDouble();
            return std::llround(v * 100);
        }
        return 0;
    }

    static qlonglong kept(Database& db, const char* tabla, const char* clave)
    {
        return scalar(db, QStringLiteral("SELECT (Debe = 9223372036854775807) + (Haber = 9223372036854775807) FROM %1"
                                         " WHERE IdCuenta = '%2' AND %3")
                              .arg(QLatin1String(tabla), QLatin1String(kCaja), QLatin1String(clave)));
    }
};

TEST_P(SaldosEnElTope, TheReaderCountsTheCappedRowFromItsLines)
{
    const Lector& l = GetParam();
    const QString sentencia = QString::fromUtf8(l.sentencia);
    // A ledger line after the month, so the ledger has a row for its opening balance.
    contabilizada(900, QDate(2040, 4, 15), kCaja, kBanco, 50'000);
    const qlonglong antes = cifra(run(sentencia));

    const QDate hoy = QDate::currentDate();
    const QDate dia = !l.hoy ? QDate(2040, 3, 10)
                             : (l.tope == Tope::Dia ? hoy : QDate(hoy.year(), hoy.month(), 1).addMonths(-1));
    const QDate otro = l.tope == Tope::Dia ? dia : dia.addDays(1);
    contabilizada(901, dia, kCaja, kIngresos, kEnorme);
    contabilizada(902, dia, kIngresos, kCaja, kEnorme);
    contabilizada(903, otro, kCaja, kIngresos, kEnorme);
    contabilizada(904, otro, kIngresos, kCaja, kEnorme);
    contabilizada(905, otro, kCaja, kIngresos, kResto);
    contabilizada(906, otro, kCaja, kCaja, 70'000, "adm");
    // The file is as the triggers leave it: the rows the case means, capped.
    const QString mes = QStringLiteral("Mes = %1").arg(qlonglong(dia.year()) * 12 + dia.month() - 1);
    ASSERT_EQ(kept(db(), "ContaSaldosMes", mes.toLatin1().constData()), 2);
    ASSERT_EQ(kept(db(), "ContaSaldosMesCentro", (mes + QStringLiteral(" AND IdCentroCostoKey = ''")).toLatin1()
                                                     .constData()),
              2);
    const QString enDia = QStringLiteral("Fecha = '%1'").arg(isoDate(dia));
    ASSERT_EQ(kept(db(), "ContaSaldosDia", enDia.toLatin1().constData()), l.tope == Tope::Dia ? 2 : 0);

    if (l.rehusa) {
        EXPECT_EQ(refusal(db(), sentencia), QString::fromUtf8(l.rehusa));
    } else {
        EXPECT_EQ(cifra(run(sentencia)), antes + l.cambio);
    }
}

// Cash in the test chart (class A), its counterpart the demo's sales (class
// I). Month cases read March whole; day cases cut it after the 11th. The
// balances as of today take the entries early last month, or today (read from
// the month's row instead on a month's last day).
INSTANTIATE_TEST_SUITE_P(
    Lectores, SaldosEnElTope,
    ::testing::Values(
        Lector{"SaldosHoyMes", Tope::Mes, "Exec juvGetContaCuentas @Opcion='08'", kCaja, {"Saldo"}, 12345, nullptr,
               true},
        Lector{"SaldosHoyDia", Tope::Dia, "Exec juvGetContaCuentas @Opcion='08'", kCaja, {"Saldo"}, 12345, nullptr,
               true},
        Lector{"SaldosHoyResumenMes", Tope::Mes, "Exec juvGetContaCuentas @Opcion='08'", "910000000", {"Saldo"},
               12345, nullptr, true},
        Lector{"BalanceAperturaMes", Tope::Mes,
               "Exec juvRepContaBalanceComprobacion @fInicial='2040-04-01', @fFInal='2040-04-30',"
               " @IdCuentaInicial='', @IdCuentaFinal='', @PSaldos='N'",
               kCaja, {"Inicial"}, 12345},
        Lector{"BalanceAperturaDia", Tope::Dia,
               "Exec juvRepContaBalanceComprobacion @fInicial='2040-03-12', @fFInal='2040-04-30',"
               " @IdCuentaInicial='', @IdCuentaFinal='', @PSaldos='N'",
               kCaja, {"Inicial"}, 12345},
        Lector{"BalanceSaldoDia", Tope::Dia,
               "Exec juvRepContaBalanceComprobacion @fInicial='2040-03-12', @fFInal='2040-04-30',"
               " @IdCuentaInicial='', @IdCuentaFinal='', @PSaldos='N'",
               "910000000", {"Saldo"}, 12345},
        Lector{"BalanceAperturaDelPeriodoMes", Tope::Mes,
               "Exec juvRepContaBalanceComprobacion @fInicial='2040-04-01', @fFInal='2040-04-30',"
               " @IdCuentaInicial='', @IdCuentaFinal='', @PSaldos='S'",
               kIngresos, {"Inicial"}, -12345},
        Lector{"BalanceCargosMes", Tope::Mes,
               "Exec juvRepContaBalanceComprobacion @fInicial='2040-03-01', @fFInal='2040-03-31',"
               " @IdCuentaInicial='', @IdCuentaFinal='', @PSaldos='N'",
               kCaja, {"Cargos"}, 0, kDemasiado},
        Lector{"BalanceCargosDia", Tope::Dia,
               "Exec juvRepContaBalanceComprobacion @fInicial='2040-03-10', @fFInal='2040-03-20',"
               " @IdCuentaInicial='', @IdCuentaFinal='', @PSaldos='N'",
               kCaja, {"Cargos"}, 0, kDemasiado},
        Lector{"BalanceGeneralMes", Tope::Mes,
               "Exec juvRepContaFinancieros @Opcion='01', @fFinal='2040-03-31', @Nivel=9, @PSaldos='N'", kCaja,
               {"Total1", "Total3", "Total4"}, 12345},
        Lector{"BalanceGeneralDia", Tope::Dia,
               "Exec juvRepContaFinancieros @Opcion='01', @fFinal='2040-03-12', @Nivel=9, @PSaldos='N'", kCaja,
               {"Total1", "Total3", "Total4"}, 12345},
        Lector{"EstadoDeResultadosMes", Tope::Mes,
               "Exec juvRepContaFinancieros @Opcion='02', @fInicial='2040-03-01', @fFinal='2040-03-31', @Nivel=9",
               kIngresos, {"Total1", "Total3", "Total4"}, 12345},
        Lector{"EstadoDeResultadosDia", Tope::Dia,
               "Exec juvRepContaFinancieros @Opcion='02', @fInicial='2040-03-01', @fFinal='2040-03-12', @Nivel=9",
               kIngresos, {"Total1", "Total3", "Total4"}, 12345},
        Lector{"AnualConsolidadoMes", Tope::Mes,
               "Exec juvRepContaDiario @Opcion='01', @IdPeriodo=903, @TiposCuentas='1', @DetRes='C'", kCaja,
               {"Marzo", "Acumulado"}, 2 * 12345},
        Lector{"AnualConsolidadoDia", Tope::Dia,
               "Exec juvRepContaDiario @Opcion='01', @IdPeriodo=903, @TiposCuentas='1', @DetRes='C'", kCaja,
               {"Marzo", "Acumulado"}, 2 * 12345},
        Lector{"AnualPorCentroMes", Tope::Mes,
               "Exec juvRepContaDiario @Opcion='01', @IdPeriodo=903, @TiposCuentas='1', @DetRes='D'", kCaja,
               {"Marzo", "Acumulado"}, 2 * 11645},
        Lector{"AnualPorCentroCajaDia", Tope::Dia,
               "Exec juvRepContaDiario @Opcion='01', @IdPeriodo=903, @TiposCuentas='1', @DetRes='D'", kCaja,
               {"Marzo", "Acumulado"}, 2 * 11645},
        Lector{"AnualPorCentroDia", Tope::Dia,
               "Exec juvRepContaDiario @Opcion='01', @IdPeriodo=903, @TiposCuentas='4', @DetRes='D'", kIngresos,
               {"Marzo", "Acumulado"}, 2 * 12345},
        Lector{"MayorAperturaMes", Tope::Mes,
               "Exec juvGetContaMayor @Opcion='01', @Inicial='01/04/2040', @Final='30/04/2040',"
               " @IdCuenta='910101001', @PSaldos='N'",
               kCaja, {"SaldoInicial"}, 12345},
        Lector{"MayorAperturaDia", Tope::Dia,
               "Exec juvGetContaMayor @Opcion='01', @Inicial='12/03/2040', @Final='30/04/2040',"
               " @IdCuenta='910101001', @PSaldos='N'",
               kCaja, {"SaldoInicial"}, 12345},
        Lector{"MayorLibroResumenDia", Tope::Dia,
               "Exec juvGetContaMayor @Opcion='02', @Inicial='12/03/2040', @Final='30/04/2040',"
               " @IdCuenta='910101000', @PSaldos='N'",
               "910101000", {"SaldoInicial"}, 12345}),
    [](const ::testing::TestParamInfo<Lector>& info) { return std::string(info.param.nombre); });

// ---- An older file ------------------------------------------------------------------------------

QString tabla(Database& db, const char* sqlText)
{
    QStringList filas;
    sqlite3_stmt* s = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db.handle(), sqlText, -1, &s, nullptr), SQLITE_OK) << sqlText;
    while (sqlite3_step(s) == SQLITE_ROW) {
        QStringList campos;
        for (int i = 0; i < sqlite3_column_count(s); ++i)
            campos << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)));
        filas << campos.join(QLatin1Char('|'));
    }
    sqlite3_finalize(s);
    return filas.join(QLatin1Char('\n'));
}

TEST_F(Saldos, TheUpgradeBuildsTheBalancesOfAnOlderFileShowingItsProgress)
{
    ASSERT_NO_FATAL_FAILURE(ejemplo());
    const char* const dias = "SELECT * FROM ContaSaldosDia ORDER BY 1, 2";
    const char* const centros = "SELECT * FROM ContaSaldosMesCentro ORDER BY 1, 2, 3";
    const char* const fechas = "SELECT IdTabla, Fecha FROM ContaDiarioLineas ORDER BY 1";
    const QString antesDias = tabla(db(), dias), antesCentros = tabla(db(), centros), antesFechas = tabla(db(), fechas);
    ASSERT_FALSE(antesDias.isEmpty());
    db_.reset();
    ASSERT_NO_FATAL_FAILURE(testing_support::rollBackBeforeDayBalances(path()));

    std::vector<int> avance;
    Options options = fastOptions();
    options.migrationProgress = [&avance](int percent) { avance.push_back(percent); };
    db_ = Database::open(path(), options);
    ASSERT_FALSE(avance.empty());
    EXPECT_EQ(avance.back(), 100);
    EXPECT_EQ(std::count(avance.begin(), avance.end(), 100), 1) << "the end is told once, after every migration";
    EXPECT_TRUE(std::is_sorted(avance.begin(), avance.end()));
    EXPECT_GE(avance.size(), 2u) << "one step per month of posted entries, then the end";
    EXPECT_EQ(tabla(db(), dias), antesDias);
    EXPECT_EQ(tabla(db(), centros), antesCentros);
    EXPECT_EQ(tabla(db(), fechas), antesFechas);
    EXPECT_EQ(saldosDistintosDelRecuento(db().handle()), QStringList());
    // The guard on posted lines is back; the index by account and date is there.
    EXPECT_NE(execRaw(db(), "UPDATE ContaDiarioLineas SET Debe = Debe + 1 WHERE IdDiario = 201").code, SQLITE_OK);
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM sqlite_schema WHERE name = 'ContaDiarioLineasPorCuentaFecha'"), 1);
    // It covers what a ledger reads of a line.
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM pragma_index_info('ContaDiarioLineasPorCuentaFecha')"), 8);
    // And posting keeps them from there.
    ASSERT_EQ(contabilizar(204), QString());
    EXPECT_EQ(saldosDistintosDelRecuento(db().handle()), QStringList());

    // A file already up to date tells no progress.
    avance.clear();
    db_.reset();
    db_ = Database::open(path(), options);
    EXPECT_TRUE(avance.empty());
}

// ---- The command a user runs --------------------------------------------------------------------

struct Corrida {
    const char* nombre;
    const char* dano; // SQL run on the file first; nullptr for none
    bool existe;
    int estado;
    const char* dice;
};

class ComandoComprobar : public Saldos, public ::testing::WithParamInterface<Corrida> {};

TEST_P(ComandoComprobar, SaysWhetherTheKeptBalancesAgree)
{
    ASSERT_NO_FATAL_FAILURE(ejemplo());
    if (GetParam().dano)
        exec(db(), QString::fromUtf8(GetParam().dano));
    db_.reset();
    const QString archivo = GetParam().existe ? path() : path() + QStringLiteral(".falta");
    QProcess p;
    p.start(QStringLiteral(ORVANTA_COMPROBAR_SALDOS), {archivo});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), GetParam().estado);
    const QString salida = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    EXPECT_TRUE(salida.contains(QString::fromUtf8(GetParam().dice))) << salida.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ComandoComprobar,
    ::testing::Values(
        Corrida{"Coinciden", nullptr, true, 0, "Los saldos guardados coinciden con el recuento"},
        Corrida{"NoCoinciden", "DELETE FROM ContaSaldosDia WHERE IdCuenta = '910101001'", true, 1,
                "- Saldos por cuenta y día (cuenta, fecha, debe, haber): 2 filas no coinciden"},
        Corrida{"SinArchivo", nullptr, false, 2, "el archivo no existe"}),
    [](const ::testing::TestParamInfo<Corrida>& info) { return std::string(info.param.nombre); });

} // namespace
