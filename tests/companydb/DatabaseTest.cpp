// Opening, migrations, transactions and the file as the sqlite3 tool sees it.
#include "Fixture.h"

#include "companydb/Migrations.h"
#include "companydb/Recuento.h"
#include "companydb/Sqlite.h"
#include "companydb/Procedures.h"
#include "support/FileSizeLimit.h"
#include "support/OlderSchema.h"
#include "support/OrdinaryUser.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace companydb;
using namespace companydb::test;

namespace {

// Prepares the text on the database's handle, steps once and returns the first column of the first
// row as text; when no row comes back the result is an empty QString, which lets callers compare
// query results directly.
QString pragma(Database& db, const char* text)
{
    sqlite3_stmt* s = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db.handle(), text, -1, &s, nullptr), SQLITE_OK) << text;
    QString value;
    if (sqlite3_step(s) == SQLITE_ROW)
        value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    return value;
}

// Runs the standard sqlite3 tool on a file; returns its standard output.
QString sqliteTool(const QString& file, const QString& statement, bool readOnly = true)
{
    // The tool's name comes from the SQLITE3_TOOL macro and is looked up on the executable search
    // path.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral(SQLITE3_TOOL));
    // EXPECT rather than ASSERT, so a missing tool is reported here and the calls below go on with
    // an empty program name, failing again through the exit code.
    EXPECT_FALSE(tool.isEmpty()) << "the sqlite3 tool is needed (Debian package sqlite3)";
    QProcess process;
    QStringList arguments;
    // Read-only is the default so that inspecting the file never writes to it; only the write
    // check near the end passes false.
    if (readOnly)
        arguments << QStringLiteral("-readonly");
    arguments << file << statement;
    process.start(tool, arguments);
    // Waits at most 30 seconds. The output is trimmed so that a one-value answer such as "ok"
    // compares equal without its trailing newline.
    EXPECT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Creating a new file must apply every migration, so user_version equals the number of migrations,
// and must leave the WAL journal, foreign keys and the busy timeout set on the handle; the timeout
// reads 5000 with fastOptions.
TEST(Database, CreatingANewFileMakesTheSchemaWithEveryPragma)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("nueva.orvanta"));
    const std::unique_ptr<Database> db = Database::create(file, fastOptions());
    EXPECT_EQ(pragma(*db, "PRAGMA user_version").toInt(), int(migrations().size()));
    EXPECT_EQ(pragma(*db, "PRAGMA application_id").toInt(), kApplicationId);
    EXPECT_EQ(pragma(*db, "PRAGMA journal_mode"), QStringLiteral("wal"));
    EXPECT_EQ(pragma(*db, "PRAGMA foreign_keys"), QStringLiteral("1"));
    EXPECT_EQ(pragma(*db, "PRAGMA busy_timeout"), QStringLiteral("5000"));
    EXPECT_EQ(pragma(*db, "SELECT count(*) FROM sqlite_schema WHERE name IN ('SYSDATA', 'Usuarios', 'Parametros')"),
              QStringLiteral("3"));
    // An empty company answers with its columns and no rows.
    const Result r = db->execute(QStringLiteral("SELECT * FROM SYSDATA"));
    EXPECT_TRUE(r.columns.contains(QStringLiteral("QJVER")));
    EXPECT_TRUE(r.rows.isEmpty());
    // Opening again migrates nothing.
    const std::unique_ptr<Database> again = Database::open(file, fastOptions());
    EXPECT_EQ(pragma(*again, "PRAGMA user_version").toInt(), int(migrations().size()));
}

// Ten minutes is asked for, 600000 ms, but the handle reports 60000, so the option is capped at
// one minute.
TEST(Database, BusyTimeOutIsBounded)
{
    QTemporaryDir dir;
    Options options = fastOptions();
    options.busyTimeoutMs = 10 * 60 * 1000;
    const std::unique_ptr<Database> db = Database::create(dir.filePath(QStringLiteral("a.orvanta")), options);
    EXPECT_EQ(pragma(*db, "PRAGMA busy_timeout"), QStringLiteral("60000"));
}

// Numbers run 1, 2, 3 and so on with no gaps, each migration has a script, and the first belongs
// to the "shell" area.
TEST(Database, MigrationsAreNumberedFromOneWithoutGaps)
{
    int expected = 1;
    for (const Migration& m : migrations()) {
        EXPECT_EQ(m.number, expected++);
        EXPECT_NE(m.script, nullptr);
    }
    EXPECT_STREQ(migrations().front().area, "shell");
}

