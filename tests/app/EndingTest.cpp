// The real program under a real window manager: where it must end, the
// process exits; its windows carry exactly their own titles.
#include "support/DemoCompany.h"
#include "support/Sql.h"
#include "support/VirtualDisplay.h"
#include "support/Wait.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The login caption must match character for character, including the run of 95 spaces between the
// name and the version.
const QString kLoginTitle = QStringLiteral("Orvanta Conta ®") + QString(95, QLatin1Char(' '))
    + QStringLiteral("Version: 1.0.0.370 del 06-MAR-2025");
// Passed by the tests that never type into the login window.
const QStringList kAutoLogin = {QStringLiteral("-u"), QStringLiteral("admin"), QStringLiteral("-p"),
                                QStringLiteral("admin"), QStringLiteral("-c"), QStringLiteral("0")};

// A title as a literal in the regular expression xdotool searches with.
QString escaped(const QString& title)
{
    QString out;
    for (QChar c : title) {
        if (QStringLiteral(".^$*+?()[]{}|\\").contains(c))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

// A workstation folder with the program, a stand-in updater that records its
// command line, and a workstation file with one connection to a demo company.
class ProgramEnd : public ::testing::Test {
protected:
    // One virtual display serves the whole suite. Every SetUp fails if it did not come up.
    static void SetUpTestSuite() { display = new testing_support::VirtualDisplay; }
    static void TearDownTestSuite()
    {
        delete display;
        display = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(display->ok()) << display->error().toStdString();
        ASSERT_TRUE(dir.isValid());
        program = dir.filePath(QStringLiteral("orvanta-conta"));
        // Copied into the temporary folder so the updater, the workstation file and the lock file
        // sit beside it. The owner execute bit is then set explicitly.
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORVANTA_APP_BINARY), program));
        QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);

        updaterLog = dir.filePath(QStringLiteral("novalt.args"));
        const QString updater = dir.filePath(QStringLiteral("Novalt"));
        QFile script(updater);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The script writes its arguments to the log and exits, so updaterArgs later shows whether
        // the program started it and with what.
        script.write(QStringLiteral("#!/bin/sh\necho \"$@\" > '%1'\n").arg(updaterLog).toUtf8());
        script.close();
        QFile::setPermissions(updater, QFile::permissions(updater) | QFileDevice::ExeOwner);

        company = dir.filePath(QStringLiteral("empresa.sqlite"));
        testing_support::copyDemoCompany(company);
        QFile ini(dir.filePath(QStringLiteral("Kelda.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // One connection, whose SERVER is the copied database file, so each test works on its own
        // copy.
        QTextStream(&ini) << "[GENERAL]\nCONEXIONES=1\n[CONEXION1]\nNOMBRE=Empresa Demo\nSERVER=" << company
                          << "\nDATABASE=OrvantaOne\nWEBSERVICE=0\n";
    }

    void TearDown() override
    {
        // Kills only a process still running, so a test that failed midway leaves nothing behind
        // for the next one.
        if (app.state() != QProcess::NotRunning) {
            app.kill();
            app.waitForFinished(10000);
        }
    }

    void start(const QStringList& args)
    {
        // Giving each test its own data, config and runtime folders keeps one run's settings from
        // carrying into the next.
        QProcessEnvironment env = display->environment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
        app.setProcessEnvironment(env);
        // The program's stderr shows in the test output.
        app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        app.start(program, args);
        ASSERT_TRUE(app.waitForStarted(10000));
    }

    // The one window of the program with exactly that title, once it is shown.
    unsigned long window(const QString& title)
    {
        unsigned long found = 0;
        // The anchors make the search match the whole title; removeIf then compares the title
        // literally as well.
        const QString pattern = QStringLiteral("^") + escaped(title) + QStringLiteral("$");
        testing_support::waitUntil(
            [&] {
                // The search also matches the plain-text name; the desktop
                // shows the UTF-8 one, which must be the caption itself.
                QList<unsigned long> ids = display->find(pattern);
                ids.removeIf([&](unsigned long w) { return display->title(w) != title; });
                // Zero when no window or more than one has the title. The wait also ends once the
                // program has exited, so an early exit fails quickly instead of waiting the full
                // 30 s.
                found = ids.size() == 1 ? ids.first() : 0;
                return found != 0 || app.state() == QProcess::NotRunning;
            },
            30000);
        return found;
    }

    // What the user does with the keyboard in that window.
    void press(unsigned long windowId, const QString& keys)
    {
        // The window is activated and synced before keys are sent, so the keystroke reaches it and
        // not whatever had focus.
        display->tool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                                                  QString::number(windowId)});
        display->tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys});
    }

    // Whether the program ended by itself with exit status 0.
    void expectEndedCleanly()
    {
        // Allows 30 s for the program to exit by itself. A crash or a non-zero code then fails the
        // two checks below.
        ASSERT_TRUE(app.waitForFinished(30000)) << "the program is still running";
        EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(app.exitCode(), 0);
    }

    QString updaterArgs() const
    {
        QFile f(updaterLog);
        // Empty when the updater never ran, because the log file then does not exist.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
    }

    static testing_support::VirtualDisplay* display;
    QTemporaryDir dir;
    QString program;
    QString company;
    QString updaterLog;
    QProcess app;
};

