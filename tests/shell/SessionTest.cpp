/*
 * Checks the steps around a session. These cover the text comparison of versions, the update check
 * that may end the program and start an external updater, and the timer that repeats that check at
 * the server's interval. They also cover clamping of out-of-range company numbers, forced password
 * changes, and a login that fails halfway. Free TESTs feed tables of cases to the plain helper
 * functions. The Session fixture reuses ShellTest's temporary workstation, scripted dialogs and
 * recorded program end, and adds installUpdater. Tests that log in several times in one body
 * delete the loaded forms and call resetSession between rounds.
 */
#include "ShellFixture.h"

#include "shell/fLogin.h"
#include "shell/frmMenu.h"
#include "shell/frmSys_Password.h"
#include "shell/zCommon.h"

#include "platform/db/Driver.h"
#include "support/Wait.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTimer>

#include <limits>

using namespace platform::ui;

TEST(VersionComparison, IsATextComparisonOfCharacterCodes)
{
    struct Case {
        const char* qjver;
        bool newer;
    };
    const Case cases[] = {
        {"1.0.0.370", false}, {"1.0.0.99", true},   {"1.0.0.1000", false}, {"1.0.0.370 ", true},
        {"1.0.0.371", true},  {"1.0.0.37", false},  {"", false},           {"2", true},
        {"1.0.0.370a", true}, {"1.0.0.370A", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VersionMasNueva(QString::fromLatin1(c.qjver), QStringLiteral("1.0.0.370")), c.newer) << c.qjver;
    // 'a' is 97 and 'A' is 65, so the lower-case version counts as newer.
    EXPECT_TRUE(VersionMasNueva(QStringLiteral("1.0.0.370a"), QStringLiteral("1.0.0.370A"))) << "case counts";
}

class Session : public ShellTest {
protected:
    // A stand-in for the suite's updater that records its command line.
    QString installUpdater()
    {
        // The script joins its arguments with '|' into a temporary file and then moves it into
        // place, so a waiting test never reads a half-written file.
        const QString script = dir.filePath(QStringLiteral("Novalt"));
        QFile f(script);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nprintf '%s|' \"$@\" > \"$(dirname \"$0\")/novalt.args.tmp\"\n"
                "mv \"$(dirname \"$0\")/novalt.args.tmp\" \"$(dirname \"$0\")/novalt.args\"\n");
        f.close();
        // Owner-only execute permission, so the program can start the script directly.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Returns the file the script will write, not the script itself.
        return dir.filePath(QStringLiteral("novalt.args"));
    }
};

