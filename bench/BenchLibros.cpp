// The books of the ledger on a company of a million posted lines over five
// years (EmpresaGrande.h): each statement as its form sends it, through a
// Connection with every field of every row read, and the trial balance's
// report run through the report frame (pages built, preview shown); beside
// each, the best plain SQLite query for the same answer on the same file.
// Before timing, each pair's answers are compared (rows, order, amounts to
// the cent); a difference ends the program.
#include "BenchSesion.h"
#include "EmpresaGrande.h"
#include "Gemelos.h"

#include "platform/db/Connection.h"
#include "platform/reportkit/Report.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "reports/arBalanceComprobacion.h"
#include "reports/frmRep_BalanceComprobacion.h"
#include "reports/frmRep_Diario.h"

#include <QApplication>
#include <QHash>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

constexpr qlonglong kLineas = 1'000'000;

bench::EmpresaGrande gEmpresa;
QString gConexion;
sqlite3* gPlano = nullptr;

// ---- The answers and their prints --------------------------------------------------

// What two answers must share: rows, the order of a key column, and each
// amount column's sum to the cent.
struct Huella {
    qlonglong filas = 0;
    std::size_t claves = 0;
    std::vector<qlonglong> centavos;
    bool operator==(const Huella&) const = default;
};

struct Caso {
    const char* nombre;
    QString sentencia;                // ours, as the form sends it
    QString clave;                    // our key column
    QStringList montos;               // our amount columns
    QByteArray plano;                 // the plain query: key first, then the amounts, then the rest
    std::function<void(sqlite3_stmt*)> enlazar;
};

std::vector<Caso> gCasos;

// As the forms read an answer: every field of every row; the print only
// when asked for, outside the timed loops.
Huella nuestra(const Caso& caso, platform::db::Recordset& rs, bool conHuella)
{
    Huella h;
    h.centavos.assign(std::size_t(caso.montos.size()), 0);
    for (; !rs.eof(); rs.moveNext()) {
        ++h.filas;
        for (int i = 0; i < rs.fieldCount(); ++i)
            benchmark::DoNotOptimize(rs.field(i));
        if (!conHuella)
            continue;
        h.claves = h.claves * 31 + qHash(rs.field(caso.clave).toString());
        for (qsizetype k = 0; k < caso.montos.size(); ++k)
            h.centavos[std::size_t(k)] += std::llround(rs.field(caso.montos[k]).toDouble() * 100);
    }
    return h;
}

Huella ejecutarNuestra(const Caso& caso, bool conHuella = false)
{
    platform::db::Connection connection;
    connection.open(gConexion);
    platform::db::Recordset rs = connection.execute(caso.sentencia);
    Huella h = nuestra(caso, rs, conHuella);
    connection.close();
    return h;
}

// Amounts come in ten-thousandths, cents only.
Huella ejecutarPlana(const Caso& caso, sqlite3_stmt* s, bool conHuella = false)
{
    Huella h;
    h.centavos.assign(std::size_t(caso.montos.size()), 0);
    caso.enlazar(s);
    const int columnas = sqlite3_column_count(s);
    while (sqlite3_step(s) == SQLITE_ROW) {
        ++h.filas;
        for (int i = 0; i < columnas; ++i)
            if (sqlite3_column_type(s, i) == SQLITE_TEXT)
                benchmark::DoNotOptimize(sqlite3_column_text(s, i));
            else
                benchmark::DoNotOptimize(sqlite3_column_int64(s, i));
        if (!conHuella)
            continue;
        h.claves = h.claves * 31
            + qHash(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))));
        for (std::size_t k = 0; k < h.centavos.size(); ++k)
            h.centavos[k] += sqlite3_column_int64(s, int(k) + 1) / 100;
    }
    sqlite3_reset(s);
    return h;
}

sqlite3_stmt* preparar(const Caso& caso)
{
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(gPlano, caso.plano.constData(), -1, &s, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s (plain): %s\n", caso.nombre, sqlite3_errmsg(gPlano));
        std::exit(1);
    }
    return s;
}

// ---- The cases -----------------------------------------------------------------------

