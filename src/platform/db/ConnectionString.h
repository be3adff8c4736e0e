#pragma once

#include <QString>

// The program's connection string ("Provider=SQLOLEDB.1;Password=...;Data
// Source=...") and what the drivers make of it.
namespace platform::db {

struct ConnectionInfo {
    QString dataSource;
    QString userId;
    QString password;
    QString catalog;
};

// Reads "Key=Value;Key=Value": keys without regard to case, blanks around keys
// and values ignored, a value may be enclosed in double or single quotes (the
// enclosing quote doubled inside). Throws DbError for an unclosed quote.
ConnectionInfo parseConnectionString(const QString& connectionString);

// A value ready to follow "Key=": unchanged unless it holds ";", starts with a
// quote or has blanks at an end, then enclosed in quotes.
QString connectionStringValue(const QString& value);

// A data source that names a company file rather than a server: an absolute
// path, that is a value starting with "/".
bool isDatabaseFile(const QString& dataSource);

// The ODBC connection string that reaches the SQL Server of `info` through
// FreeTDS: "host" (port 1433), "host,port" or "host\instance". Throws DbError
// for an empty data source or a port that is not a number from 1 to 65535.
QString odbcConnectionString(const ConnectionInfo& info);

} // namespace platform::db
