#pragma once

#include "companydb/CompanyDb.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

namespace companydb::test {

// The cheapest password hashing and a short lock wait: tests only.
Options fastOptions();

// The demo company, built once per test program.
QString demoTemplate();

// A fresh copy of the demo company for each test, opened on one handle.
class CompanyDbTest : public ::testing::Test {
protected:
    void SetUp() override;
    const QString& path() const { return path_; }
    Database& db() { return *db_; }
    Result run(const QString& statement) { return db_->execute(statement); }
    // Another handle on the same file.
    std::unique_ptr<Database> openAnother() const { return Database::open(path_, fastOptions()); }

    QTemporaryDir dir_;
    QString path_;
    std::unique_ptr<Database> db_;
};

// The value of a column of a row, by exact name; fails the test when missing.
QVariant field(const Result& result, int row, const QString& column);

// The last number the demo company used in a series (0 for none).
qlonglong lastInSeries(Database& db, const QString& series);

// The login check answer: Error ("" = accepted).
QString login(Database& db, const QString& user, const QString& password);

// A text value as the client sends it: every quote doubled.
QString quoted(const QString& value);

// Runs a statement that must be refused: returns the Error's message.
QString refusal(Database& db, const QString& statement);

// Straight to SQLite, past the procedures.
// The first column of the first row (-1 for no row).
qlonglong scalar(Database& db, const QString& sqlText);
// Runs SQL that must succeed.
void exec(Database& db, const QString& sqlText);
// The kept monthly balances (ContaSaldosMes) against a full recount of the
// posted lines: how many rows either side holds that the other lacks.
qlonglong saldosMesFueraDelRecuento(Database& db);
// Runs SQL that may fail: the extended result code, and SQLite's message.
struct RawOutcome {
    int code = 0;
    QString message;
};
RawOutcome execRaw(Database& db, const QString& sqlText);

// Every row's value of one column.
QStringList column(const Result& result, const QString& name);

} // namespace companydb::test
