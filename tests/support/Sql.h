#pragma once

// Runs SQL straight on a company file with the SQLite API: data the client
// cannot set.
#include <QString>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

namespace testing_support {

inline void runSql(const QString& path, const char* statements)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, statements, nullptr, nullptr, &message);
    const std::string text = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << text;
}

} // namespace testing_support