TEST_F(Session, NewerVersionEndsTheProgramAndStartsTheUpdaterUnlessAnotherInstanceRuns)
{
    sql("UPDATE SYSDATA SET QJVER = '1.0.0.99'");
    // The server name as the file holds it, blanks and all.
    ASSERT_TRUE(EscribirINI(ini, QStringLiteral("CONEXION1"), QStringLiteral("SERVER"), company));
    const QString updater = dir.filePath(QStringLiteral("Novalt"));

    struct Case {
        const char* name;
        bool otherInstance;
        bool updaterInstalled;
        QString message; // the one message shown, none when empty
        QString title;
        Buttons buttons;
    };
    // Without an updater, starting it shows its failure: the last case shows
    // that nothing was started by the absence of that message.
    const Case cases[] = {
        {"updater started", false, true, {}, {}, Buttons::Ok},
        {"updater missing", false, false, QStringLiteral("No se pudo iniciar el actualizador ") + updater,
         QStringLiteral("Error"), Buttons::Ok},
        {"another instance", true, false,
         QStringLiteral("Hay una nueva version disponible, Debe cerrar todas las ventanas de Orvanta "
                        "Produccion antes de hacer el update"),
         QStringLiteral("Error al Actualizar"), Buttons::OkCancel},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own lock file, so a lock left by one case cannot decide the next one.
        const QString lockPath = dir.filePath(QStringLiteral("instance%1.lock").arg(++n));
        QLockFile other(lockPath);
        if (c.otherInstance) {
            // tryLock(0) does not wait. The held lock makes TomarInstancia fail for the program.
            ASSERT_TRUE(other.tryLock(0));
        }
        EXPECT_EQ(TomarInstancia(lockPath), !c.otherInstance);
        // Removed every round, so the missing-updater case really finds no file.
        QFile::remove(updater);
        const QString args = c.updaterInstalled ? installUpdater() : QString();
        dialogs.clear();
        ended.reset();
        platform::db::clearStatementLog();

        logIn(QStringLiteral("admin"), QStringLiteral("admin"));
        // All three cases end the program with code 0 and never show a usable menu.
        EXPECT_EQ(ended, 0);
        EXPECT_FALSE(isLoaded<frmMenu>() && form<frmMenu>().isVisible());
        EXPECT_EQ(sent(QStringLiteral("juvGetVersion")), 0);
        if (c.message.isEmpty()) {
            // The streamed text is evaluated only when the expectation fails, that is, when a
            // message exists.
            EXPECT_TRUE(dialogs.messages().empty()) << dialogs.messages()[0].text.toStdString();
        } else {
            ASSERT_EQ(dialogs.messages().size(), 1u);
            EXPECT_EQ(dialogs.messages()[0].text, c.message);
            EXPECT_EQ(dialogs.messages()[0].title, c.title);
            EXPECT_EQ(dialogs.messages()[0].buttons, c.buttons);
        }
        if (c.updaterInstalled) {
            // The updater runs as a separate process, so its argument file is polled for up to 20
            // s.
            ASSERT_TRUE(testing_support::waitUntil([&] { return QFile::exists(args); }, 20000));
            QFile f(args);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(QString::fromUtf8(f.readAll()),
                      QStringLiteral("/s|%1|/m|10|/u|admin|/p|admin|/c|0|").arg(company));
        }

        // Once released, the same lock can be taken, so a later round starts clean.
        other.unlock();
        EXPECT_TRUE(TomarInstancia(lockPath));
        for (Form* f : loadedForms())
            delete f;
        resetSession();
    }
}

TEST(UpdaterCommandLine, ServerIsTrimmedTheTypedValuesAreNot)
{
    struct Case {
        const char* server;
        const char* sent;
    };
    // Only the server is trimmed: blanks at either end go, while inner blanks and the backslash
    // stay. An all-blank server becomes empty. The user and password keep their blanks, and the
    // final number appears after /c.
    const Case cases[] = {
        {"  SRVCONTA", "SRVCONTA"},
        {"SRVCONTA   ", "SRVCONTA"},
        {"  SRV CONTA\\SQL  ", "SRV CONTA\\SQL"},
        {"SRVCONTA", "SRVCONTA"},
        {"   ", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ArgumentosActualizador(QString::fromUtf8(c.server), QStringLiteral(" ana "), QStringLiteral("cl ave "), 2),
                  (QStringList{QStringLiteral("/s"), QString::fromUtf8(c.sent), QStringLiteral("/m"), QStringLiteral("10"),
                               QStringLiteral("/u"), QStringLiteral(" ana "), QStringLiteral("/p"),
                               QStringLiteral("cl ave "), QStringLiteral("/c"), QStringLiteral("2")}))
            << c.server;
    }
}

TEST_F(Session, UnreachableServerDuringTheUpdateCheckIsShownOnce)
{
    // The connection points into a folder that does not exist, so the check fails on opening.
    CadenaConexion = ArmarCadenaConexion(dir.filePath(QStringLiteral("no/such/folder/x.sqlite")));
    EXPECT_FALSE(VerificarActualizacion(QStringLiteral("admin"), QStringLiteral("admin"), 0));
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Error"));
    EXPECT_FALSE(dialogs.messages()[0].text.isEmpty());
    // A failed check shows one Error dialog, leaves no connection open and does not end the
    // program.
    EXPECT_FALSE(Conexion);
    EXPECT_FALSE(ended.has_value());
}

