#pragma once

// Thin helpers over the SQLite C API for the company database's own code
// (procedures, migrations, demo data). Not part of the client's interface.

#include "companydb/CompanyDb.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace companydb::sql {

// Throws Error with SQLite's message for the handle when rc is not one of the ok codes.
// Faults of the file itself (read-only file or folder, damaged, not a database,
// disk full or failing, held by another station) are told in Spanish, naming
// the file or the folder, with what to do.
void check(sqlite3* db, int rc);
[[noreturn]] void fail(sqlite3* db);

// The Spanish message for a fault of the company file behind an extended result
// code; empty for any other code.
QString fileFault(sqlite3* db, int extendedCode);

// Runs a script of trusted statements (schema, pragmas, transactions).
void exec(sqlite3* db, const char* script);

// A prepared statement borrowed from the handle's cache (or owned when prepared
// with Statement::prepare). Bindings are positional from 1; reset() makes it reusable.
class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, sqlite3_stmt* stmt, bool owned, bool* inUse = nullptr)
        : db_(db), stmt_(stmt), owned_(owned), inUse_(inUse)
    {
    }
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Prepares one statement owned by this object (no cache).
    static Statement prepare(sqlite3* db, const QString& sql);

    Statement& bind(int index, const QString& value);
    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, int value) { return bind(index, std::int64_t(value)); }
    Statement& bind(int index, double value);
    Statement& bind(int index, const QByteArray& blob);
    Statement& bindNull(int index);
    // A QVariant: invalid -> NULL, integers, doubles, byte arrays, else text.
    Statement& bind(int index, const QVariant& value);

    // Steps once: true when a row is ready, false when done. Throws Error on failure.
    bool step();
    // Steps to the end of a statement that answers no rows.
    void run();

    int columnCount() const { return sqlite3_column_count(stmt_); }
    QString columnName(int i) const;
    bool isNull(int i) const { return sqlite3_column_type(stmt_, i) == SQLITE_NULL; }
    QString text(int i) const;
    std::int64_t integer(int i) const { return sqlite3_column_int64(stmt_, i); }
    // The column's value as a Result carries it; amount columns (declared with
    // kAmountType) become doubles in units.
    QVariant value(int i) const;

    void reset();
    sqlite3_stmt* get() const { return stmt_; }

private:
    void release();
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    bool owned_ = false;
    bool* inUse_ = nullptr;
};

// The handle's prepared statements, kept for the handle's life. A statement in
// use (borrowed and not yet given back) is prepared afresh for a second user.
class StatementCache {
public:
    explicit StatementCache(sqlite3* db) : db_(db) {}
    ~StatementCache();
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;
    Statement get(const QString& sql);
    Statement get(const char* sql) { return get(QString::fromUtf8(sql)); }

private:
    struct Entry {
        sqlite3_stmt* stmt = nullptr;
        bool inUse = false;
    };
    sqlite3* db_;
    std::unordered_map<QString, Entry> entries_;
};

// Reads the rows of a long answer with the values Statement::value gives, for
// less work per row: each column's declared type is looked up once, and a
// short text that repeats down a column (an account's name, a user, a type of
// entry) is made once and shared by the rows that hold it.
class AnswerReader {
public:
    explicit AnswerReader(const Statement& statement);
    QVariant value(int i);
    // The column as text, Null as an invalid QVariant.
    QVariant text(int i);

private:
    struct Slot {
        QByteArray bytes;
        QString text;
    };
    struct Column {
        bool amount = false;
        bool sharing = true;
        int lookups = 0, hits = 0;
        std::vector<Slot> recent;
    };
    QString sharedText(Column& column, const char* data, int size);

    sqlite3_stmt* stmt_;
    std::vector<Column> columns_;
};

// The rows of a long answer as they are read: kept in `result`, or, with a
// stream, handed over in parts (a page's worth first, then larger parts), so
// that the result keeps only the rows not yet handed over. `result.columns`
// is set before the first row.
class RowParts {
public:
    RowParts(Result& result, RowStream* stream);
    void add(QVariantList&& row);

private:
    Result& result_;
    RowStream* stream_;
    qsizetype part_;
};

// Reads every row of a prepared, bound statement into a Result with its column
// names; with a stream, in parts as RowParts hands them over.
Result readAll(Statement& statement, RowStream* stream = nullptr);

} // namespace companydb::sql
