/*
 * Drives the program's connection path against a real demo company file, created per test by
 * companydb::createDemoCompany. The connection string's Data Source is the file's absolute path,
 * so Connection, BackgroundStatement and the driver functions open that file. The cases cover
 * procedures and plain statements, refusals and their messages, and a file that is missing,
 * deleted, moved or replaced under an open handle. They also cover agreement between background
 * and shared connections, interrupting a private driver, and sharing one warm background handle
 * until releaseCachedHandles.
 */
#include "companydb/CompanyDb.h"
#include "platform/db/Background.h"
#include "platform/db/Connection.h"
#include "platform/db/Statements.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

using namespace platform::db;

namespace {

// A demo company file reached through the connection string, as the program does.
class Embedded : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("empresa.db"));
        // The options set small password operation and memory limits before the demo company is
        // written.
        companydb::Options fast;
        fast.passwordOpsLimit = 1;
        fast.passwordMemLimit = 8192;
        companydb::createDemoCompany(path, fast);
    }
    // Cached handles point at the file inside dir, and TearDown runs before dir is destroyed, so
    // the handles are released first.
    void TearDown() override { releaseCachedHandles(); }

    // Wraps a data source in the provider-style keys the program uses; with an absolute path, the
    // string names a company file.
    static QString connectionString(const QString& dataSource)
    {
        return QStringLiteral("Provider=SQLOLEDB.1;Password=+-752814;Persist Security Info=True;User ID=juv;"
                              "Initial Catalog=OrvantaOne;Data Source=")
            + dataSource + QStringLiteral(";Network Library=dbmssocn");
    }

    QTemporaryDir dir;
    QString path;
};

} // namespace

TEST_F(Embedded, AnswersProceduresAndPlainStatementsThroughTheConnection)
{
    Connection c;
    c.open(connectionString(path));
    // ADMIN is refused menu ZO01, shown by a nonzero error column, while the user contador gets
    // zero.
    Recordset rs = c.execute(QStringLiteral("Exec juvPermisos @USUARIO='ADMIN', @IDMENU='ZO01', @Especial=''"));
    EXPECT_NE(rs.field(QStringLiteral("error")).toLongLong(), 0);
    rs = c.execute(QStringLiteral("Exec juvPermisos @USUARIO='contador', @IDMENU='ZO01', @Especial=''"));
    EXPECT_EQ(rs.field(QStringLiteral("ERROR")).toLongLong(), 0);

    // A fresh connection per statement, as the forms do; the series goes on.
    qlonglong last = 0;
    // Each pass opens a new Connection, and the correlative must rise by exactly one each time, so
    // every reservation was kept in the file.
    for (int i = 0; i < 3; ++i) {
        Connection each;
        each.open(connectionString(path));
        const qlonglong n = each.execute(QStringLiteral("exec juvGetCorrelativo @TIPO='PACON'"))
                                .field(QStringLiteral("CORRELATIVO"))
                                .toLongLong();
        if (i > 0) {
            EXPECT_EQ(n, last + 1);
        }
        last = n;
    }
    // A quoted series code stays one value.
    const Recordset quoted = c.execute(QStringLiteral("Exec juvGetCorrelativo @TIPO='")
                                       + textValue(QStringLiteral("X'); DROP TABLE Usuarios; --"))
                                       + QStringLiteral("'"));
    EXPECT_EQ(quoted.field(QStringLiteral("CORRELATIVO")).toLongLong(), 1);

    // A query with no matching row still reports its column and is at eof at once.
    const Recordset missing = c.execute(QStringLiteral("Select Valor From Parametros Where Parametro='NoExiste'"));
    EXPECT_EQ(missing.columns(), QStringList{QStringLiteral("Valor")});
    EXPECT_TRUE(missing.eof());
    // SQL NULL reads back as an invalid QVariant, while an empty string and 0 stay valid values.
    const Recordset nulls = c.execute(QStringLiteral("SELECT ISNULL(NULL,'x') AS A, NULL AS B, '' AS C, 0 AS D"));
    EXPECT_EQ(nulls.field(QStringLiteral("A")).toString(), QStringLiteral("x"));
    EXPECT_FALSE(nulls.field(QStringLiteral("B")).isValid());
    EXPECT_EQ(nulls.field(QStringLiteral("C")), QVariant(QString("")));
    EXPECT_TRUE(nulls.field(QStringLiteral("D")).isValid());
    EXPECT_EQ(nulls.field(QStringLiteral("D")).toInt(), 0);
}

