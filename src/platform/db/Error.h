#pragma once

#include <QString>

#include <stdexcept>

namespace platform::db {

// A statement that failed or was refused, or a connection that could not be
// opened. message() is the database's or the driver's text, fit to show.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

} // namespace platform::db