// Five refusals: a plain text file, an SQLite file without the company's identity, a company file
// whose user_version is above the migrations known here, an empty path, and a path inside folders
// that do not exist.
TEST(Database, RefusesFilesThatAreNotCompanyFiles)
{
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("texto.orvanta"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 4096 bytes of 'x' cannot be read as an SQLite header.
        f.write(QByteArray(4096, 'x'));
    }
    EXPECT_THROW(Database::open(text, fastOptions()), Error);

    const QString foreign = dir.filePath(QStringLiteral("ajena.db"));
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(foreign.toUtf8().constData(), &db), SQLITE_OK);
        // A real SQLite file with one table and its application_id left untouched, so only the
        // company check can reject it.
        sqlite3_exec(db, "CREATE TABLE t (a)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    try {
        Database::open(foreign, fastOptions());
        FAIL() << "a foreign database was opened";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("no es una base de datos de empresa"))) << e.message().toStdString();
    }

    const QString newer = dir.filePath(QStringLiteral("nueva.orvanta"));
    // The returned handle is discarded at once, which closes the file before the raw connection
    // below edits it.
    Database::create(newer, fastOptions());
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(newer.toUtf8().constData(), &db), SQLITE_OK);
        // 999 is above any migration count, so the file looks as if a newer program made it.
        sqlite3_exec(db, "PRAGMA user_version = 999", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    try {
        Database::open(newer, fastOptions());
        FAIL() << "a file of a newer program was opened";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("más reciente"))) << e.message().toStdString();
    }
    EXPECT_THROW(Database::open(QString(), fastOptions()), Error);
    EXPECT_THROW(Database::open(dir.filePath(QStringLiteral("no/existe/x.orvanta")), fastOptions()), Error);
}

// A file that cannot be opened gives an empty array, the same as an empty file; that is why the
// foreign-file test also records whether the file existed.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void putBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // ASSERT inside a void helper returns from the helper only; the calling test still sees the
    // failure.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

void sqliteScript(const QString& path, const char* script)
{
    sqlite3* db = nullptr;
    // The handle is closed before the result code is asserted, so a failing script does not leave
    // the connection open.
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    const int rc = sqlite3_exec(db, script, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << script;
}

// SQLite's own English texts, which must not reach the user.
bool speaksEnglish(const QString& message)
{
    // Case-insensitive substrings, so "Database" and "DATABASE" count as well; any one of them
    // marks the message as SQLite's own English text.
    for (const char* english : {"database", "readonly", "malformed", "unable", "attempt", "disk image", "locked", "I/O"})
        if (message.contains(QLatin1String(english), Qt::CaseInsensitive))
            return true;
    return false;
}

// What opening says, or "" when it opened.
QString openRefusal(const QString& path)
{
    // When opening succeeds, the returned handle is destroyed at once and the file is closed
    // before the empty result is returned.
    try {
        Database::open(path, fastOptions());
    } catch (const Error& e) {
        return e.message();
    }
    return {};
}

// One row of the table below: name becomes the test's suffix, make builds the file at the given
// path (or nothing at all), and message is the Spanish fragment the refusal must contain.
struct ForeignFileCase {
    const char* name;
    void (*make)(const QString& path);
    const char* message;
};

class OpeningForeignFiles : public ::testing::TestWithParam<ForeignFileCase> {};

// The file's existence and bytes are taken before opening, so the checks after the refusal can
// show that opening neither created, rewrote nor converted it.
TEST_P(OpeningForeignFiles, AreRefusedInSpanishAndLeftAsTheyWere)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("empresa.orvanta"));
    GetParam().make(file);
    const bool existed = QFile::exists(file);
    const QByteArray before = bytesOf(file);

    // The refusal must give the expected Spanish reason, name the file's path and contain none of
    // SQLite's English texts.
    const QString message = openRefusal(file);
    EXPECT_TRUE(message.contains(QString::fromUtf8(GetParam().message))) << message.toStdString();
    EXPECT_TRUE(message.contains(file)) << message.toStdString();
    EXPECT_FALSE(speaksEnglish(message)) << message.toStdString();

    // Nothing was created, switched to WAL or given a schema.
    EXPECT_EQ(QFile::exists(file), existed);
    EXPECT_EQ(bytesOf(file), before);
    // SQLite keeps its work files beside the database under these suffixes; none may appear after
    // a refused open.
    for (const char* side : {"-wal", "-shm", "-journal"})
        EXPECT_FALSE(QFile::exists(file + QLatin1String(side))) << side;
}

