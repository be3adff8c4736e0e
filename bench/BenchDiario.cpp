// Posting in a large company: one two-line entry posted through its statement
// in a company that already holds a million posted journal lines (the limit
// check must not depend on them), beside a full recount of those lines, which
// is what a posting must never do.
#include "EmpresaGrande.h"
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

constexpr qlonglong kLineas = 1'000'000;

std::unique_ptr<companydb::Database> gDb;
qlonglong gSiguiente = 0;

void fail(const char* what, sqlite3* db)
{
    std::fprintf(stderr, "%s: %s\n", what, db ? sqlite3_errmsg(db) : "");
    std::exit(1);
}

// A new two-line draft dated today (an open month of the demo), then only its
// posting is timed.
void BM_ContabilizarPartida(benchmark::State& state)
{
    const QString hoy = QDate::currentDate().toString(Qt::ISODate);
    try {
        for (auto _ : state) {
            state.PauseTiming();
            const qlonglong id = gSiguiente++;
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
    state.counters["posted_lines"] = double(bench::lineasContabilizadas(gDb->handle()));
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
    // Posting changes the company: a copy of the cached one.
    const std::optional<bench::EmpresaGrande> empresa = bench::empresaGrande(kLineas);
    if (!empresa)
        return 1;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empresa.orvanta"));
    if (!QFile::copy(empresa->path, path)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(empresa->path));
        return 1;
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    gSiguiente = empresa->siguienteId;
    try {
        gDb = companydb::Database::open(path, bench::fastOptions());
    } catch (const companydb::Error& e) {
        std::fprintf(stderr, "large company: %s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "Posted journal lines: %lld\n", bench::lineasContabilizadas(gDb->handle()));

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gDb.reset();
    return 0;
}