TEST_F(Session, RefusedVersionEndsAfterItsMessage)
{
    sql("UPDATE SYSDATA SET QJVER = '1.0.0.300'");
    VersionModulo = QStringLiteral("1.0.0.300");
    Main({});
    VersionModulo = QStringLiteral("1.0.0.300");
    fLogin& l = form<fLogin>();
    l.tUsuario->setText(QStringLiteral("admin"));
    l.tClave->setText(QStringLiteral("admin"));
    l.cLogIn_Click();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Error"));
    EXPECT_TRUE(dialogs.messages()[0].text.contains(QStringLiteral("1.0.0.300")));
    // The server refuses this version: its message names the version, and the program ends with 0
    // after the message.
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(sent(QStringLiteral("Exec juvGetVersion @IdModulo='QJ', @Version='1.0.0.300'")), 1);
}

TEST_F(Session, TheServerSetsTheRhythmOfTheVersionCheck)
{
    sql("UPDATE Modulos SET IntervaloVersion = 50");
    logIn(QStringLiteral("admin"), QStringLiteral("admin"));
    ASSERT_TRUE(dialogs.messages().empty());
    // A 50 ms interval from Modulos yields three checks quickly. The wait gives up after 10 s.
    ASSERT_TRUE(testing_support::waitUntil([] { return sent(QStringLiteral("juvGetVersion")) >= 3; }, 10000));

    sql("UPDATE Modulos SET IntervaloVersion = 0");
    // Setting the interval to 0 must stop the timer itself, not just skip the checks.
    ASSERT_TRUE(testing_support::waitUntil([] { return !form<zCommon>().timerVersion->isActive(); }, 10000));
    // Counted only after the timer went inactive, as the baseline the probe must leave unchanged.
    const int checks = sent(QStringLiteral("juvGetVersion"));
    // Timers fire in the order they fall due: by the third tick of one of the
    // same rhythm started now, a running check timer would have fired.
    int ticks = 0;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&ticks] { ++ticks; });
    probe.start(50);
    ASSERT_TRUE(testing_support::waitUntil([&ticks] { return ticks >= 3; }, 10000));
    EXPECT_EQ(sent(QStringLiteral("juvGetVersion")), checks) << "a Timer of 0 stops the checks";
    EXPECT_FALSE(ended.has_value());
}

TEST_F(Session, NumbersOutOfRangeInTheCompanyDataReadAsTheNearestBound)
{
    // A plain conversion of 1e300 overflows: the sanitizers halt on it, and
    // without them it gives a negative account length.
    sql("UPDATE SYSDATA SET ContaLargoCuentas = 1e300, IdCliente = -1e300");
    logIn(QStringLiteral("admin"), QStringLiteral("admin"));
    ASSERT_TRUE(dialogs.messages().empty());
    // 1e300 is clamped to INT_MAX and −1e300 to INT_MIN, not wrapped.
    EXPECT_EQ(ContaLargoCuentas, std::numeric_limits<int>::max());
    EXPECT_EQ(IdCliente, std::numeric_limits<int>::min());
}

TEST_F(Session, UnreachableServerIsToldOnceAndTheProgramGoesOn)
{
    // A missing file fails on opening, before any statement: the opens are counted.
    const QString gone = ArmarCadenaConexion(dir.filePath(QStringLiteral("gone/empresa.sqlite")));
    int failedChecks = 0;
    // Every opening still goes to the real driver; only the openings of the missing file are
    // counted.
    platform::db::setDriverFactory([&](const QString& connection, int timeout) {
        failedChecks += connection == gone ? 1 : 0;
        return platform::db::openDriver(connection, timeout);
    });
    // Restores the default factory on every exit from the test, including the early return of a
    // failed ASSERT.
    struct Restore {
        ~Restore() { platform::db::setDriverFactory({}); }
    } restore;

    sql("UPDATE Modulos SET IntervaloVersion = 50");
    logIn(QStringLiteral("admin"), QStringLiteral("admin"));
    ASSERT_TRUE(dialogs.messages().empty());
    // Switched after login, so only the repeating checks hit the missing file.
    CadenaConexion = gone;
    ASSERT_TRUE(testing_support::waitUntil([&] { return failedChecks >= 3; }, 10000));
    // Three failed checks produce one dialog, and the timer stays active.
    EXPECT_EQ(dialogs.messages().size(), 1u);
    EXPECT_FALSE(ended.has_value());
    EXPECT_TRUE(form<zCommon>().timerVersion->isActive()) << "the checks go on";
}