// The name generator uses each case's name, so a failure is reported as, for example,
// Table/OpeningForeignFiles.AreRefusedInSpanishAndLeftAsTheyWere/garbage.
INSTANTIATE_TEST_SUITE_P(
    Table, OpeningForeignFiles,
    ::testing::Values(
        ForeignFileCase{"missing", [](const QString&) {}, "no existe"},
        ForeignFileCase{"empty", [](const QString& p) { putBytes(p, QByteArray()); }, "está vacío"},
        ForeignFileCase{"garbage", [](const QString& p) { putBytes(p, QByteArray(4096, 'x')); },
                        "no es una base de datos de empresa"},
        ForeignFileCase{"headerOnly",
                        [](const QString& p) { putBytes(p, bytesOf(demoTemplate()).left(60)); },
                        "no es una base de datos de empresa"},
        ForeignFileCase{"anotherProgram",
                        [](const QString& p) { sqliteScript(p, "CREATE TABLE Clientes (Id INTEGER); INSERT INTO Clientes VALUES (1)"); },
                        "no es una base de datos de empresa"},
        ForeignFileCase{"anotherProgramEmpty",
                        [](const QString& p) { sqliteScript(p, "PRAGMA application_id = 1234; PRAGMA user_version = 0"); },
                        "no es una base de datos de empresa"},
        ForeignFileCase{"anotherProgramInWal",
                        [](const QString& p) {
                            // A foreign file that is already in WAL mode must still be refused
                            // without opening leaving -wal or -shm files beside it.
                            sqliteScript(p, "PRAGMA journal_mode = WAL; PRAGMA application_id = 1234; CREATE TABLE t (a)");
                        },
                        "no es una base de datos de empresa"}),
    [](const ::testing::TestParamInfo<ForeignFileCase>& info) { return std::string(info.param.name); });

// A company file cut to half its size; the refusal may come at opening or while reading through
// any of the three statements, and if nothing throws, the message stays empty and the checks fail.
TEST(OpeningCompanyFiles, ATruncatedCompanyIsCalledDamagedInSpanish)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("cortada.orvanta"));
    const QByteArray whole = bytesOf(demoTemplate());
    // Only the first half is kept, so a 200 KiB template becomes a 100 KiB file whose later pages
    // are missing.
    putBytes(file, whole.left(whole.size() / 2));
    QString message;
    try {
        const std::unique_ptr<Database> db = Database::open(file, fastOptions());
        // The pages that are left may open; reading the rest is refused.
        for (const char* statement : {"Exec juvGetContaCuentas @Opcion='01', @Cuenta=''",
                                      "Exec juvGetUsuarios @Opcion='D', @Consulta=''", "SELECT * FROM SYSDATA"})
            db->execute(QString::fromUtf8(statement));
    } catch (const Error& e) {
        message = e.message();
    }
    EXPECT_TRUE(message.contains(QStringLiteral("dañado o incompleto"))) << message.toStdString();
    EXPECT_TRUE(message.contains(file)) << message.toStdString();
    EXPECT_FALSE(speaksEnglish(message)) << message.toStdString();
}

TEST(OpeningCompanyFiles, AFileOrFolderThatCannotBeWrittenIsNamedInSpanish)
{
    struct Case {
        const char* name;
        bool folderReadOnly;
        const char* message;
    };
    // Two cases: write permission is taken from the file itself, or from the folder that holds it;
    // each expects its own Spanish sentence with %1 standing for that path.
    for (const Case& c : {Case{"file", false, "No se puede escribir en el archivo de la empresa '%1'"},
                          Case{"folder", true, "No se puede escribir en la carpeta '%1'"}}) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("empresa.orvanta"));
        ASSERT_TRUE(QFile::copy(demoTemplate(), file));
        const QByteArray before = bytesOf(file);
        // The expected text is filled in with the folder's path in the folder case and the file's
        // path otherwise.
        const QString expected = QString::fromUtf8(c.message).arg(c.folderReadOnly ? dir.path() : file);
        // The check runs inside testing_support::asOrdinaryUser, given the folder and the file;
        // the lambda returns an empty string when the refusal was right, or a description of what
        // went wrong.
        const QString failure = testing_support::asOrdinaryUser({dir.path(), file}, [&]() -> QString {
            const QString closed = c.folderReadOnly ? dir.path() : file;
            const QFile::Permissions open = QFile::permissions(closed);
            // Both owner and user write bits are cleared; the rest of the permissions stay as they
            // were.
            if (!QFile::setPermissions(closed, open & ~(QFile::WriteOwner | QFile::WriteUser)))
                return QStringLiteral("cannot take the write permission away");
            const QString message = openRefusal(file);
            // Permissions are restored before the message is judged, so the file can be read below
            // and the temporary folder removed.
            QFile::setPermissions(closed, open);
            if (!message.contains(expected) || speaksEnglish(message))
                return QStringLiteral("told: ") + message;
            return QString();
        });
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
        // The refused open must not have changed a byte of the file.
        EXPECT_EQ(bytesOf(file), before);
    }
}

