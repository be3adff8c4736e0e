/*
 * Tests Connection against FakeServer, a scripted driver installed for each test that records the
 * handles it opens, the statements it receives and the answers or failures it gives. The cases
 * check that one handle per connection string is cached across Connection objects until
 * releaseCachedHandles. They check that a failed statement raises the database message and that
 * its handle is replaced only when the failure leaves it broken. They also check streaming to a
 * RowStream, refusal on closed connections, and password masking in the process-wide statement
 * log.
 */
#include "FakeDriver.h"

#include "platform/db/Connection.h"
#include "platform/db/Statements.h"

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

class ConnectionTest : public ::testing::Test {
protected:
    // The fake is installed before each test and the statement log is emptied, because both
    // outlive any single Connection.
    void SetUp() override
    {
        server.install();
        clearStatementLog();
    }
    void TearDown() override { FakeServer::uninstall(); }

    FakeServer server;
    // Every test opens this string, so its connections share one cached handle unless the string
    // changes.
    const QString cs = QStringLiteral("Provider=SQLOLEDB.1;Password=pw;Data Source=srv");
};

} // namespace

TEST_F(ConnectionTest, OpeningPerStatementReusesOneHandlePerConnectionString)
{
    server.answers[QStringLiteral("SELECT 1 AS A")] = {{QStringLiteral("A")}, {{1}}};
    // Three Connections opened and closed in turn must reach the driver through one handle, giving
    // one open but three received statements.
    for (int i = 0; i < 3; ++i) {
        Connection c;
        c.setConnectionTimeout(10);
        c.open(cs);
        EXPECT_EQ(c.execute(QStringLiteral("SELECT 1 AS A")).field(QStringLiteral("A")).toInt(), 1);
        c.close();
    }
    ASSERT_EQ(server.opened.size(), 1u);
    // Each entry of server.opened is a pair whose second element is the time-out given when that
    // handle was opened.
    EXPECT_EQ(server.opened[0].second, 10); // the time-out reaches the driver
    EXPECT_EQ(server.received.size(), 3u);

    Connection other;
    // One appended character makes a different connection string, which gets a handle of its own.
    other.open(cs + QStringLiteral("2"));
    EXPECT_EQ(server.opened.size(), 2u);

    // Once the cache is released and the last Connection is closed, nothing may keep any handle
    // alive, so opening cs again starts a third handle.
    releaseCachedHandles();
    other.close();
    for (const auto& h : server.handles)
        EXPECT_TRUE(h.expired()); // nothing holds a released handle
    Connection again;
    again.open(cs);
    EXPECT_EQ(server.opened.size(), 3u);
}

TEST_F(ConnectionTest, AFailedStatementRaisesTheDatabaseMessageAndDropsABrokenHandle)
{
    const QString bad = QStringLiteral("Exec juvNoExiste");
    server.failures[bad] = QStringLiteral("Could not find stored procedure 'juvNoExiste'.");

    // The same failure runs twice, once leaving the handle usable and once marking it broken.
    for (bool broken : {false, true}) {
        server.brokenAfterFailure = broken;
        size_t opens = 0;
        {
            Connection c;
            c.open(cs);
            opens = server.opened.size();
            try {
                c.execute(bad);
                FAIL() << "no error";
            } catch (const DbError& e) {
                EXPECT_EQ(e.message(), QStringLiteral("Could not find stored procedure 'juvNoExiste'."));
            }
            // The Connection stays open after the failure; whether the next open reuses its handle
            // is checked after it goes out of scope.
            EXPECT_TRUE(c.isOpen());
        }
        Connection next;
        next.open(cs);
        // A handle still fit for use is kept; a broken one is replaced.
        EXPECT_EQ(server.opened.size(), opens + (broken ? 1u : 0u)) << broken;
    }
}