// A whole year of one account as the ledger's form sends it, and plainly.
Caso mayor(const char* nombre, const char* cuenta, int ano)
{
    const QString y = QString::number(ano);
    return {nombre,
            QStringLiteral("Exec juvGetContaMayor @Opcion='01', @Inicial='01/01/%1', @Final='31/12/%1', "
                           "@IdCuenta='%2', @PSaldos='N'")
                .arg(y, QLatin1String(cuenta)),
            QStringLiteral("IdDiario"),
            {QStringLiteral("SaldoInicial"), QStringLiteral("Debe"), QStringLiteral("Haber")},
            "SELECT d.IdDiario, (SELECT IFNULL(SUM(Debe - Haber), 0) FROM ContaSaldosMes WHERE IdCuenta = ?1"
            " AND Mes < ?4) AS SaldoInicial, l.Debe, -l.Haber, l.IdCuenta, c.Cuenta, d.Numero, t.TipoPartida, d.Fecha,"
            BENCH_DIMENSIONES_PLANAS ", d.Detalle FROM ContaDiarioLineas l JOIN ContaDiario d ON d.IdDiario = l.IdDiario"
            " JOIN ContaCuentas c ON c.IdCuenta = l.IdCuenta"
            " LEFT JOIN ContaTiposPartidas t ON t.IdTipoPartidaKey = d.IdTipoPartidaKey" BENCH_UNIONES_PLANAS
            " WHERE l.IdCuenta = ?1 AND d.Estado = 'C' AND d.Fecha BETWEEN ?2 AND ?3"
            " ORDER BY d.Fecha, d.Numero, d.IdDiario, l.IdTabla",
            [cuenta, y, ano](sqlite3_stmt* s) {
                sqlite3_bind_text(s, 1, cuenta, -1, SQLITE_STATIC);
                bench::bindText(s, 2, y + QStringLiteral("-01-01"));
                bench::bindText(s, 3, y + QStringLiteral("-12-31"));
                sqlite3_bind_int64(s, 4, qlonglong(ano) * 12);
            }};
}

void armarCasos(const QString& balance)
{
    const int ano = gEmpresa.primerAno + 1;
    const QDate hoy = QDate::currentDate();
    gCasos.push_back(
        {"Balance", balance, QStringLiteral("IdCuenta"),
         {QStringLiteral("Inicial"), QStringLiteral("Cargos"), QStringLiteral("Abonos"), QStringLiteral("Saldo")},
         bench::porCuenta("SELECT IdCuenta, SUM(CASE WHEN Mes < ?1 THEN Debe - Haber ELSE 0 END) AS a,"
                   " SUM(CASE WHEN Mes < ?1 THEN 0 ELSE Debe END) AS d,"
                   " SUM(CASE WHEN Mes < ?1 THEN 0 ELSE Haber END) AS h"
                   " FROM ContaSaldosMes WHERE Mes <= ?2 GROUP BY IdCuenta",
                   "IFNULL(SUM(f.a), 0), IFNULL(SUM(f.d), 0), IFNULL(SUM(f.h), 0),"
                   " IFNULL(SUM(f.a + f.d - f.h), 0)",
                   ""),
         [ano](sqlite3_stmt* s) {
             sqlite3_bind_int64(s, 1, qlonglong(ano) * 12);
             sqlite3_bind_int64(s, 2, qlonglong(ano) * 12 + 11);
         }});
    gCasos.push_back(mayor("MayorConcurrida", bench::kCuentaConcurrida, ano));
    gCasos.push_back(mayor("MayorTranquila", bench::kCuentaTranquila, ano));
    // June of that year, entries of type DIA, as the journal book sends it.
    gCasos.push_back(
        {"Diario", QStringLiteral("Exec juvGetContaDiario @Opcion='04', @Inicial='%1-06-01', @Final='%1-06-30', "
                                  "@IdTipoPartida='DIA'")
                       .arg(ano),
         QStringLiteral("IdDiario"),
         {QStringLiteral("Debe"), QStringLiteral("Haber")},
         "SELECT d.IdDiario, l.Debe, l.Haber, d.Numero, d.Fecha, d.IdUsuarioCrea, d.FechaCrea, d.IdUsuarioActualiza,"
         " d.FechaActualiza, t.TipoPartida, l.IdCuenta, c.Cuenta," BENCH_DIMENSIONES_PLANAS ", d.Detalle"
         " FROM ContaDiario d JOIN ContaDiarioLineas l ON l.IdDiario = d.IdDiario"
         " JOIN ContaCuentas c ON c.IdCuenta = l.IdCuenta"
         " JOIN ContaTiposPartidas t ON t.IdTipoPartidaKey = d.IdTipoPartidaKey" BENCH_UNIONES_PLANAS
         " WHERE d.Estado = 'C' AND d.Fecha BETWEEN ?1 AND ?2 AND d.IdTipoPartidaKey = 'dia'"
         " ORDER BY d.Fecha, d.IdTipoPartidaKey, d.Numero, d.IdDiario, l.IdTabla",
         [ano](sqlite3_stmt* s) {
             bench::bindText(s, 1, QStringLiteral("%1-06-01").arg(ano));
             bench::bindText(s, 2, QStringLiteral("%1-06-30").arg(ano));
         }});
    gCasos.push_back(
        {"Saldos", QStringLiteral("Exec juvGetContaCuentas @Opcion='08'"), QStringLiteral("IdCuenta"),
         {QStringLiteral("Saldo")},
         bench::porCuenta("SELECT IdCuenta, SUM(Debe - Haber) AS s FROM (SELECT IdCuenta, Debe, Haber FROM ContaSaldosMes"
                   " WHERE Mes < ?1 UNION ALL SELECT l.IdCuenta, l.Debe, l.Haber FROM ContaDiario d"
                   " JOIN ContaDiarioLineas l ON l.IdDiario = d.IdDiario"
                   " WHERE d.Estado = 'C' AND d.Fecha >= ?2 AND d.Fecha <= ?3) GROUP BY IdCuenta",
                   "IFNULL(SUM(f.s), 0)", ""),
         [hoy](sqlite3_stmt* s) {
             sqlite3_bind_int64(s, 1, qlonglong(hoy.year()) * 12 + hoy.month() - 1);
             bench::bindText(s, 2, QDate(hoy.year(), hoy.month(), 1).toString(Qt::ISODate));
             bench::bindText(s, 3, hoy.toString(Qt::ISODate));
         }});
}