// An older file while another station holds its lock to bring it up to date:
// opening waits its bounded time, then says in Spanish what happened and what
// to do, naming the file; once the lock is released the file opens, upgraded.
TEST(OpeningCompanyFiles, AFileAnotherStationIsUpgradingIsToldInSpanish)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("antigua.orvanta"));
    ASSERT_TRUE(QFile::copy(demoTemplate(), file));
    // Turning the copy into an older file means opening it has to write an upgrade and therefore
    // needs the write lock.
    testing_support::rollBackBeforeDayBalances(file);
    sqlite3* otra = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &otra), SQLITE_OK);
    // BEGIN IMMEDIATE makes this second connection take the write lock at once and keep it until
    // the ROLLBACK below.
    ASSERT_EQ(sqlite3_exec(otra, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    Options impatient = fastOptions();
    // With 50 ms, opening gives up almost at once instead of waiting out the usual timeout.
    impatient.busyTimeoutMs = 50;
    QString message;
    try {
        Database::open(file, impatient);
    } catch (const Error& e) {
        message = e.message();
    }
    // The lock is released before the checks run, so the final open can take it and finish the
    // upgrade.
    sqlite3_exec(otra, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(otra);
    EXPECT_TRUE(message.contains(file)) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("ocupado por otra estación"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("vuelva a intentarlo"))) << message.toStdString();
    EXPECT_FALSE(speaksEnglish(message)) << message.toStdString();
    // With the lock free, the same file opens and is brought up to the current version.
    const std::unique_ptr<Database> db = Database::open(file, fastOptions());
    EXPECT_EQ(pragma(*db, "PRAGMA user_version").toInt(), int(migrations().size()));
}

// A disk too full for the database's work files beside the company file, or
// for the upgrade of an older file: opening says so in Spanish, naming the
// file and what to do; the file is left whole (each step of an upgrade is
// all or nothing) and, with room again, opens up to date.
TEST(OpeningCompanyFiles, ADiskTooFullAtOpeningIsToldInSpanish)
{
    struct Case {
        const char* name;
        bool older;   // an older file: opening writes its upgrade
        // rlim_t is the POSIX resource-limit type; the limit caps how large a file may grow.
        rlim_t limit; // what the disk lets a file grow to
    };
    // 16 KiB is enough to fail on the work files beside a current file; 40 KiB is enough to fail
    // on the upgrade of an older one.
    for (const Case& c : {Case{"work files", false, 16 * 1024}, Case{"upgrade", true, 40 * 1024}}) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("empresa.orvanta"));
        ASSERT_TRUE(QFile::copy(demoTemplate(), file));
        if (c.older)
            testing_support::rollBackBeforeDayBalances(file);
        // The company file is already larger than the limit, so anything that makes a file grow
        // past it fails.
        ASSERT_GT(QFileInfo(file).size(), qint64(c.limit));
        const QByteArray before = bytesOf(file);
        QString message;
        {
            // The limit applies only inside this block; once it is lifted, the second open below
            // runs with room again.
            const testing_support::FileSizeLimit full(c.limit);
            message = openRefusal(file);
        }
        EXPECT_TRUE(message.contains(file)) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("espacio libre"))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("vuelva a intentarlo"))) << message.toStdString();
        EXPECT_FALSE(speaksEnglish(message)) << message.toStdString();
        // Only a current file must be byte for byte unchanged; an older file may keep the upgrade
        // steps that completed, each of them whole.
        if (!c.older) {
            EXPECT_EQ(bytesOf(file), before) << "nothing was written";
        }
        // With room again, the file opens at the latest version, and its saved balances match a
        // recount, so the interrupted upgrade left nothing half-counted.
        const std::unique_ptr<Database> db = Database::open(file, fastOptions());
        EXPECT_EQ(pragma(*db, "PRAGMA user_version").toInt(), int(migrations().size()));
        EXPECT_EQ(saldosDistintosDelRecuento(db->handle()), QStringList());
    }
}

// Every row of the chart and the journal, as text: what an upgrade must keep.
QString chartAndJournal(sqlite3* db)
{
    QString out;
    for (const char* query :
         {"SELECT * FROM ContaCuentas ORDER BY IdCuenta", "SELECT * FROM ContaDiario ORDER BY IdDiario",
          // The columns of the lines as migration 4 made them; later ones add the entry's date.
          "SELECT IdTabla, IdDiario, IdCuenta, IdSucursalKey, IdCentroCostoKey, IdSeccionKey, Debe, Haber"
          " FROM ContaDiarioLineas ORDER BY IdTabla"}) {
        // The third query names its columns explicitly, so columns added by later migrations do
        // not make the snapshot taken before the upgrade differ from the one taken after it.
        sqlite3_stmt* s = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, query, -1, &s, nullptr), SQLITE_OK) << query;
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(s); ++i)
                out += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i))) + u'|';
            out += u'\n';
        }
        sqlite3_finalize(s);
    }
    return out;
}