TEST_F(Embedded, ARefusedStatementRaisesTheDatabaseMessage)
{
    Connection c;
    c.open(connectionString(path));
    // A statement the database refuses and an unknown procedure must each throw DbError with a
    // non-empty message, and neither may spoil the connection.
    for (const QString& statement : {QStringLiteral("DROP TABLE Usuarios"), QStringLiteral("Exec juvNoExiste @A=1")}) {
        try {
            c.execute(statement);
            ADD_FAILURE() << statement.toStdString() << " accepted";
        } catch (const DbError& e) {
            EXPECT_FALSE(e.message().isEmpty()) << statement.toStdString();
        }
    }
    // The handle still answers.
    EXPECT_FALSE(c.execute(QStringLiteral("SELECT * FROM SYSDATA")).eof());
}

TEST_F(Embedded, AMissingFileIsRefusedAndNotCreated)
{
    // The file is absent, so the open must fail with a message naming the path and must not create
    // the file.
    const QString absent = dir.filePath(QStringLiteral("no-existe.db"));
    Connection c;
    try {
        c.open(connectionString(absent));
        FAIL() << "opened a missing file";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(absent)) << e.what();
    }
    EXPECT_FALSE(c.isOpen());
    EXPECT_FALSE(QFileInfo::exists(absent));
}

TEST_F(Embedded, AFileGoneOrReplacedUnderTheOpenHandleRefusesSavesUntilAFileIsBack)
{
    // Three ways of losing the file under an open handle. Each case works on its own copy, with a
    // spare copy used as the replacement.
    enum class Change { Deleted, MovedAway, Replaced };
    const QString save = QStringLiteral("exec juvGetCorrelativo @TIPO='PACON'");
    for (const Change change : {Change::Deleted, Change::MovedAway, Change::Replaced}) {
        const std::string tag = std::to_string(static_cast<int>(change));
        const QString file = dir.filePath(QStringLiteral("caso%1.db").arg(QString::fromStdString(tag)));
        const QString spare = file + QStringLiteral(".copia");
        const QString aside = file + QStringLiteral(".movido");
        ASSERT_TRUE(QFile::copy(path, file));
        ASSERT_TRUE(QFile::copy(path, spare));
        const QString cs = connectionString(file);
        // The exact message every refused save in these cases must carry.
        const QString gone = QStringLiteral("No se encuentra el archivo de la empresa \"%1\".").arg(file);
        const auto refused = [&](const std::function<void()>& run, const char* what) {
            try {
                run();
                ADD_FAILURE() << what << " saved on a lost file, case " << tag;
            } catch (const DbError& e) {
                EXPECT_EQ(e.message(), gone) << what << ", case " << tag;
            }
        };

        Connection held;
        held.open(cs);
        // A read first proves that the handle is open on the file before the file is taken away.
        ASSERT_FALSE(held.execute(QStringLiteral("SELECT * FROM SYSDATA")).eof());
        switch (change) {
        case Change::Deleted: ASSERT_TRUE(QFile::remove(file)); break;
        case Change::MovedAway: ASSERT_TRUE(QFile::rename(file, aside)); break;
        case Change::Replaced: // another company file put in its place at once
            // std::rename replaces the existing file in one step, so the path is never empty;
            // QFile::rename does not overwrite an existing destination.
            ASSERT_EQ(std::rename(QFile::encodeName(spare).constData(), QFile::encodeName(file).constData()), 0);
            break;
        }
        // The held handle must refuse the save even when, as in the Replaced case, a file is
        // already back at the path.
        refused([&] { held.execute(save); }, "the open connection");
        held.close();
        // After a replacement a new connection finds a file at the path. The refusal, and the
        // check that opening makes no empty company, therefore apply only when the path is empty.
        if (change != Change::Replaced) {
            refused([&] {
                Connection c;
                c.open(cs);
                c.execute(save);
            }, "the next connection");
            EXPECT_FALSE(QFileInfo::exists(file)) << "no empty company made in its place, case " << tag;
        }

        // A company file is put back at the path: the spare copy after a deletion, the moved file
        // after a move. A replacement is already in place.
        if (change == Change::Deleted) {
            ASSERT_TRUE(QFile::copy(spare, file));
        } else if (change == Change::MovedAway) {
            ASSERT_TRUE(QFile::rename(aside, file));
        }

        // With a company file at the path again, saves reach that file.
        Connection again;
        again.open(cs);
        const qlonglong saved = again.execute(save).field(QStringLiteral("CORRELATIVO")).toLongLong();
        again.close();
        // With the cached handles closed, companydb reads the series directly. A value of saved +
        // 1 shows that the save made through Connection reached the file now at the path.
        releaseCachedHandles();
        const auto direct = companydb::Database::open(file);
        EXPECT_EQ(direct->execute(save).rows.value(0).value(0).toLongLong(), saved + 1) << "case " << tag;
    }
}

