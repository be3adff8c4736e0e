#include "Driver.h"
#include "Error.h"

#include "companydb/CompanyDb.h"

#include <QFileInfo>

namespace platform::db {

namespace {

class EmbeddedDriver final : public Driver {
public:
    explicit EmbeddedDriver(std::unique_ptr<companydb::Database> db) : db_(std::move(db)) {}

    Answer execute(const QString& statement) override
    {
        try {
            companydb::Result result = db_->execute(statement);
            return Answer{std::move(result.columns), std::move(result.rows)};
        } catch (const companydb::Error& e) {
            throw DbError(e.message());
        }
    }

private:
    std::unique_ptr<companydb::Database> db_;
};

} // namespace

std::shared_ptr<Driver> openEmbeddedDriver(const QString& path)
{
    // Opening would create an empty company in place of a mistyped path.
    if (!QFileInfo(path).isFile())
        throw DbError(QStringLiteral("No se encuentra el archivo de la empresa \"%1\".").arg(path));
    try {
        return std::make_shared<EmbeddedDriver>(companydb::Database::open(path));
    } catch (const companydb::Error& e) {
        throw DbError(e.message());
    }
}

} // namespace platform::db