const Caso& caso(const char* nombre)
{
    for (const Caso& c : gCasos)
        if (qstrcmp(c.nombre, nombre) == 0)
            return c;
    std::fprintf(stderr, "no case %s\n", nombre);
    std::exit(1);
}

// ---- The benchmarks -----------------------------------------------------------------

void nuestraSentencia(benchmark::State& state, const char* nombre)
{
    const Caso& c = caso(nombre);
    Huella h;
    for (auto _ : state)
        h = ejecutarNuestra(c);
    state.counters["rows"] = double(h.filas);
}

void planaSentencia(benchmark::State& state, const char* nombre)
{
    const Caso& c = caso(nombre);
    sqlite3_stmt* s = preparar(c);
    Huella h;
    for (auto _ : state)
        h = ejecutarPlana(c, s);
    sqlite3_finalize(s);
    state.counters["rows"] = double(h.filas);
}

BENCHMARK_CAPTURE(nuestraSentencia, Balance_Anual, "Balance")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(planaSentencia, Balance_Anual, "Balance")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(nuestraSentencia, Mayor_Concurrida_Anual, "MayorConcurrida")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(planaSentencia, Mayor_Concurrida_Anual, "MayorConcurrida")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(nuestraSentencia, Mayor_Tranquila_Anual, "MayorTranquila")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(planaSentencia, Mayor_Tranquila_Anual, "MayorTranquila")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(nuestraSentencia, Diario_Mes_Tipo, "Diario")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(planaSentencia, Diario_Mes_Tipo, "Diario")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(nuestraSentencia, Saldos_08, "Saldos")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(planaSentencia, Saldos_08, "Saldos")->Unit(benchmark::kMillisecond);

// The trial balance's "Imprimir": statement, pages built through the report
// frame, preview shown. Its plain twin is planaSentencia/Balance_Anual.
void BM_BalanceReporte(benchmark::State& state)
{
    frmRep_BalanceComprobacion& form = platform::ui::form<frmRep_BalanceComprobacion>();
    for (auto _ : state) {
        form.cImprimir_Click();
        QCoreApplication::processEvents();
    }
    state.counters["pages"] = double(platform::reportkit::shared<arBalanceComprobacion>().pages().pageCount());
}
BENCHMARK(BM_BalanceReporte)->Unit(benchmark::kMillisecond);