TEST(Database, AnOlderCompanyFileIsUpgradedWithItsDataIntact)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("antigua.orvanta"));
    // Dates are relative to today, so "yesterday" is always posted in the past and "tomorrow"
    // always lies in the future, whenever the test runs.
    const QString yesterday = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
    const QString tomorrow = QDate::currentDate().addDays(1).toString(Qt::ISODate);
    const QString earlier = QDate::currentDate().addMonths(-2).toString(Qt::ISODate);
    QString before;
    {
        // The file as the program of migration 4 left it: 150.00 posted yesterday,
        // 30.00 two months ago, 25.00 posted for tomorrow, a 7.00 draft.
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr), SQLITE_OK);
        // Builds the schema only up to migration 4, the older layout that opening must upgrade.
        migrate(raw, 4);
        // Amounts are stored at four decimal places: 1500000 is 150.00, 250000 is 25.00, 300000 is
        // 30.00 and 70000 is 7.00.
        const QString data = QStringLiteral(
            "INSERT INTO ContaTiposCuentas VALUES (1, 'Activo'), (4, 'Ingresos');"
            "INSERT INTO ContaCuentas (IdCuenta, Cuenta, CuentaKey, IdTipoCuenta, IdCuentaPadre, Suma, Diario,"
            " Presupuesto, Sucursal, CentroCosto, Seccion, IdUsuarioCrea, FechaCrea) VALUES"
            " ('1000', 'Activo', 'activo', 1, NULL, 'S', 'N', 'N', 'N', 'N', 'N', 'admin', '2020-01-01 08:00:00'),"
            " ('1001', 'Caja', 'caja', 1, '1000', 'N', 'S', 'N', 'N', 'N', 'N', 'admin', '2020-01-01 08:00:00'),"
            " ('4000', 'Ingresos', 'ingresos', 4, NULL, 'S', 'N', 'N', 'N', 'N', 'N', 'admin', '2020-01-01 08:00:00'),"
            " ('4001', 'Ventas', 'ventas', 4, '4000', 'N', 'S', 'N', 'N', 'N', 'N', 'admin', '2020-01-01 08:00:00');"
            "INSERT INTO ContaTiposPartidas (IdTipoPartidaKey, IdTipoPartida, TipoPartida, IdUsuarioCrea, FechaCrea)"
            " VALUES ('dia', 'DIA', 'Diario', 'admin', '2020-01-01 08:00:00');"
            "INSERT INTO ContaDiario (IdDiario, IdTipoPartidaKey, Fecha, Detalle, IdUsuarioCrea, IdUsuarioCreaKey,"
            " FechaCrea) VALUES (1, 'dia', '%1', 'Ayer', 'admin', 'admin', '%1 08:00:00'),"
            " (2, 'dia', '%2', 'Mañana', 'admin', 'admin', '%1 08:00:00'),"
            " (3, 'dia', '%1', 'Borrador', 'admin', 'admin', '%1 08:00:00'),"
            " (4, 'dia', '%3', 'Antes', 'admin', 'admin', '%3 08:00:00');"
            "INSERT INTO ContaDiarioLineas (IdDiario, IdCuenta, Debe, Haber) VALUES"
            " (1, '1001', 1500000, 0), (1, '4001', 0, 1500000), (2, '1001', 250000, 0), (2, '4001', 0, 250000),"
            " (3, '1001', 70000, 0), (3, '4001', 0, 70000), (4, '1001', 300000, 0), (4, '4001', 0, 300000);"
            "UPDATE ContaDiario SET Estado = 'C', Numero = IdDiario, IdUsuarioActualiza = 'admin',"
            " FechaActualiza = '%1 09:00:00' WHERE IdDiario IN (1, 2, 4);")
                                 .arg(yesterday, tomorrow, earlier);
        char* message = nullptr;
        // On failure, SQLite's error text is printed beside the result code.
        ASSERT_EQ(sqlite3_exec(raw, data.toUtf8().constData(), nullptr, nullptr, &message), SQLITE_OK) << message;
        before = chartAndJournal(raw);
        sqlite3_close(raw);
    }

    // Opening through the program runs the remaining migrations on this older file.
    const std::unique_ptr<Database> db = Database::open(file, fastOptions());
    EXPECT_EQ(pragma(*db, "PRAGMA user_version").toInt(), int(migrations().size()));
    EXPECT_EQ(pragma(*db, "PRAGMA application_id").toInt(), kApplicationId);
    EXPECT_EQ(chartAndJournal(db->handle()), before);
    // 4 accounts, 4 entries and 8 lines make 16 rows; this shows the snapshot actually held the
    // data and was not empty on both sides.
    EXPECT_EQ(before.count(u'\n'), 4 + 4 + 8);
    // Balances count the posted entries dated up to today (the monthly balances
    // the upgrade counted from the lines, and this month's days): not
    // tomorrow's, not the draft.
    const Result r = db->execute(QStringLiteral("Exec juvGetContaCuentas @Opcion='08'"));
    EXPECT_EQ(column(r, QStringLiteral("IdCuenta")), (QStringList{"1000", "1001", "4000", "4001"}));
    // Caja holds 150.00 from yesterday plus 30.00 from two months ago, which is 180.00; its parent
    // Activo adds up to the same. Ventas and Ingresos show the same figure as a credit, -180.00.
    // Tomorrow's 25.00 and the 7.00 draft are left out.
    const QList<double> balances = {180.0, 180.0, -180.0, -180.0};
    for (int i = 0; i < balances.size(); ++i)
        EXPECT_EQ(field(r, i, QStringLiteral("Saldo")).toDouble(), balances[i]) << i;
    // The kept figures the upgrade counted: every posted entry, tomorrow's too.
    EXPECT_GE(scalar(*db, "SELECT count(*) FROM ContaSaldosMes"), 2 * 2);
    EXPECT_EQ(saldosMesFueraDelRecuento(*db), 0);
    // 150.00 + 25.00 + 30.00, that is 1500000 + 250000 + 300000 = 2050000; tomorrow's entry
    // counts, the 7.00 draft does not.
    EXPECT_EQ(scalar(*db, "SELECT Debe FROM ContaDiarioTotales"), 1500000 + 250000 + 300000);
    // The posted lines carry their entry's date, the draft's none; the day
    // balances and the rest agree with a recount.
    EXPECT_EQ(scalar(*db, "SELECT count(*) FROM ContaDiarioLineas WHERE Fecha IS NOT NULL"), 6);
    EXPECT_EQ(saldosDistintosDelRecuento(db->handle()), QStringList());
}

