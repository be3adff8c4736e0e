#pragma once

#include "companydb/CompanyDb.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

namespace platform::db {

// A whole answer: its columns and every row (Null = invalid QVariant). A
// statement that answers nothing gives no columns.
struct Answer {
    QStringList columns;
    QList<QVariantList> rows;
};

// Takes a long answer while it is read (the company database's own interface).
using RowStream = companydb::RowStream;

// An open handle to one database. Every answer is read to its end before
// execute() returns, so the handle is free for the next statement.
class Driver {
public:
    virtual ~Driver() = default;
    // Throws DbError with the database's or the driver's message.
    virtual Answer execute(const QString& statement) = 0;
    // The same, handing a long answer to `stream` while it is read where the
    // handle can; what comes back is the rest (or, from a handle that cannot,
    // the whole answer).
    virtual Answer executeInParts(const QString& statement, RowStream& stream)
    {
        static_cast<void>(stream);
        return execute(statement);
    }
    // False once the handle should not be used again (a failure on a server
    // connection may have left it broken).
    virtual bool reusable() const { return true; }
    // Called from another thread: the statement running on this handle stops
    // as soon as the database lets it and fails; the handle then answers no
    // further statements. Nothing happens on a handle that cannot stop.
    virtual void interrupt() {}
    // After interrupt(), once its statement has ended: whether the handle can
    // answer again (then it does); a handle that cannot is closed instead.
    virtual bool resume() { return false; }
};

// The company file at an absolute path. Throws DbError when it does not exist
// or cannot be opened.
std::shared_ptr<Driver> openEmbeddedDriver(const QString& path);

// Writes a new demo company file at path, which must not exist yet. Throws
// DbError.
void createDemoCompanyFile(const QString& path);

// A database reached through Qt's ODBC driver with an ODBC connection string;
// loginTimeoutSeconds 0 leaves the driver's own limit. Throws DbError with the
// driver's message.
std::shared_ptr<Driver> openOdbcDriver(const QString& odbcConnectionString, int loginTimeoutSeconds);

// What opens a handle for a connection string: by default a company file or a
// SQL Server (ODBC, FreeTDS), chosen from the data source.
using DriverFactory =
    std::function<std::shared_ptr<Driver>(const QString& connectionString, int timeoutSeconds)>;
std::shared_ptr<Driver> openDriver(const QString& connectionString, int timeoutSeconds);

// A handle of its own for a connection string, through the installed factory
// and never cached: for work on another thread (a handle serves one thread).
std::shared_ptr<Driver> openPrivateDriver(const QString& connectionString, int timeoutSeconds);

// Installs another factory (tests); an empty one restores the default. Drops the
// cached handles.
void setDriverFactory(DriverFactory factory);

// Closes every cached handle, the companies' background handles too; the next
// open makes a new one.
void releaseCachedHandles();

} // namespace platform::db