testing_support::VirtualDisplay* ProgramEnd::display = nullptr;

} // namespace

TEST_F(ProgramEnd, LoginClosedWithItsCloseBoxEndsTheProgram)
{
    start({});
    const unsigned long login = window(kLoginTitle);
    ASSERT_NE(login, 0UL) << "no window titled exactly as the login's caption";
    press(login, QStringLiteral("alt+F4")); // the window manager's close
    expectEndedCleanly();
}

TEST_F(ProgramEnd, AutomaticLoginThatStartsTheUpdaterEndsTheProgram)
{
    testing_support::runSql(company, "UPDATE SYSDATA SET QJVER = '1.0.0.99'"); // newer, compared as text
    start(kAutoLogin);
    expectEndedCleanly();
    // The updater must receive the database path, the value 10 after /m, and the same user,
    // password and connection as the automatic login.
    EXPECT_EQ(updaterArgs(), QStringLiteral("/s %1 /m 10 /u admin /p admin /c 0").arg(company));
}

TEST_F(ProgramEnd, RefusedVersionEndsTheProgramAfterItsMessage)
{
    // Refuses the running version for module QJ. The program must show an "Error" box, exit with
    // status 0 once it is dismissed, and never start the updater.
    testing_support::runSql(company, "INSERT INTO VersionesRechazadas (IdModuloKey, VersionKey, Version, Mensaje)"
                   " SELECT IdModuloKey, '1.0.0.370', '1.0.0.370', 'Esta version ya no puede usarse'"
                   " FROM Modulos WHERE IdModulo = 'QJ'");
    start(kAutoLogin);
    const unsigned long box = window(QStringLiteral("Error"));
    ASSERT_NE(box, 0UL) << "the refusal is shown first";
    press(box, QStringLiteral("Return"));
    expectEndedCleanly();
    EXPECT_TRUE(updaterArgs().isEmpty());
}

TEST_F(ProgramEnd, NewerVersionWhileAnotherInstanceRunsEndsWithoutTheUpdater)
{
    testing_support::runSql(company, "UPDATE SYSDATA SET QJVER = '1.0.0.99'");
    // Holding this lock beside the copied program makes the run see another instance. tryLock(0)
    // must succeed at once.
    QLockFile running(dir.filePath(QStringLiteral("orvanta-conta.lock"))); // the other instance
    ASSERT_TRUE(running.tryLock(0));
    start(kAutoLogin);
    const unsigned long box = window(QStringLiteral("Error al Actualizar"));
    ASSERT_NE(box, 0UL);
    press(box, QStringLiteral("Return"));
    expectEndedCleanly();
    EXPECT_TRUE(updaterArgs().isEmpty());
}

TEST_F(ProgramEnd, MenuCarriesItsOwnTitleAndClosingItEndsTheProgram)
{
    start(kAutoLogin);
    // The menu's window must carry exactly this caption, and closing it must end the process.
    const unsigned long menu = window(QStringLiteral("Orvanta Contabilidad ®"));
    ASSERT_NE(menu, 0UL) << "no window titled exactly as the menu's caption";
    press(menu, QStringLiteral("alt+F4"));
    expectEndedCleanly();
}
