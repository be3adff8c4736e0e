/*
 * Tests the parsing of provider-style connection strings into ConnectionInfo and their translation
 * by odbcConnectionString into a FreeTDS ODBC string. Each case puts the data source under test
 * between a fixed prefix and suffix. A bad server or port passes parsing and throws DbError only
 * when translated, while an unclosed quote already fails the parse. Values quoted by
 * connectionStringValue must round-trip, and isDatabaseFile tells absolute paths apart as company
 * files.
 */
#include "platform/db/ConnectionString.h"
#include "platform/db/Error.h"

#include <gtest/gtest.h>

using namespace platform::db;

namespace {
// The user, password and catalog carried by these keys reappear in odbcTail as UID, PWD and
// DATABASE.
const QString prefix = QStringLiteral("Provider=SQLOLEDB.1;Password=+-752814;Persist Security Info=True;"
                                      "User ID=juv;Initial Catalog=OrvantaOne;Data Source=");
const QString suffix = QStringLiteral(";Network Library=dbmssocn");
const QString odbcTail = QStringLiteral(";DATABASE=OrvantaOne;UID=juv;PWD=+-752814;TDS_Version=7.4;ClientCharset=UTF-8");
} // namespace

TEST(ConnectionString, TranslatesToFreeTdsOdbc)
{
    // PORT defaults to 1433 when no ",port" follows the server, and blanks around server and port
    // are trimmed. A named instance keeps its backslash in SERVER and gets PORT only when one is
    // given.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("SRVCONTA"), QStringLiteral("DRIVER={FreeTDS};SERVER=SRVCONTA;PORT=1433") + odbcTail},
        {QStringLiteral("10.0.0.5,1500"), QStringLiteral("DRIVER={FreeTDS};SERVER=10.0.0.5;PORT=1500") + odbcTail},
        {QStringLiteral(" srv.local , 2433 "), QStringLiteral("DRIVER={FreeTDS};SERVER=srv.local;PORT=2433") + odbcTail},
        {QStringLiteral("SRV\\CONTA"), QStringLiteral("DRIVER={FreeTDS};SERVER=SRV\\CONTA") + odbcTail},
        {QStringLiteral("SRV\\CONTA,1600"), QStringLiteral("DRIVER={FreeTDS};SERVER=SRV\\CONTA;PORT=1600") + odbcTail},
    };
    for (const auto& [server, odbc] : cases) {
        const ConnectionInfo info = parseConnectionString(prefix + server + suffix);
        EXPECT_EQ(odbcConnectionString(info), odbc) << server.toStdString();
    }
}

TEST(ConnectionString, RefusesAMissingServerOrABadPort)
{
    // Refused in turn: an empty or blank server, an empty or non-numeric port, the out-of-range
    // ports 0 and 70000, and a port with no server before it.
    for (const QString& server : {QString(), QStringLiteral("  "), QStringLiteral("srv,"),
                                  QStringLiteral("srv,abc"), QStringLiteral("srv,0"),
                                  QStringLiteral("srv,70000"), QStringLiteral(",1433")}) {
        const ConnectionInfo info = parseConnectionString(prefix + server + suffix);
        EXPECT_THROW(odbcConnectionString(info), DbError) << server.toStdString();
    }
    // An empty string parses to no Data Source at all, which the translation also refuses.
    EXPECT_THROW(odbcConnectionString(parseConnectionString(QString())), DbError);
}

TEST(ConnectionString, QuotedValuesRoundTripAndStayOneValueInOdbc)
{
    // Written bare, each of these (a semicolon, surrounding blanks, both quote kinds, a lone
    // quote, braces) would split the value or lose characters.
    const QString awkward[] = {
        QStringLiteral("+-752814"), QStringLiteral("a;b"), QStringLiteral(" blanco "),
        QStringLiteral("\"x\";'y'"), QStringLiteral("'solo"), QStringLiteral("{a}b"),
    };
    for (const QString& password : awkward) {
        const QString text = QStringLiteral("Password=") + connectionStringValue(password)
            + QStringLiteral(";User ID=juv;Data Source=srv;Initial Catalog=OrvantaOne");
        const ConnectionInfo info = parseConnectionString(text);
        EXPECT_EQ(info.password, password) << text.toStdString();
        EXPECT_EQ(info.userId, QStringLiteral("juv"));
        EXPECT_EQ(info.dataSource, QStringLiteral("srv"));
        // In the ODBC text the password is one value: the keys after it survive.
        const QString odbc = odbcConnectionString(info);
        EXPECT_TRUE(odbc.endsWith(QStringLiteral(";TDS_Version=7.4;ClientCharset=UTF-8"))) << odbc.toStdString();
    }
    // A value that needs no quoting is written as it stands.
    EXPECT_EQ(connectionStringValue(QStringLiteral("+-752814")), QStringLiteral("+-752814"));
    // In ODBC the value is wrapped in braces with each closing brace doubled, so "a;b}" becomes
    // {a;b}}}. The absent user and catalog come out as empty UID and DATABASE.
    EXPECT_EQ(odbcConnectionString(parseConnectionString(QStringLiteral("Password=\"a;b}\";Data Source=s"))),
              QStringLiteral("DRIVER={FreeTDS};SERVER=s;PORT=1433;DATABASE=;UID=;PWD={a;b}}};"
                             "TDS_Version=7.4;ClientCharset=UTF-8"));
    // A quote opened and never closed is a parse error, not a value running to the end of the
    // text.
    EXPECT_THROW(parseConnectionString(QStringLiteral("Password=\"abc;Data Source=s")), DbError);
}

TEST(ConnectionString, AnAbsolutePathIsACompanyFile)
{
    EXPECT_TRUE(isDatabaseFile(QStringLiteral("/home/ana/empresa.conta")));
    // A path given as Data Source passes through parsing unchanged. Only an absolute path counts
    // as a file, so neither a server name nor a relative path does.
    EXPECT_EQ(parseConnectionString(prefix + QStringLiteral("/srv/datos/demo.db") + suffix).dataSource,
              QStringLiteral("/srv/datos/demo.db"));
    EXPECT_FALSE(isDatabaseFile(QStringLiteral("SRVCONTA")));
    EXPECT_FALSE(isDatabaseFile(QStringLiteral("datos/demo.db")));
    EXPECT_FALSE(isDatabaseFile(QString()));
}