TEST(Database, RefusesAPasswordCostOutOfRange)
{
    QTemporaryDir dir;
    Options options = fastOptions();
    // A memory cost of 1 is outside the allowed range, so creating the file must fail.
    options.passwordMemLimit = 1;
    EXPECT_THROW(Database::create(dir.filePath(QStringLiteral("a.orvanta")), options), Error);
}

// A demo company that was built completely leaves no -wal file and no ".creando" file behind; a
// second build onto an existing file is refused; and a path inside folders that do not exist yet
// still gets its file.
TEST(DemoCompany, RefusesAnExistingFileAndLeavesNothingHalfMade)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("demo.orvanta"));
    createDemoCompany(file, fastOptions());
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_FALSE(QFile::exists(file + QStringLiteral("-wal")));
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".creando")));
    EXPECT_THROW(createDemoCompany(file, fastOptions()), Error);
    const QString sub = dir.filePath(QStringLiteral("datos/orvanta/demo.orvanta"));
    createDemoCompany(sub, fastOptions());
    EXPECT_TRUE(QFile::exists(sub));
}

TEST_F(CompanyDbTest, RegisteredFunctionsAnswerOnEveryHandle)
{
    // FOLDKEY lowers the case, Ñ included, and drops the trailing spaces: 'SecretoÑ  ' becomes
    // 'secretoñ'.
    EXPECT_EQ(pragma(db(), "SELECT FOLDKEY('SecretoÑ  ')"), QStringLiteral("secretoñ"));
    EXPECT_EQ(pragma(db(), "SELECT length(GETDATE())"), QStringLiteral("19"));
    // NULL passes through FOLDKEY unchanged, so the comparison yields 1.
    EXPECT_EQ(pragma(db(), "SELECT FOLDKEY(NULL) IS NULL"), QStringLiteral("1"));
}

TEST_F(CompanyDbTest, ForeignKeysAreEnforced)
{
    // 'nadie' is not an existing user, so the insert must break a foreign key; it must not be
    // silently accepted.
    const RawOutcome outcome =
        execRaw(db(), QStringLiteral("INSERT INTO UsuariosPermisos VALUES ('nadie', 'zc00', 'ZC00')"));
    EXPECT_EQ(outcome.code, SQLITE_CONSTRAINT_FOREIGNKEY) << outcome.message.toStdString();
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT count(*) FROM UsuariosPermisos WHERE IdUsuarioKey = 'nadie'")), 0);
}

// hasMoved reports a rename away and, after renaming back, reports nothing; a copy placed at the
// same path still counts as moved, so the check follows the open file itself and not its name.
TEST_F(CompanyDbTest, AHandleTellsWhenItsFileIsMovedOrReplaced)
{
    EXPECT_FALSE(db().hasMoved());
    const QString elsewhere = dir_.filePath(QStringLiteral("movida.orvanta"));
    ASSERT_TRUE(QFile::rename(path(), elsewhere));
    EXPECT_TRUE(db().hasMoved());
    ASSERT_TRUE(QFile::rename(elsewhere, path()));
    EXPECT_FALSE(db().hasMoved()) << "the same file is back";
    // Another file at the same path is not the open one.
    ASSERT_TRUE(QFile::rename(path(), elsewhere));
    ASSERT_TRUE(QFile::copy(elsewhere, path()));
    EXPECT_TRUE(db().hasMoved());
}

TEST_F(CompanyDbTest, AReadProcedureCannotWrite)
{
    // A procedure declared with Access::Read, no parameters and no body; it exists only to build a
    // read-only Context.
    const ProcedureSpec procedure{"juvPrueba", Access::Read, {}, nullptr};
    const reader::Call call{QStringLiteral("juvPrueba"), {}};
    const Arguments args(procedure, call);
    sql::StatementCache cache(db().handle());
    PasswordHasher passwords(fastOptions());
    const Context context(db().handle(), Access::Read, args, cache, passwords);
    // On a read-only Context, preparing a SELECT is allowed, while preparing an UPDATE throws.
    EXPECT_NO_THROW(context.prepare("SELECT count(*) FROM Usuarios"));
    EXPECT_THROW(context.prepare("UPDATE Usuarios SET Activo = 1"), Error);
}

