// Migration 17: one account's ledger read from an index alone.
//
// The busiest account's year is a hundred thousand lines; fetching each line
// from the table by its row id cost more than reading them. The posted lines'
// index by account and date now carries everything the ledger and the
// account's balances read of a line, so the table is not visited for them.

#include "companydb/Migrations.h"
#include "companydb/Sqlite.h"

#include <algorithm>

namespace companydb::schema {

const char* const kMayor17 = "DROP INDEX ContaDiarioLineasPorCuentaFecha";

namespace {

const char* const kIndiceCubriente =
    "CREATE INDEX ContaDiarioLineasPorCuentaFecha ON ContaDiarioLineas"
    " (IdCuenta, Fecha, IdDiario, Debe, Haber, IdSucursalKey, IdCentroCostoKey, IdSeccionKey)"
    " WHERE Fecha IS NOT NULL";

// Virtual machine steps of building the index per dated line (reading the
// table, sorting, writing the index), measured; only paces the progress.
constexpr long long kPasosPorLinea = 18;
constexpr int kPasosPorAviso = 100'000;

struct Avance {
    const MigrationProgress* progress;
    long long total;
    long long hechos = 0;
    int ultimo = -1;
};

int avisar(void* datos)
{
    auto* a = static_cast<Avance*>(datos);
    a->hechos += kPasosPorAviso;
    // Never 100 before the index is whole: the estimate may fall short.
    const int percent = int(std::min<long long>(99, a->hechos * 100 / a->total));
    if (percent > a->ultimo) {
        a->ultimo = percent;
        (*a->progress)(percent);
    }
    return 0;
}

} // namespace

void mayor17(sqlite3* db, const MigrationProgress& progress)
{
    long long lineas = 0;
    {
        sql::Statement s = sql::Statement::prepare(
            db, QStringLiteral("SELECT count(*) FROM ContaDiarioLineas WHERE Fecha IS NOT NULL"));
        if (s.step())
            lineas = s.integer(0);
    }
    Avance avance{&progress, std::max(1LL, lineas * kPasosPorLinea)};
    if (progress)
        sqlite3_progress_handler(db, kPasosPorAviso, avisar, &avance);
    try {
        sql::exec(db, kIndiceCubriente);
    } catch (...) {
        sqlite3_progress_handler(db, 0, nullptr, nullptr);
        throw;
    }
    sqlite3_progress_handler(db, 0, nullptr, nullptr);
    // The dropped index took its statistics with it; a sample of the new one
    // keeps the planner choosing it on a large ledger.
    if (lineas > 0)
        sql::exec(db, "PRAGMA analysis_limit = 1000; ANALYZE ContaDiarioLineasPorCuentaFecha;");
    if (progress)
        progress(100);
}

} // namespace companydb::schema
