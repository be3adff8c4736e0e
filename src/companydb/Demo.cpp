/*
 * Builds the demo company. createDemoCompany creates a new file under a temporary name, runs every
 * area's step in kSteps order inside one write transaction through a DemoContext, then renames the
 * file into place.
 */
#include "companydb/Demo.h"

#include "companydb/CompanyDb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace companydb {

namespace demo {

// Each call prepares its text anew; the values bind from ?1 in the order given.
void DemoContext::run(const char* sqlText, std::initializer_list<QVariant> values)
{
    sql::Statement statement = sql::Statement::prepare(db_, QString::fromUtf8(sqlText));
    int index = 1;
    for (const QVariant& value : values)
        statement.bind(index++, value);
    statement.run();
}

namespace {

// The areas' demo data, in order: later areas append their step.
const DemoStep kSteps[] = {
    shell,
    cuentas,
    catalogos,
    diario,
    inventario,
    comercial,
    cxpVentas,
    existencias,
    registros,
    sap,
};

void removeFiles(const QString& path)
{
    // Removes the database with its WAL, shared-memory and rollback-journal files; missing ones
    // are simply skipped.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

} // namespace

} // namespace demo

void createDemoCompany(const QString& path, const Options& options)
{
    if (path.isEmpty())
        throw Error(QStringLiteral("No se indicó el archivo de la empresa de demostración."));
    if (QFileInfo::exists(path))
        throw Error(QStringLiteral("El archivo '%1' ya existe; no se creó la empresa de demostración.").arg(path));
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Built under a temporary name and renamed at the end: a failure leaves no half-made company.
    const QString building = path + QStringLiteral(".creando");
    // Leftovers of an earlier failed build are cleared first, since Database::create refuses an
    // existing file.
    demo::removeFiles(building);
    try {
        {
            // The handle lives in an inner block, so the file is closed before the rename.
            const std::unique_ptr<Database> database = Database::create(building, options);
            PasswordHasher passwords(options);
            demo::DemoContext context(database->handle(), passwords);
            sql::exec(database->handle(), "BEGIN IMMEDIATE");
            try {
                for (const demo::DemoStep step : demo::kSteps)
                    step(context);
                sql::exec(database->handle(), "COMMIT");
                // The checkpoint copies the WAL into the main file and empties it, so the renamed
                // file holds the whole company.
                sql::exec(database->handle(), "PRAGMA wal_checkpoint(TRUNCATE)");
            } catch (...) {
                sqlite3_exec(database->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
                throw;
            }
        }
        // The rename fails if something already took the path, and the built file is then removed.
        if (!QFile::rename(building, path))
            throw Error(QStringLiteral("No se pudo escribir el archivo '%1'.").arg(path));
    } catch (...) {
        demo::removeFiles(building);
        throw;
    }
}

} // namespace companydb