// Every row reaches the stream in order, the columns once, whether the handle
// streams its answer or gives it whole.
TEST_F(ConnectionTest, AStreamedStatementHandsEveryRowOverInOrder)
{
    // Records every call, so the test can see that the columns arrive once and how the rows were
    // split into parts.
    struct Seen final : RowStream {
        void columns(const QStringList& names) override { columnCalls.append(names); }
        void rows(QList<QVariantList>&& part) override
        {
            parts.append(part.size());
            all.append(part);
        }
        QList<QStringList> columnCalls;
        QList<qsizetype> parts;
        QList<QVariantList> all;
    };
    // Seven rows make the parts uneven: with parts of 3 they arrive as 3, 3 and a leftover 1.
    const QString sql = QStringLiteral("Exec juvLargo");
    Answer answer{{QStringLiteral("Id"), QStringLiteral("Texto")}, {}};
    for (int i = 0; i < 7; ++i)
        answer.rows.append({i, QStringLiteral("fila %1").arg(i)});
    server.answers[sql] = answer;
    server.answers[QStringLiteral("Exec juvVacio")] = {{QStringLiteral("Id")}, {}};

    struct Case {
        QString statement;
        qsizetype partSize;
        QList<qsizetype> parts;
    };
    const Case cases[] = {
        {sql, 0, {7}},                        // a handle that cannot stream: the whole answer at the end
        {sql, 3, {3, 3, 1}},                  // whole parts, then the rest
        {sql, 7, {7}},                        // nothing left for the end
        {QStringLiteral("Exec juvVacio"), 3, {}},
    };
    // For the empty answer the columns still come once, but rows is never called, so parts stays
    // empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.statement.toStdString() << ", parts of " << c.partSize);
        // partSize sets how many rows the fake hands over at a time, and 0 models a handle that
        // cannot stream.
        server.partSize = c.partSize;
        clearStatementLog();
        Connection conn;
        conn.open(cs);
        Seen seen;
        conn.execute(c.statement, seen);
        ASSERT_EQ(seen.columnCalls.size(), 1);
        EXPECT_EQ(seen.columnCalls[0], server.answers[c.statement].columns);
        EXPECT_EQ(seen.parts, c.parts);
        EXPECT_EQ(seen.all, server.answers[c.statement].rows);
        // A streamed statement is logged once, just like a whole read.
        EXPECT_EQ(statementLog(), QStringList{c.statement});
    }

    // A failure is raised as from a whole read, and a broken handle is dropped.
    server.brokenAfterFailure = true;
    // The failure must reach the caller before any row does, so seen stays empty, and the broken
    // handle forces a fresh open next time.
    server.failures[sql] = QStringLiteral("Timeout expired");
    Connection conn;
    conn.open(cs);
    const size_t opens = server.opened.size();
    Seen seen;
    EXPECT_THROW(conn.execute(sql, seen), DbError);
    EXPECT_TRUE(seen.all.isEmpty());
    Connection next;
    next.open(cs);
    EXPECT_EQ(server.opened.size(), opens + 1);
}

TEST_F(ConnectionTest, ClosedOrUnopenedConnectionRefusesStatementsAndClosesQuietly)
{
    Connection c;
    EXPECT_FALSE(c.isOpen());
    EXPECT_THROW(c.execute(QStringLiteral("SELECT 1")), DbError);
    // Closing a never-opened Connection does nothing and may be repeated.
    c.close();
    c.close();

    // A refused open raises the driver's message unchanged and leaves the connection closed, so no
    // statement ever reaches the server.
    server.refuseOpen = QStringLiteral("Unable to connect: Adaptive Server is unavailable");
    try {
        c.open(cs);
        FAIL() << "opened";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), server.refuseOpen);
    }
    EXPECT_FALSE(c.isOpen());
    EXPECT_THROW(c.execute(QStringLiteral("SELECT 1")), DbError);
    EXPECT_TRUE(server.received.empty());
}

TEST_F(ConnectionTest, StatementLogKeepsTextsInOrderWithPasswordsMasked)
{
    Connection c;
    c.open(cs);
    // The values of @Contrasena, @CLAVE and @NUEVA are logged as *** whatever their case. Other
    // parameters and plain statements are logged exactly as sent.
    c.execute(QStringLiteral("Exec juvGetUsuarios @Opcion='03', @IdUsuario='ana', @Contrasena='Secreto1', @Modulo='QJ'"));
    c.execute(QStringLiteral("Exec juvSetUsuarios @IDUSUARIO='ana', @CLAVE='Secreto1', @NUEVA='Secreto2', @OPCION='02'"));
    c.execute(QStringLiteral("SELECT GETDATE() AS FECHA"));

    const QStringList log = statementLog();
    ASSERT_EQ(log.size(), 3);
    EXPECT_EQ(log[0], QStringLiteral("Exec juvGetUsuarios @Opcion='03', @IdUsuario='ana', @Contrasena='***', @Modulo='QJ'"));
    EXPECT_EQ(log[1], QStringLiteral("Exec juvSetUsuarios @IDUSUARIO='ana', @CLAVE='***', @NUEVA='***', @OPCION='02'"));
    EXPECT_EQ(log[2], QStringLiteral("SELECT GETDATE() AS FECHA"));
    EXPECT_FALSE(log.join(QLatin1Char('\n')).contains(QStringLiteral("Secreto")));
    // The database itself gets the real text.
    EXPECT_TRUE(server.received[0].contains(QStringLiteral("@Contrasena='Secreto1'")));

    clearStatementLog();
    EXPECT_TRUE(statementLog().isEmpty());
}