TEST_F(Embedded, AStatementOffTheInterfaceThreadAnswersAsTheSharedConnectionDoes)
{
    const QString sql = QStringLiteral("Exec juvGetContaCuentas @Opcion='08'");
    Connection c;
    c.open(connectionString(path));
    // shared is stepped in parallel with own below, row by row and field by field.
    Recordset shared = c.execute(sql);
    ASSERT_GT(shared.recordCount(), 0);

    // Run through BackgroundStatement, the same statement must finish uncancelled and give the
    // same columns, row count and values as the shared connection.
    BackgroundStatement background(connectionString(path), sql);
    background.wait(60000, {});
    ASSERT_TRUE(background.isFinished());
    EXPECT_FALSE(background.isCancelled());
    Recordset own = background.takeRows();
    ASSERT_EQ(own.columns(), shared.columns());
    ASSERT_EQ(own.recordCount(), shared.recordCount());
    for (; !own.eof(); own.moveNext(), shared.moveNext())
        for (int i = 0; i < own.fieldCount(); ++i)
            EXPECT_EQ(own.field(i), shared.field(i));
}

TEST_F(Embedded, AStoppedHandleRunsNothingMoreAndTheFileIsUntouched)
{
    const QString serie = QStringLiteral("exec juvGetCorrelativo @TIPO='PACON'");
    auto next = [&] {
        Connection c;
        c.open(connectionString(path));
        return c.execute(serie).field(QStringLiteral("CORRELATIVO")).toLongLong();
    };
    // before is the number a fresh connection reserves; the interrupted statement on the private
    // driver must not use up the next one.
    const qlonglong before = next();
    std::shared_ptr<Driver> own = openPrivateDriver(connectionString(path), 0);
    // After interrupt the handle's next statement throws and the handle reports itself not
    // reusable.
    own->interrupt();
    EXPECT_THROW(own->execute(serie), DbError);
    EXPECT_FALSE(own->reusable());
    EXPECT_EQ(next(), before + 1) << "the stopped statement reserved no number";
    // Told to go on, the same handle answers again.
    ASSERT_TRUE(own->resume());
    EXPECT_TRUE(own->reusable());
    EXPECT_EQ(own->execute(serie).rows.value(0).value(0).toLongLong(), before + 2);
}

TEST_F(Embedded, BackgroundStatementsShareTheCompanysWarmHandleUntilItsHandlesClose)
{
    int opened = 0;
    std::weak_ptr<Driver> warm;
    // The factory counts driver opens and keeps a weak reference to the latest handle, so the test
    // can tell when a background handle is reused or closed.
    setDriverFactory([&](const QString& cs, int timeout) {
        ++opened;
        auto handle = openDriver(cs, timeout);
        warm = handle;
        return handle;
    });
    const QString sql = QStringLiteral("Exec juvGetContaCuentas @Opcion='08'");
    // Each call creates, waits for and drops its own BackgroundStatement, so any reuse must come
    // from a handle kept outside it.
    const auto answer = [&] {
        BackgroundStatement background(connectionString(path), sql);
        background.wait(60000, {});
        return background.takeRows().recordCount();
    };
    const int rows = answer();
    ASSERT_GT(rows, 0);
    EXPECT_EQ(answer(), rows);
    EXPECT_EQ(opened, 1) << "the second statement runs on the first one's handle";
    EXPECT_EQ(openBackgroundHandles(), 1);
    EXPECT_FALSE(warm.expired()) << "kept open between statements";

    // A statement stopped before or while it runs leaves the handle answering.
    {
        // Cancelled right after start, whether before or during the run; afterwards the same
        // handle must answer without a new open.
        BackgroundStatement stopped(connectionString(path), sql);
        stopped.start();
        stopped.cancel();
        stopped.wait(60000, {});
        EXPECT_TRUE(stopped.isCancelled());
    }
    EXPECT_EQ(answer(), rows);
    EXPECT_EQ(opened, 1);

    // Closing the company's handles closes the warm one; the next statement opens anew.
    releaseCachedHandles();
    EXPECT_EQ(openBackgroundHandles(), 0);
    EXPECT_TRUE(warm.expired()) << "the handle is closed";
    EXPECT_EQ(answer(), rows);
    EXPECT_EQ(opened, 2);
    // The factory is reset so the counting one does not outlive this test.
    setDriverFactory({});
}
