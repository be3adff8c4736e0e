#pragma once

#include "Driver.h"
#include "Error.h"
#include "Recordset.h"

#include <QString>

#include <memory>

namespace platform::db {

// Answers are always read whole, so both locations behave alike; the setting
// is kept for what callers ask of it.
enum class CursorLocation { Client, Server };

// One connection as the forms use it: opened just before a statement and
// closed just after. Behind it the handle for a connection string is cached,
// so opening costs nothing after the first time.
class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void setCursorLocation(CursorLocation location) { cursorLocation_ = location; }
    CursorLocation cursorLocation() const { return cursorLocation_; }
    // Seconds to wait for a server to answer the login; 0 = no limit.
    void setConnectionTimeout(int seconds) { connectionTimeout_ = seconds; }
    int connectionTimeout() const { return connectionTimeout_; }

    // Throws DbError with the driver's message; the connection then stays closed.
    void open(const QString& connectionString);
    // Opens on a handle made elsewhere (not cached).
    void open(std::shared_ptr<Driver> driver);
    bool isOpen() const { return driver_ != nullptr; }

    // Sends one statement and reads its whole answer. Throws DbError when the
    // statement fails or the connection is not open.
    Recordset execute(const QString& statement);
    // The same, every row handed to `stream` in order: part by part while it
    // is read where the handle can, so a long answer is never held whole.
    void execute(const QString& statement, RowStream& stream);

    // Never throws; closing a closed connection does nothing.
    void close() noexcept;

private:
    // The statement on the open handle; a failure that broke a cached
    // handle drops it from the cache.
    Answer send(const QString& statement, RowStream* stream);

    std::shared_ptr<Driver> driver_;
    QString key_;
    CursorLocation cursorLocation_ = CursorLocation::Client;
    int connectionTimeout_ = 0;
};

} // namespace platform::db