TEST(VersionTimer, IntervalFromTheServer)
{
    // 0 (or less) means no further checks; the timer takes at most INT_MAX ms.
    const std::pair<qint64, int> cases[] = {
        {0, 0}, {-5, 0}, {1, 1}, {50, 50}, {300000, 300000},
        {2147483647, 2147483647}, {2147483648LL, 2147483647}, {99999999999LL, 2147483647},
    };
    for (const auto& [timer, interval] : cases)
        EXPECT_EQ(IntervaloVersion(timer), interval) << timer;
}

TEST_F(Session, ForcedPasswordChange)
{
    // This user must change the password. Login shows the notice, disables the menu and opens the
    // password form.
    logIn(QStringLiteral("auxiliar"), QStringLiteral("cambiame"));
    ASSERT_TRUE(CambiarClave);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text,
              QStringLiteral("El administrador ha indicado que debe cambiar su contraseña para continuar."));
    frmMenu& menu = form<frmMenu>();
    EXPECT_FALSE(menu.isEnabled());
    ASSERT_TRUE(isLoaded<frmSys_Password>());
    frmSys_Password& pw = form<frmSys_Password>();

    struct Case {
        const char* current;
        const char* fresh;
        const char* again;
        const char* message;
    };
    // In order, the refusals are: new equal to current once trimmed, new and repetition differing,
    // an all-blank new password, and a wrong current one. Each keeps the form loaded and the flag
    // set.
    const Case refusals[] = {
        {"cambiame", " cambiame ", " cambiame", "La clave no puede ser la misma que la actual"},
        {"cambiame", "nueva1", "nueva2", "LA NUEVA CLAVE NO CONCUERDA"},
        {"cambiame", "   ", "", "La nueva clave no puede quedar vacia"},
        {"equivocada", "nueva1", "nueva1", "CLAVE ACTUAL INVALIDA"},
    };
    for (const Case& c : refusals) {
        dialogs.clear();
        pw.cAnterior->setText(QString::fromUtf8(c.current));
        pw.cActual->setText(QString::fromUtf8(c.fresh));
        pw.cActual2->setText(QString::fromUtf8(c.again));
        pw.btActualizar_Click();
        ASSERT_EQ(dialogs.messages().size(), 1u) << c.message;
        EXPECT_EQ(dialogs.messages()[0].text, QString::fromUtf8(c.message));
        EXPECT_TRUE(isLoaded<frmSys_Password>());
        EXPECT_TRUE(CambiarClave);
    }
    // Checks the title of the last refusal.
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Error"));

    // New and repetition differing by a trailing blank are accepted; the blank is not stored.
    dialogs.clear();
    pw.cAnterior->setText(QStringLiteral("cambiame"));
    pw.cActual->setText(QStringLiteral("Nueva-Clave1"));
    pw.cActual2->setText(QStringLiteral("Nueva-Clave1 "));
    pw.btActualizar_Click();
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_FALSE(CambiarClave);
    EXPECT_FALSE(isLoaded<frmSys_Password>());
    EXPECT_TRUE(menu.isEnabled());
    EXPECT_FALSE(ended.has_value());
    // Read straight from the file. The new password is given in small letters and the test expects
    // an empty Error column.
    const auto answer = direct(QStringLiteral(
        "Exec juvGetUsuarios @Opcion='03', @IdUsuario='auxiliar', @Contrasena='nueva-clave1', @Modulo='QJ'"));
    ASSERT_EQ(answer.rows.size(), 1);
    EXPECT_EQ(answer.rows[0][answer.columns.indexOf(QStringLiteral("Error"))].toString(), QString());
}

