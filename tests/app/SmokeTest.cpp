// Starts the real program on a new workstation, as a first-time user would.
#include "support/Wait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>

namespace {

// LastLogin of a user in a company file; empty while not set or unreadable.
QString lastLogin(const QString& company, const char* user)
{
    sqlite3* db = nullptr;
    QString out;
    if (sqlite3_open_v2(company.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT LastLogin FROM Usuarios WHERE IdUsuario = ?1", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, user, -1, SQLITE_STATIC);
            if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL)
                out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

} // namespace

TEST(Program, FirstStartCreatesTheDemoCompanyAndLogsInFromTheCommandLine)
{
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("orvanta-conta"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORVANTA_APP_BINARY), program));
    QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);

    QProcess app;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    app.setProcessEnvironment(env);
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app.start(program, {QStringLiteral("-u"), QStringLiteral("admin"), QStringLiteral("-p"), QStringLiteral("admin"),
                        QStringLiteral("-c"), QStringLiteral("0")});
    ASSERT_TRUE(app.waitForStarted(10000));

    const QString company = dir.filePath(QStringLiteral("data/orvanta-conta/empresa-demo.sqlite"));
    // The session load records the login: the program went through login and session load.
    ASSERT_TRUE(testing_support::waitUntil([&] { return !lastLogin(company, "admin").isEmpty(); }, 60000));
    EXPECT_FALSE(app.waitForFinished(500)) << "the program stays up, at its menu";
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("Kelda.ini"))));
    app.terminate();
    if (!app.waitForFinished(10000))
        app.kill();
    // Ended by the signal, not on its own before it.
    EXPECT_EQ(app.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(app.exitCode(), SIGTERM);
}
