#include "Driver.h"
#include "Error.h"

#include <QAtomicInteger>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <atomic>
#include <charconv>

namespace platform::db {

namespace {

// The database's own text is preferred, then the driver's, so the message always holds some text.
QString messageOf(const QSqlError& error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    if (text.isEmpty())
        text = QStringLiteral("Error desconocido de la base de datos.");
    return text;
}

// High precision gives decimals as exact text ("1234.5600"); read it into the
// nearest double in one step, whatever the process locale.
QVariant decimalFromText(const QVariant& value)
{
    // from_chars rejects a leading "+", so it is removed first. It reads without regard to the
    // locale: "1234.5600" gives 1234.56.
    QByteArray text = value.toString().trimmed().toLatin1();
    if (text.startsWith('+'))
        text.remove(0, 1);
    double number = 0;
    const char* end = text.constData() + text.size();
    const auto [ptr, ec] = std::from_chars(text.constData(), end, number);
    // An empty text, or trailing characters as in "12abc", keep the original value.
    if (text.isEmpty() || ec != std::errc() || ptr != end)
        return value; // not a number after all: keep the text rather than guess
    return number;
}

// A Driver over a QSqlDatabase of its own. Each instance registers a connection under a unique
// name and opens it in the constructor. If that fails, or when the instance is destroyed, drop()
// removes the registration. execute reads the first result that has columns and drains the rest;
// any error or stop marks the handle as not reusable and throws DbError. interrupt sets an atomic
// flag from another thread. execute checks it before the statement and before each row. resume is
// not overridden, so an interrupted handle reports false and is not used again.
class OdbcDriver final : public Driver {
public:
    OdbcDriver(const QString& connectionString, int loginTimeoutSeconds)
    {
        // Qt keeps connections by name, so each handle needs a new one; the atomic counter keeps
        // the names distinct across threads.
        static QAtomicInteger<quint64> counter;
        name_ = QStringLiteral("orvanta-odbc-%1").arg(counter.fetchAndAddRelaxed(1));
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name_);
        // Invalid when the QODBC plugin cannot be loaded; the name registered just above is still
        // removed.
        if (!db_.isValid()) {
            drop();
            throw DbError(QStringLiteral("No está instalado el controlador ODBC de Qt (QODBC)."));
        }
        db_.setDatabaseName(connectionString);
        // 0 or less sets no option, so the driver's own login limit applies.
        if (loginTimeoutSeconds > 0)
            db_.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(loginTimeoutSeconds));
        if (!db_.open()) {
            // The message is taken before drop() clears db_.
            const QString message = messageOf(db_.lastError());
            drop();
            throw DbError(message);
        }
    }

    ~OdbcDriver() override { drop(); }

    Answer execute(const QString& statement) override
    {
        if (stop_.load())
            stopped();
        Answer answer;
        QSqlQuery query(db_);
        query.setForwardOnly(true);
        // Exact decimals arrive as text; the columns marked below turn them back into numbers.
        query.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!query.exec(statement))
            fail(query.lastError());

        // Procedures without SET NOCOUNT answer row counts first: the answer is
        // the first result with columns; the rest is read to free the handle and
        // to catch an error raised after it.
        bool read = false;
        // continue jumps to the condition, so nextResult() still runs for results skipped after
        // the first one with columns.
        do {
            const QSqlRecord record = query.record();
            if (read || record.isEmpty())
                continue;
            read = true;
            for (int i = 0; i < record.count(); ++i)
                answer.columns.append(record.fieldName(i));
            QList<bool> decimal(record.count());
            for (int i = 0; i < record.count(); ++i)
                decimal[i] = record.field(i).metaType().id() == QMetaType::Double;
            while (query.next()) {
                // The server's answer may be long: a stop asked while it is
                // read ends the reading and drops the handle.
                if (stop_.load())
                    stopped();
                QVariantList row;
                row.reserve(record.count());
                for (int i = 0; i < record.count(); ++i) {
                    const QVariant value = query.value(i);
                    // A NULL becomes an invalid QVariant, whatever the column's type.
                    if (query.isNull(i))
                        row.append(QVariant());
                    else if (decimal[i] && value.typeId() == QMetaType::QString)
                        row.append(decimalFromText(value));
                    else
                        row.append(value);
                }
                answer.rows.append(std::move(row));
            }
            // An error met while rows were read would otherwise pass for a short answer.
            if (query.lastError().type() != QSqlError::NoError)
                fail(query.lastError());
        } while (query.nextResult());
        // This catches an error raised by a later result, after the answer was read.
        if (query.lastError().type() != QSqlError::NoError)
            fail(query.lastError());
        query.finish();
        return answer;
    }

    bool reusable() const override { return reusable_ && !stop_.load(); }

    void interrupt() override { stop_.store(true); }

private:
    [[noreturn]] void stopped()
    {
        reusable_ = false;
        throw DbError(QStringLiteral("La consulta fue cancelada."));
    }

    [[noreturn]] void fail(const QSqlError& error)
    {
        reusable_ = false;
        throw DbError(messageOf(error));
    }

    void drop()
    {
        if (db_.isValid())
            db_.close();
        // db_ is cleared before removeDatabase so that no copy of the connection is still held
        // when Qt removes it.
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
    }

    QString name_;
    QSqlDatabase db_;
    bool reusable_ = true;
    std::atomic<bool> stop_{false};
};

} // namespace

std::shared_ptr<Driver> openOdbcDriver(const QString& odbcConnectionString, int loginTimeoutSeconds)
{
    return std::make_shared<OdbcDriver>(odbcConnectionString, loginTimeoutSeconds);
}

} // namespace platform::db