// The journal book's "Imprimir" for June, entries of type DIA: statement,
// pages built through the report frame, preview shown. Each preview is a new
// layout, unloaded after its run. Its plain twin is planaSentencia/Diario_Mes_Tipo.
void BM_DiarioReporte(benchmark::State& state)
{
    frmRep_Diario& form = platform::ui::form<frmRep_Diario>();
    double paginas = 0;
    for (auto _ : state) {
        form.cImprimir_Click();
        QCoreApplication::processEvents();
        state.PauseTiming();
        const QList<platform::reportkit::Report*> hechos = platform::reportkit::loadedReports();
        paginas = hechos.isEmpty() ? 0 : double(hechos.last()->pages().pageCount());
        platform::reportkit::unloadAll();
        state.ResumeTiming();
    }
    state.counters["pages"] = paginas;
}
BENCHMARK(BM_DiarioReporte)->Unit(benchmark::kMillisecond);

// ---- The company and the checks ---------------------------------------------------------

// Each pair answers alike, or the figures mean nothing.
bool mismasRespuestas()
{
    bool iguales = true;
    for (const Caso& c : gCasos) {
        sqlite3_stmt* s = preparar(c);
        const Huella plana = ejecutarPlana(c, s, true);
        sqlite3_finalize(s);
        Huella propia;
        try {
            propia = ejecutarNuestra(c, true);
        } catch (const platform::db::DbError& e) {
            std::fprintf(stderr, "%s: %s\n", c.nombre, qPrintable(e.message()));
            return false;
        }
        std::fprintf(stderr, "%-16s %7lld rows%s\n", c.nombre, propia.filas,
                     propia == plana ? "" : "  DIFFERENT FROM THE PLAIN QUERY");
        iguales = iguales && propia == plana && propia.filas > 0;
    }
    return iguales;
}

} // namespace

int main(int argc, char** argv)
{
    bench::sinPantalla();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const std::optional<bench::EmpresaGrande> empresa = bench::empresaGrande(kLineas);
    if (!empresa)
        return 1;
    gEmpresa = *empresa;
    if (sqlite3_open_v2(gEmpresa.path.toUtf8().constData(), &gPlano, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "open: %s\n", sqlite3_errmsg(gPlano));
        return 1;
    }
    std::fprintf(stderr, "Posted journal lines: %lld\n", bench::lineasContabilizadas(gPlano));

    gConexion = bench::sesionDemo(gEmpresa.path);
    platform::ui::ScriptedDialogs dialogs; // a failure shows in its record, not on screen

    // The trial balance form as a user leaves it: the whole chart, a year.
    frmRep_BalanceComprobacion& form = platform::ui::form<frmRep_BalanceComprobacion>();
    form.Show();
    form.Inicial->setDate(QDate(gEmpresa.primerAno + 1, 1, 1));
    form.Final->setDate(QDate(gEmpresa.primerAno + 1, 12, 31));
    armarCasos(form.Sentencia());

    // The journal book form as a user leaves it: June of that year, type DIA.
    frmRep_Diario& diario = platform::ui::form<frmRep_Diario>();
    diario.Show();
    diario.Inicial->setDate(QDate(gEmpresa.primerAno + 1, 6, 1));
    diario.Final->setDate(QDate(gEmpresa.primerAno + 1, 6, 30));
    for (int r = 0; r < diario.IdTipoPartida->rowCount(); ++r)
        if (diario.IdTipoPartida->text(r, 1) == QLatin1String("DIA"))
            diario.IdTipoPartida->setRow(r);
    if (diario.Sentencia() != caso("Diario").sentencia) {
        std::fprintf(stderr, "journal book form sends %s\n", qPrintable(diario.Sentencia()));
        return 1;
    }
    if (!mismasRespuestas())
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    platform::reportkit::unloadAll();
    diario.Unload();
    form.Unload();
    sqlite3_close(gPlano);
    for (const platform::ui::Shown& s : dialogs.messages())
        std::fprintf(stderr, "message: %s\n", qPrintable(s.text));
    return dialogs.messages().empty() ? 0 : 1;
}
