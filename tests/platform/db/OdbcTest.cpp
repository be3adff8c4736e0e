/*
 * Runs Connection and Recordset against a real ODBC driver. Each fixture test opens a fresh SQLite
 * database file in a temporary directory, sends literal statements through execute and reads the
 * answers back by column name. The tests check how Null, empty text, zero and decimals arrive, and
 * that values passed through textValue stay inside their quotes. They also check that a driver
 * error comes back as a DbError carrying the driver's text, and that the handle still answers
 * after it. A last test checks that a failed open against a closed port leaves the connection
 * closed and does not echo the password.
 */
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/Statements.h"

#include "support/Network.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform::db;

namespace {

// The ODBC path run on a real ODBC driver: SQLite's, on a temporary file.
class OdbcSqlite : public ::testing::Test {
protected:
    // SetUp runs before each test, so every test starts on its own empty database file; the ASSERT
    // on the directory ends SetUp before open can be tried with a bad path.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString odbc = QStringLiteral("DRIVER={SQLite3};Database=") + dir.filePath(QStringLiteral("t.db"));
        connection.open(openOdbcDriver(odbc, 5));
    }

    // dir is declared before connection, so connection is destroyed first and is gone before the
    // directory and its database file are removed.
    QTemporaryDir dir;
    Connection connection;
};

} // namespace

TEST_F(OdbcSqlite, ReadsNullTextsNumbersAndDecimalsByName)
{
    // A statement that returns no rows still gives a Recordset, one with no columns.
    const Recordset created = connection.execute(
        QStringLiteral("CREATE TABLE Cuentas (Id INTEGER, Nombre VARCHAR(40), Saldo NUMERIC(18,4), Nota VARCHAR(10))"));
    EXPECT_EQ(created.fieldCount(), 0);
    // The three rows mix non-ASCII text, empty text, Null, zero and a decimal with more digits
    // than a double keeps exactly, so each kind can be told apart when read.
    connection.execute(QStringLiteral("INSERT INTO Cuentas VALUES (1, 'Caja Ñandú', 1234567.89, NULL)"));
    connection.execute(QStringLiteral("INSERT INTO Cuentas VALUES (2, '', 0.1, '')"));
    connection.execute(QStringLiteral("INSERT INTO Cuentas VALUES (0, NULL, -12345678901.2345, 'x')"));

    // DESC puts the rows in the order Id 2, 1, 0, so the first row read is the one holding the
    // empty texts and 0.1.
    Recordset rs = connection.execute(QStringLiteral("SELECT Id, Nombre, Saldo, Nota FROM Cuentas ORDER BY Id DESC"));
    EXPECT_EQ(rs.columns(), (QStringList{QStringLiteral("Id"), QStringLiteral("Nombre"),
                                         QStringLiteral("Saldo"), QStringLiteral("Nota")}));
    ASSERT_EQ(rs.recordCount(), 3);

    // Names match without regard to case: "ID" finds Id and "nombre" finds Nombre.
    EXPECT_EQ(rs.field(QStringLiteral("ID")).toInt(), 2);
    EXPECT_EQ(rs.field(QStringLiteral("nombre")), QVariant(QString("")));
    // An empty text stored in Nota is a valid QVariant; the Null in the next row, checked at the
    // next EXPECT_FALSE, is not.
    EXPECT_TRUE(rs.field(QStringLiteral("Nota")).isValid());
    EXPECT_EQ(rs.field(QStringLiteral("Saldo")).toDouble(), 0.1);
    rs.moveNext();
    EXPECT_EQ(rs.field(QStringLiteral("Nombre")).toString(), QStringLiteral("Caja Ñandú"));
    EXPECT_FALSE(rs.field(QStringLiteral("Nota")).isValid());
    const QVariant amount = rs.field(QStringLiteral("Saldo"));
    EXPECT_EQ(amount.typeId(), QMetaType::Double); // read as exact text, converted once
    EXPECT_EQ(amount.toDouble(), 1234567.89);
    rs.moveNext();
    EXPECT_FALSE(rs.field(QStringLiteral("Nombre")).isValid());
    // Id 0 must read as a valid zero, not as Null.
    const QVariant zero = rs.field(QStringLiteral("Id"));
    ASSERT_TRUE(zero.isValid());
    EXPECT_EQ(zero.toInt(), 0);
    EXPECT_EQ(rs.field(QStringLiteral("Saldo")).toDouble(), -12345678901.2345);
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    // Once eof is reached, reading any field throws a DbError, here through a name that no column
    // has.
    EXPECT_THROW(rs.field(QStringLiteral("Falta")), DbError);
}

// Each typed value is put between quotes after textValue. The echo must give it back unchanged,
// the lookup must match no row, and the table must still hold its one row afterwards.
TEST_F(OdbcSqlite, ATypedQuoteCannotBreakOrChangeAStatement)
{
    connection.execute(QStringLiteral("CREATE TABLE Usuarios (IdUsuario VARCHAR(20))"));
    connection.execute(QStringLiteral("INSERT INTO Usuarios VALUES ('ana')"));
    const QString typed[] = {
        QStringLiteral("O'Brien"), QStringLiteral("x' OR '1'='1"), QStringLiteral("'); DROP TABLE Usuarios; --"),
        QStringLiteral("'"), QStringLiteral("''"),
    };
    for (const QString& value : typed) {
        Recordset echo = connection.execute(QStringLiteral("SELECT '") + textValue(value) + QStringLiteral("' AS V"));
        EXPECT_EQ(echo.field(QStringLiteral("V")).toString(), value);
        Recordset found = connection.execute(QStringLiteral("SELECT IdUsuario FROM Usuarios WHERE IdUsuario='")
                                             + textValue(value) + QStringLiteral("'"));
        EXPECT_EQ(found.recordCount(), 0) << value.toStdString();
    }
    EXPECT_EQ(connection.execute(QStringLiteral("SELECT COUNT(*) AS N FROM Usuarios")).field(QStringLiteral("N")).toInt(), 1);
}

// The message of the DbError is the driver's own, so SQLite's "no such table" text shows up in it.
TEST_F(OdbcSqlite, AFailedStatementCarriesTheDriversMessage)
{
    try {
        connection.execute(QStringLiteral("SELECT * FROM NoExiste"));
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("no such table"))) << e.what();
    }
    // The handle still answers afterwards.
    EXPECT_EQ(connection.execute(QStringLiteral("SELECT 5 AS N")).field(QStringLiteral("N")).toInt(), 5);
}

// No fixture here: an OLE DB style connection string points at a local port nothing listens on.
// setConnectionTimeout(5) is set before open so the failure does not wait on a default.
TEST(OdbcFreeTds, ClosedPortFailsWithTheDriversMessage)
{
    const QString cs = QStringLiteral("Provider=SQLOLEDB.1;Password=+-752814;Persist Security Info=True;User ID=juv;"
                                      "Initial Catalog=OrvantaOne;Data Source=127.0.0.1,%1;Network Library=dbmssocn")
                           .arg(testing_support::closedPort());
    Connection c;
    c.setConnectionTimeout(5);
    try {
        c.open(cs);
        FAIL() << "opened a closed port";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("FreeTDS"))) << e.what();
        // The error text must not carry the password given in the connection string.
        EXPECT_FALSE(e.message().contains(QStringLiteral("752814")));
    }
    // A failed open leaves isOpen false.
    EXPECT_FALSE(c.isOpen());
}
