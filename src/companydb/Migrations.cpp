/*
 * Keeps the ordered list of schema migrations and applies the ones a file lacks. migrate reads
 * user_version as the file's schema number and refuses files of another program or of a newer
 * schema. It then runs each missing migration up to `last` in a write transaction of its own: the
 * script, the optional after step, the optional long build, then the new user_version. The long
 * builds share one progress from 0 to 100.
 */
#include "companydb/Migrations.h"

#include "companydb/CompanyDb.h"
#include "companydb/Sqlite.h"

#include <algorithm>

namespace companydb {

const std::vector<Migration>& migrations()
{
    // Each entry holds number, area, script, and optionally an after step and a long build with
    // progress; entry 16, for example, has no after step but a build.
    static const std::vector<Migration> list = {
        // Append new migrations at the end; never edit or reorder a released one.
        {1, "shell", schema::kShell1},
        {2, "cuentas", schema::kCuentas2},
        {3, "catalogos", schema::kCatalogos3},
        {4, "diario", schema::kDiario4},
        {5, "diario", schema::kDiario5},
        {6, "diario", schema::kDiario6},
        {7, "diario", schema::kDiario7, schema::diario7},
        {8, "inventario", schema::kInventario},
        {9, "comercial", schema::kComercial},
        {10, "diario", schema::kDiario10, schema::diario10},
        {11, "financieros", schema::kFinancieros11},
        {12, "cxpventas", schema::kCxPVentas},
        {13, "existencias", schema::kExistencias},
        {14, "registros", schema::kRegistros14},
        {15, "sap", schema::kSap15},
        {16, "saldos", schema::kSaldos16, nullptr, schema::saldos16},
        {17, "mayor", schema::kMayor17, nullptr, schema::mayor17},
        {18, "existencias", schema::kExistencias18},
    };
    return list;
}

namespace {

int pragmaInt(sqlite3* db, const char* pragma)
{
    sql::Statement statement = sql::Statement::prepare(db, QString::fromLatin1(pragma));
    return statement.step() ? int(statement.integer(0)) : 0;
}

} // namespace

void migrate(sqlite3* db) { migrate(db, int(migrations().size())); }

void migrate(sqlite3* db, int last) { migrate(db, last, {}); }

void migrate(sqlite3* db, int last, const MigrationProgress& progress)
{
    const auto& list = migrations();
    // A larger last stops at the list's end: 40 becomes 18.
    last = std::clamp(last, 0, int(list.size()));
    // The numbers must run 1, 2, 3... in order, since user_version is compared with both count and
    // number.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].number != int(i) + 1)
            throw Error(QStringLiteral("Error interno: migraciones mal numeradas."));

    const int current = pragmaInt(db, "PRAGMA user_version");
    // A file at version 0 has no application id yet; migration 1 writes it.
    if (current > 0 && pragmaInt(db, "PRAGMA application_id") != kApplicationId)
        throw Error(QStringLiteral("El archivo no es una base de datos de empresa de Orvanta."));
    if (current > int(list.size()))
        throw Error(QStringLiteral("El archivo de la empresa es de una versión más reciente del programa "
                                   "(esquema %1, este programa conoce hasta el %2).")
                        .arg(current)
                        .arg(list.size()));
    if (current >= last)
        return;

    // The long migrations of this opening share one progress from 0 to 100,
    // each its part in turn; 100 comes once, at the end.
    int largas = 0;
    for (const Migration& migration : list)
        if (migration.build && migration.number > current && migration.number <= last)
            ++largas;
    int larga = 0, mostrado = -1;
    const auto avanzar = [&](int percent) {
        // Example: with two long builds, the second (larga 1) at 50% shows (100 + 50) / 2 = 75.
        const int total = (larga * 100 + std::clamp(percent, 0, 100)) / std::max(largas, 1);
        // Only rising values are shown, and 100 only from the last long build.
        if (total > mostrado && (total < 100 || larga == largas - 1)) {
            mostrado = total;
            progress(total);
        }
    };
    // Builds get an empty callback when the opener asked for no progress.
    const MigrationProgress parte = progress ? MigrationProgress(avanzar) : MigrationProgress();

    for (const Migration& migration : list) {
        if (migration.number <= current || migration.number > last)
            continue;
        // Each migration commits alone; a failure rolls back just that one, and the earlier ones
        // stay applied.
        sql::exec(db, "BEGIN IMMEDIATE");
        try {
            // Another handle may have applied it while this one waited for the lock.
            const int now = pragmaInt(db, "PRAGMA user_version");
            if (now < migration.number) {
                // Version 0 with tables already present means another program's database.
                if (now == 0 && pragmaInt(db, "SELECT count(*) FROM sqlite_schema") > 0)
                    throw Error(QStringLiteral("El archivo no es una base de datos de empresa de Orvanta."));
                if (migration.number == 1)
                    sql::exec(db, QStringLiteral("PRAGMA application_id = %1").arg(kApplicationId).toUtf8().constData());
                sql::exec(db, migration.script);
                if (migration.after)
                    migration.after(db);
                if (migration.build)
                    migration.build(db, parte);
                // The new number is set inside the transaction, so it commits together with the
                // schema change.
                sql::exec(db, QStringLiteral("PRAGMA user_version = %1").arg(migration.number).toUtf8().constData());
            }
            sql::exec(db, "COMMIT");
        } catch (...) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
        // larga advances even for a build another handle already applied, keeping later parts in
        // place.
        if (migration.build)
            ++larga;
    }
    // One applied meanwhile by another handle told nothing: the opener still
    // learns that the work is over.
    if (progress && mostrado >= 0 && mostrado < 100)
        progress(100);
}

} // namespace companydb