TEST_F(CompanyDbTest, AFailedStatementLeavesNoTransactionOpen)
{
    // After each failing statement, autocommit is 1, which shows that no transaction was left
    // open.
    EXPECT_THROW(run(QStringLiteral("Exec juvSetMenu @Opcion='A', @IdUsuario='nadie', @IdTabla=1")), Error);
    EXPECT_EQ(sqlite3_get_autocommit(db().handle()), 1);
    EXPECT_THROW(run(QStringLiteral("SELECT * FROM UsuariosClaves")), Error);
    EXPECT_EQ(sqlite3_get_autocommit(db().handle()), 1);
    // The handle still writes afterwards: the next correlative number is exactly one past the last
    // one.
    const qlonglong last = lastInSeries(db(), QStringLiteral("PACON"));
    EXPECT_EQ(field(run(QStringLiteral("exec juvGetCorrelativo @TIPO='PACON'")), 0, QStringLiteral("CORRELATIVO")),
              QVariant(last + 1));
    EXPECT_EQ(sqlite3_get_autocommit(db().handle()), 1);
}

TEST_F(CompanyDbTest, AWriterWaitsForAnotherHandlesWriteAndGetsAClearErrorWhenItLasts)
{
    Options impatient = fastOptions();
    impatient.busyTimeoutMs = 50;
    // A second handle to the same file, with a 50 ms wait so that the blocked write fails quickly.
    const std::unique_ptr<Database> other = Database::open(path(), impatient);
    // The fixture's handle now holds the write lock until the COMMIT below.
    ASSERT_EQ(sqlite3_exec(db().handle(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    try {
        other->execute(QStringLiteral("exec juvGetCorrelativo @TIPO='PACON'"));
        ADD_FAILURE() << "a second writer went through";
    } catch (const Error& e) {
        // The write through the other handle fails after its short wait, with a Spanish message
        // containing "ocupada".
        EXPECT_TRUE(e.message().contains(QStringLiteral("ocupada"))) << e.message().toStdString();
    }
    // Readers still read.
    EXPECT_EQ(other->execute(QStringLiteral("SELECT QJVER FROM SYSDATA")).rows.size(), 1);
    // Once the lock is released, the other handle's write goes through and takes the next number.
    ASSERT_EQ(sqlite3_exec(db().handle(), "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    const qlonglong last = lastInSeries(db(), QStringLiteral("PACON"));
    EXPECT_EQ(field(other->execute(QStringLiteral("exec juvGetCorrelativo @TIPO='PACON'")), 0,
                    QStringLiteral("CORRELATIVO")),
              QVariant(last + 1));
}

TEST_F(CompanyDbTest, TheFileIsReadableWithTheSqlite3Tool)
{
    // While this program holds the file open, as another workstation would.
    run(QStringLiteral("Exec juvSetUsuarios @IDUSUARIO='admin', @CLAVE='admin', @NUEVA='SecretoÑ', @OPCION='02'"));
    const QString taken = field(run(QStringLiteral("exec juvGetCorrelativo @TIPO='PACON'")), 0,
                                QStringLiteral("CORRELATIVO")).toString();
    EXPECT_EQ(sqliteTool(path(), QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    EXPECT_EQ(sqliteTool(path(), QStringLiteral("SELECT NOMCORP || '|' || QJVER FROM SYSDATA")),
              QStringLiteral("Distribuidora La Ceiba, S.A.|1.0.0.370"));
    EXPECT_EQ(sqliteTool(path(), QStringLiteral("SELECT Nombre FROM Usuarios WHERE IdUsuarioKey = 'contador'")),
              QStringLiteral("María José Ordóñez"));
    EXPECT_EQ(sqliteTool(path(), QStringLiteral("SELECT Ultimo FROM Correlativos WHERE TipoKey = 'pacon'")), taken);
    EXPECT_EQ(sqliteTool(path(), QStringLiteral("SELECT count(*) FROM MenuOpciones")), QStringLiteral("22"));
    // GROUP BY over the first ten characters gives a single row only when every stored hash has
    // the same prefix.
    EXPECT_EQ(sqliteTool(path(), QStringLiteral("SELECT substr(Hash, 1, 10) FROM UsuariosClaves GROUP BY 1")),
              QStringLiteral("$argon2id$"));
    // An empty output from foreign_key_check means that no row breaks a foreign key.
    EXPECT_EQ(sqliteTool(path(), QStringLiteral("PRAGMA foreign_key_check")), QString());
    const QString schema = sqliteTool(path(), QStringLiteral(".schema"));
    // The schema must not mention collations or the program's own functions, since the plain tool
    // could not run them.
    EXPECT_FALSE(schema.contains(QStringLiteral("COLLATE"), Qt::CaseInsensitive));
    EXPECT_FALSE(schema.contains(QStringLiteral("FOLDKEY"), Qt::CaseInsensitive));
    EXPECT_FALSE(schema.contains(QStringLiteral("GETDATE"), Qt::CaseInsensitive));
    // The tool can also write it, and this program reads what it wrote.
    sqliteTool(path(), QStringLiteral("UPDATE Parametros SET Valor = 'USD' WHERE ParametroKey = 'monedalocal'"), false);
    // The tool matched on ParametroKey 'monedalocal', while this query names Parametro
    // 'MonedaLocal'; both reach the same row.
    EXPECT_EQ(field(run(QStringLiteral("Select Valor From Parametros Where Parametro='MonedaLocal'")), 0,
                    QStringLiteral("Valor")),
              QVariant(QStringLiteral("USD")));
}

} // namespace

// A long answer read through readAll (which shares repeated texts and looks
// the declared types up once) holds the very values Statement::value gives
// row by row: texts of one length landing in the same shared slot, a column
// whose texts never repeat, amounts, Nulls and blobs among them.
TEST(LongAnswers, ReadEveryValueAsTheStatementGivesIt)
{
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &raw), SQLITE_OK);
    // The connection closes when the test leaves, early ASSERT exits included.
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, sqlite3_close);
    sql::exec(raw, "CREATE TABLE T (Codigo TEXT, Nombre TEXT, Unico TEXT, Largo TEXT, Monto AMOUNT_E4 INTEGER,"
                   " Cantidad INTEGER, Tasa REAL, Dato BLOB, Mezcla)");
    sql::Statement insert = sql::Statement::prepare(raw, QStringLiteral("INSERT INTO T VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)"));
    constexpr int kFilas = 3000;
    for (int i = 0; i < kFilas; ++i) {
        // 300 codes of one length: many share a slot of the cache.
        insert.bind(1, QStringLiteral("C%1").arg(i * 7919 % 300, 4, 10, QLatin1Char('0')));
        // Every eleventh row (0, 11, 22 and so on) has a Null name; the others repeat five texts.
        if (i % 11 == 0)
            insert.bindNull(2);
        else
            insert.bind(2, QStringLiteral("Cuenta ñ %1").arg(i % 5));
        insert.bind(3, QStringLiteral("único-%1").arg(i));
        // 150-character texts made of 'a', 'b' or 'c', repeating every three rows.
        insert.bind(4, QString(150, QChar(u'a' + i % 3)));
        // The stored amount for row 1 is 1*12345 - 7 = 12338.
        insert.bind(5, std::int64_t(i) * 12345 - 7);
        insert.bind(6, std::int64_t(i));
        insert.bind(7, i / 8.0);
        // A 3-byte blob in which every byte is i % 256.
        insert.bind(8, QByteArray(3, char(i % 256)));
        // A column without a declared type: its kind changes from row to row.
        if (i % 3 == 0)
            insert.bind(9, std::int64_t(i));
        else if (i % 3 == 1)
            insert.bind(9, QStringLiteral("x%1").arg(i % 4));
        else
            insert.bindNull(9);
        insert.run();
        // Resetting makes the same prepared statement ready for the next row's bindings.
        insert.reset();
    }

    const QString query = QStringLiteral("SELECT * FROM T ORDER BY rowid");
    sql::Statement leido = sql::Statement::prepare(raw, query);
    const Result result = sql::readAll(leido);
    ASSERT_EQ(result.rows.size(), kFilas);
    ASSERT_EQ(result.columns,
              QStringList({"Codigo", "Nombre", "Unico", "Largo", "Monto", "Cantidad", "Tasa", "Dato", "Mezcla"}));
    // A second statement over the same query is stepped row by row, to compare each cell with what
    // readAll returned.
    sql::Statement uno = sql::Statement::prepare(raw, query);
    int diferencias = 0;
    for (int r = 0; uno.step(); ++r)
        for (int c = 0; c < uno.columnCount(); ++c) {
            const QVariant esperado = uno.value(c), dado = result.rows[r][c];
            // Both the type and the value must match, so, for example, an integer 3 read back as
            // the text "3" counts as a difference.
            if (esperado.metaType() != dado.metaType() || esperado != dado) {
                // Only the first five differences are reported one by one; the total is checked
                // after the loop.
                if (++diferencias <= 5)
                    ADD_FAILURE() << "row " << r << " column " << c << ": " << dado.toString().toStdString()
                                  << " instead of " << esperado.toString().toStdString();
            }
        }
    EXPECT_EQ(diferencias, 0);
    // Row 1's Monto column, declared AMOUNT_E4, holds 12338 and reads back as 1.2338: the stored
    // value divided by 10000.
    EXPECT_EQ(result.rows[1][4].toDouble(), 1.2338); // an amount comes in units
}
