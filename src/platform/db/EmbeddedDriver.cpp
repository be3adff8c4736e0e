#include "Driver.h"
#include "Error.h"
#include "MigrationProgress.h"

#include "companydb/CompanyDb.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>

#include <sqlite3.h>

#include <atomic>
#include <mutex>

namespace platform::db {

namespace {

QString missingFile(const QString& path)
{
    return QStringLiteral("No se encuentra el archivo de la empresa \"%1\".").arg(path);
}

struct Hook {
    std::mutex mutex;
    MigrationProgress progress;
};

Hook& hook()
{
    static Hook h;
    return h;
}

// A window may only be shown from the interface thread.
MigrationProgress progressHere()
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return {};
    Hook& h = hook();
    const std::lock_guard lock(h.mutex);
    return h.progress;
}

class EmbeddedDriver final : public Driver {
public:
    EmbeddedDriver(std::unique_ptr<companydb::Database> db, QString path) : db_(std::move(db)), path_(std::move(path))
    {
        // Checked every few hundred steps of the engine, so a stop asked between
        // two statements of one procedure still ends the next one.
        sqlite3_progress_handler(db_->handle(), 500, &EmbeddedDriver::stopAsked, &stop_);
    }

    Answer execute(const QString& statement) override { return run(statement, nullptr); }

    Answer executeInParts(const QString& statement, RowStream& stream) override { return run(statement, &stream); }

    bool reusable() const override { return !moved_ && !stop_.load(); }

    void interrupt() override { stop_.store(true); }

    bool resume() override
    {
        stop_.store(false);
        return !moved_;
    }

private:
    Answer run(const QString& statement, RowStream* stream)
    {
        // The handle is kept for the whole run: once the file at the path is
        // deleted, moved or replaced, saves would go to a file nobody sees.
        if (moved_ || db_->hasMoved()) {
            moved_ = true;
            throw DbError(missingFile(path_));
        }
        if (stop_.load())
            throw DbError(QStringLiteral("La consulta fue cancelada."));
        try {
            companydb::Result result = db_->execute(statement, stream);
            return Answer{std::move(result.columns), std::move(result.rows)};
        } catch (const companydb::Error& e) {
            throw DbError(e.message());
        }
    }

    static int stopAsked(void* flag) { return static_cast<std::atomic<bool>*>(flag)->load() ? 1 : 0; }

    std::unique_ptr<companydb::Database> db_;
    QString path_;
    bool moved_ = false;
    std::atomic<bool> stop_{false};
};

} // namespace

std::shared_ptr<Driver> openEmbeddedDriver(const QString& path)
{
    // Opening would create an empty company in place of a mistyped path.
    if (!QFileInfo(path).isFile())
        throw DbError(missingFile(path));
    const MigrationProgress progress = progressHere();
    companydb::Options options;
    bool reported = false;
    if (progress.advanced)
        options.migrationProgress = [&](int percent) {
            reported = true;
            progress.advanced(percent);
        };
    // Told also when the opening fails half-way, so that its window goes.
    const auto end = qScopeGuard([&] {
        if (reported && progress.ended)
            progress.ended();
    });
    try {
        return std::make_shared<EmbeddedDriver>(companydb::Database::open(path, options), path);
    } catch (const companydb::Error& e) {
        throw DbError(e.message());
    }
}

void setMigrationProgress(MigrationProgress progress)
{
    Hook& h = hook();
    const std::lock_guard lock(h.mutex);
    h.progress = std::move(progress);
}

void createDemoCompanyFile(const QString& path)
{
    try {
        companydb::createDemoCompany(path);
    } catch (const companydb::Error& e) {
        throw DbError(e.message());
    }
}

} // namespace platform::db
