// Posting in a large company: one two-line entry posted through its statement
// in a company that already holds a million posted journal lines (the limit
// check must not depend on them), beside a full recount of those lines, which
// is what a posting must never do.
#include "BenchDemo.h"
#include "companydb/CompanyDb.h"
#include "companydb/Values.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kEntradas = 500'000; // two lines each
constexpr int kPrimera = 100'000;  // above the demo's entries and the series "PACON"

std::unique_ptr<companydb::Database> gDb;
int gSiguiente = kPrimera + kEntradas;

void fail(const char* what, sqlite3* db)
{
    std::fprintf(stderr, "%s: %s\n", what, db ? sqlite3_errmsg(db) : "");
    std::exit(1);
}

// Two years ago (no period needed: written straight to the file), one sale a
// line of cash and one of sales each, then posted all at once.
void addPostedLines(sqlite3* db)
{
    const QByteArray year = QByteArray::number(QDate::currentDate().year() - 2);
    const QByteArray sqlText =
        "BEGIN;"
        "WITH RECURSIVE n(i) AS (SELECT " + QByteArray::number(kPrimera) + " UNION ALL SELECT i + 1 FROM n WHERE i < "
        + QByteArray::number(kPrimera + kEntradas - 1) + ")"
        " INSERT INTO ContaDiario (IdDiario, IdTipoPartidaKey, Fecha, Detalle, IdUsuarioCrea, IdUsuarioCreaKey, FechaCrea)"
        " SELECT i, 'dia', date('" + year + "-01-01', '+' || (i % 365) || ' days'), 'Venta ' || i, 'admin', 'admin',"
        " '" + year + "-01-01 08:00:00' FROM n;"
        "INSERT INTO ContaDiarioLineas (IdDiario, IdCuenta, Debe, Haber)"
        " SELECT IdDiario, '110101001', 1234500 + IdDiario % 100 * 100, 0 FROM ContaDiario WHERE IdDiario >= "
        + QByteArray::number(kPrimera) + ";"
        "INSERT INTO ContaDiarioLineas (IdDiario, IdCuenta, Debe, Haber)"
        " SELECT IdDiario, '410101001', 0, 1234500 + IdDiario % 100 * 100 FROM ContaDiario WHERE IdDiario >= "
        + QByteArray::number(kPrimera) + ";"
        "UPDATE ContaDiario SET Estado = 'C', Numero = IdDiario - " + QByteArray::number(kPrimera - 1) + ","
        " IdUsuarioActualiza = 'admin', FechaActualiza = '" + year + "-12-31 08:00:00' WHERE IdDiario >= "
        + QByteArray::number(kPrimera) + ";"
        "COMMIT;";
    char* message = nullptr;
    if (sqlite3_exec(db, sqlText.constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::fprintf(stderr, "posted lines: %s\n", message ? message : "");
        std::exit(1);
    }
}

qlonglong postedLines(sqlite3* db)
{
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM ContaDiarioLineas l JOIN ContaDiario d ON d.IdDiario = l.IdDiario"
                               " WHERE d.Estado = 'C'", -1, &s, nullptr) != SQLITE_OK)
        fail("count", db);
    sqlite3_step(s);
    const qlonglong n = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return n;
}

// A new two-line draft dated today (an open month of the demo), then only its
// posting is timed.
void BM_ContabilizarPartida(benchmark::State& state)
{
    const QString hoy = QDate::currentDate().toString(Qt::ISODate);
    try {
        for (auto _ : state) {
            state.PauseTiming();
            const int id = gSiguiente++;
            gDb->execute(QStringLiteral("Exec juvSetContaDiario @Opcion='01', @IdDiario=%1, @Fecha='%2',"
                                        " @IdUsuario='admin', @Detalle='Venta', @IdTipoPartida='DIA'")
                             .arg(id)
                             .arg(hoy));
            gDb->execute(QStringLiteral("Exec juvSetContaDiario @Opcion='03', @IdDiario=%1, @IdCuenta='110101001',"
                                        " @Debe=150.25, @Haber=0")
                             .arg(id));
            gDb->execute(QStringLiteral("Exec juvSetContaDiario @Opcion='03', @IdDiario=%1, @IdCuenta='410101001',"
                                        " @IdSucursal='CEN', @Debe=0, @Haber=150.25")
                             .arg(id));
            state.ResumeTiming();
            const companydb::Result r =
                gDb->execute(QStringLiteral("Exec juvSetContaDiario @Opcion='07', @IdDiario=%1, @IdUsuario='admin'")
                                 .arg(id));
            const QString error = r.rows.value(0).value(0).toString();
            if (!error.isEmpty()) {
                state.SkipWithError(error.toStdString().c_str());
                break;
            }
        }
    } catch (const companydb::Error& e) {
        state.SkipWithError(e.what());
    }
    state.counters["posted_lines"] = double(postedLines(gDb->handle()));
}
BENCHMARK(BM_ContabilizarPartida)->Unit(benchmark::kMillisecond);

// Every posted line summed: the work a posting no longer does.
void BM_RecuentoCompleto(benchmark::State& state)
{
    sqlite3* db = gDb->handle();
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT " AMOUNT_SUM_PARTS("l.Debe") ", " AMOUNT_SUM_PARTS("l.Haber")
                               " FROM ContaDiarioLineas l JOIN ContaDiario d ON d.IdDiario = l.IdDiario"
                               " WHERE d.Estado = 'C'", -1, &s, nullptr) != SQLITE_OK)
        fail("prepare recount", db);
    for (auto _ : state) {
        sqlite3_reset(s);
        if (sqlite3_step(s) != SQLITE_ROW)
            fail("recount", db);
        benchmark::DoNotOptimize(companydb::amountFromSumParts(sqlite3_column_int64(s, 0), sqlite3_column_int64(s, 1)));
    }
    sqlite3_finalize(s);
}
BENCHMARK(BM_RecuentoCompleto)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    const std::optional<QString> path = bench::demoCompany(dir, "empresa.sqlite");
    if (!path)
        return 1;
    try {
        gDb = companydb::Database::open(*path, bench::fastOptions());
    } catch (const companydb::Error& e) {
        std::fprintf(stderr, "demo company: %s\n", e.what());
        return 1;
    }
    addPostedLines(gDb->handle());
    std::fprintf(stderr, "Posted journal lines: %lld\n", postedLines(gDb->handle()));

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gDb.reset();
    return 0;
}
