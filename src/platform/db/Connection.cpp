#include "Connection.h"

#include "Background.h"
#include "ConnectionString.h"
#include "Statements.h"

#include <QCoreApplication>

#include <map>
#include <mutex>

namespace platform::db {

namespace {

std::shared_ptr<Driver> defaultFactory(const QString& connectionString, int timeoutSeconds)
{
    const ConnectionInfo info = parseConnectionString(connectionString);
    if (isDatabaseFile(info.dataSource))
        return openEmbeddedDriver(info.dataSource);
    return openOdbcDriver(odbcConnectionString(info), timeoutSeconds);
}

struct Cache {
    std::mutex mutex;
    DriverFactory factory;
    std::map<QString, std::shared_ptr<Driver>> handles;
    // Counts the times the handles were dropped or the factory replaced.
    unsigned long long generation = 0;
};

Cache& cache()
{
    static Cache c;
    return c;
}

std::shared_ptr<Driver> cachedDriver(const QString& connectionString, int timeoutSeconds)
{
    Cache& c = cache();
    DriverFactory factory;
    unsigned long long generation = 0;
    {
        const std::lock_guard lock(c.mutex);
        const auto found = c.handles.find(connectionString);
        if (found != c.handles.end())
            return found->second;
        factory = c.factory;
        generation = c.generation;
    }
    // Opened without the lock: bringing an older company file up to date may
    // take long, its window runs the event loop meanwhile, and neither another
    // thread nor a statement sent from that loop may wait on the cache.
    auto driver = factory ? factory(connectionString, timeoutSeconds) : defaultFactory(connectionString, timeoutSeconds);
    if (!driver)
        throw DbError(QStringLiteral("No se pudo abrir la conexión."));
    std::shared_ptr<Driver> dropped; // released after the lock
    const std::lock_guard lock(c.mutex);
    // The handles were dropped or the factory replaced meanwhile: this handle
    // serves its own connection only.
    if (c.generation != generation)
        return driver;
    // Another opening of the same string finished first: one handle is kept.
    const auto found = c.handles.find(connectionString);
    if (found != c.handles.end()) {
        dropped = std::move(driver);
        return found->second;
    }
    // ODBC handles must be closed while Qt is still there, not at exit.
    if (c.handles.empty())
        qAddPostRoutine(releaseCachedHandles);
    c.handles.emplace(connectionString, driver);
    return driver;
}

void forget(const QString& connectionString, const Driver* driver)
{
    Cache& c = cache();
    std::shared_ptr<Driver> dropped; // released after the lock
    const std::lock_guard lock(c.mutex);
    const auto found = c.handles.find(connectionString);
    if (found != c.handles.end() && found->second.get() == driver) {
        dropped = std::move(found->second);
        c.handles.erase(found);
    }
}

} // namespace

std::shared_ptr<Driver> openDriver(const QString& connectionString, int timeoutSeconds)
{
    return defaultFactory(connectionString, timeoutSeconds);
}

std::shared_ptr<Driver> openPrivateDriver(const QString& connectionString, int timeoutSeconds)
{
    DriverFactory factory;
    {
        Cache& c = cache();
        const std::lock_guard lock(c.mutex);
        factory = c.factory;
    }
    auto driver = factory ? factory(connectionString, timeoutSeconds) : defaultFactory(connectionString, timeoutSeconds);
    if (!driver)
        throw DbError(QStringLiteral("No se pudo abrir la conexión."));
    return driver;
}

void setDriverFactory(DriverFactory factory)
{
    releaseCachedHandles();
    Cache& c = cache();
    const std::lock_guard lock(c.mutex);
    c.factory = std::move(factory);
    ++c.generation;
}

void releaseCachedHandles()
{
    std::map<QString, std::shared_ptr<Driver>> dropped;
    {
        Cache& c = cache();
        const std::lock_guard lock(c.mutex);
        dropped.swap(c.handles);
        ++c.generation;
    }
    closeBackgroundHandles();
}

Connection::~Connection()
{
    close();
}

void Connection::open(const QString& connectionString)
{
    close();
    driver_ = cachedDriver(connectionString, connectionTimeout_);
    key_ = connectionString;
}

void Connection::open(std::shared_ptr<Driver> driver)
{
    close();
    if (!driver)
        throw DbError(QStringLiteral("No se pudo abrir la conexión."));
    driver_ = std::move(driver);
}

Answer Connection::send(const QString& statement, RowStream* stream)
{
    if (!driver_)
        throw DbError(QStringLiteral("La conexión con la base de datos no está abierta."));
    logStatement(statement);
    try {
        return stream ? driver_->executeInParts(statement, *stream) : driver_->execute(statement);
    } catch (const DbError&) {
        if (!key_.isEmpty() && !driver_->reusable())
            forget(key_, driver_.get());
        throw;
    }
}

Recordset Connection::execute(const QString& statement)
{
    Answer answer = send(statement, nullptr);
    return Recordset(std::move(answer.columns), std::move(answer.rows));
}

void Connection::execute(const QString& statement, RowStream& stream)
{
    // Whether the handle streamed: one that cannot gives the columns with
    // its whole answer.
    class Told final : public RowStream {
    public:
        explicit Told(RowStream& to) : to_(to) {}
        void columns(const QStringList& names) override
        {
            told = true;
            to_.columns(names);
        }
        void rows(QList<QVariantList>&& part) override { to_.rows(std::move(part)); }
        bool told = false;

    private:
        RowStream& to_;
    } told(stream);
    Answer rest = send(statement, &told);
    if (!told.told)
        stream.columns(rest.columns);
    if (!rest.rows.isEmpty())
        stream.rows(std::move(rest.rows));
}

void Connection::close() noexcept
{
    driver_.reset();
    key_.clear();
}

} // namespace platform::db