TEST_F(Session, LeavingAForcedPasswordChangeEndsTheProgram)
{
    logIn(QStringLiteral("auxiliar"), QStringLiteral("cambiame"));
    ASSERT_TRUE(isLoaded<frmSys_Password>());
    // Leaving a forced change ends the program with 0, unlike leaving the optional one from the
    // menu.
    form<frmSys_Password>().btRegresar_Click();
    EXPECT_EQ(ended, 0);
}

TEST_F(Session, ALoginThatFailsHalfWayLeavesNothingToTheNextOne)
{
    // A second company, told apart by its name and by the name of one menu group.
    const QString other = dir.filePath(QStringLiteral("otra.sqlite"));
    // The second company differs in its name and in the name of group za, so a leak from the first
    // login would show.
    testing_support::copyDemoCompany(other);
    sqlOn(other, "UPDATE SYSDATA SET NOMCORP = 'Otra Empresa';"
                 "UPDATE MenuGrupos SET Nombre = 'Grupo de la otra' WHERE IdMenuKey = 'za'");
    // This becomes CONEXION2, which is row 1 in the login list.
    addConnection(QStringLiteral("Otra"), other);

    struct Case {
        const char* breakage; // on the first company, after which its login fails
        const char* step;
    };
    // One breakage fails the login while the session data is loaded; the other fails it during the
    // update check.
    const Case cases[] = {
        {"DELETE FROM SYSDATA", "session load"},
        {"ALTER TABLE SYSDATA DROP COLUMN QJVER", "update check"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // A fresh copy per case, because each breakage damages the file.
        const QString first = dir.filePath(QStringLiteral("primera%1.sqlite").arg(++n));
        testing_support::copyDemoCompany(first);
        sqlOn(first, c.breakage);
        // CONEXION1 is pointed at the damaged copy.
        ASSERT_TRUE(EscribirINI(ini, QStringLiteral("CONEXION1"), QStringLiteral("SERVER"), first));
        dialogs.clear();
        Main({});
        fLogin& l = form<fLogin>();
        // A user who must change the password, on the first company: it fails.
        l.IdConexion->setRow(0);
        l.tUsuario->setText(QStringLiteral("auxiliar"));
        l.tClave->setText(QStringLiteral("cambiame"));
        l.cLogIn_Click();
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Error"));
        ASSERT_TRUE(isLoaded<fLogin>());
        EXPECT_FALSE(isLoaded<frmMenu>());
        // Nothing the failed login set remains: no forced change, no user, no server.
        EXPECT_FALSE(CambiarClave);
        EXPECT_TRUE(IdUsuario.isEmpty());
        EXPECT_TRUE(Servidor.isEmpty());

        // The administrator on the other company: its own menu, no password change.
        dialogs.clear();
        l.IdConexion->setRow(1);
        l.tUsuario->setText(QStringLiteral("admin"));
        l.tClave->setText(QStringLiteral("admin"));
        l.cLogIn_Click();
        EXPECT_TRUE(dialogs.messages().empty()) << dialogs.messages()[0].text.toStdString();
        ASSERT_TRUE(isLoaded<frmMenu>());
        frmMenu& menu = form<frmMenu>();
        EXPECT_TRUE(menu.isVisible());
        EXPECT_TRUE(menu.isEnabled());
        EXPECT_FALSE(CambiarClave);
        EXPECT_FALSE(isLoaded<frmSys_Password>());
        EXPECT_EQ(IdUsuario, QStringLiteral("admin"));
        // Everything shown comes from the second connection: the server path, the company name,
        // status panel 2 and the renamed group.
        EXPECT_EQ(Servidor, other);
        EXPECT_EQ(menu.lEmpresa->text(), QStringLiteral("Otra Empresa"));
        EXPECT_EQ(menu.SBMain_PanelText(2), QStringLiteral("Otra"));
        QStringList groups;
        for (int i = 0; i < menu.lvMenu->topLevelItemCount(); ++i)
            groups << menu.lvMenu->topLevelItem(i)->text(1);
        EXPECT_TRUE(groups.contains(QStringLiteral("Grupo de la otra"))) << groups.join(u',').toStdString();

        // Deleting the forms and resetting the session lets the next case call Main from scratch.
        for (Form* f : loadedForms())
            delete f;
        resetSession();
    }
}
