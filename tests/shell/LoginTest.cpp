/*
 * Drives the login path end to end: command-line switches into session globals, and the fLogin
 * window started through Main on the ShellTest fixture. It covers the statements sent, refusals,
 * unusable connections, automatic login and its retry from the connections editor, key filtering,
 * password echo, and how closing ends the program. The fixture supplies the company database, the
 * profile file, recorded dialogs, the ended exit code and the form helpers. Statements are checked
 * twice: as platform::db logs them with the password masked, and as the database receives them
 * through ReceivedStatements.
 */
#include "ShellFixture.h"
#include "shell/frmSys_Password.h"

#include "shell/fLogin.h"
#include "shell/frmCat_Conexiones.h"
#include "shell/frmCat_ConexionesData.h"
#include "shell/frmLogin.h"
#include "shell/frmMenu.h"

#include "platform/db/ConnectionString.h"
#include "support/ReceivedStatements.h"
#include "support/Typing.h"

#include <QTest>

using namespace platform::ui;

// A switch starts with '/' or '-' in any case and takes the very next blank-separated token as its
// value, even an empty token or one that looks like another switch; unknown tokens are skipped. In
// these cases IngresoAutomatico is 1 only when user, password and connection all end up non-empty.
TEST(CommandLine, SwitchesInAnyCaseTakeTheNextTokenAsWritten)
{
    struct Case {
        const char* line;
        const char* user;
        const char* password;
        const char* connection;
        int automatic;
    };
    const Case cases[] = {
        {"/U Admin /P Se/cReT /C 1", "Admin", "Se/cReT", "1", 1},
        {"-u admin -p admin -c 0", "admin", "admin", "0", 1},
        {"-u admin -p admin", "admin", "admin", "", 0},
        {"-u  admin -p x -c 0", "", "x", "0", 0}, // two blanks: the empty token is the value
        {"-u admin -p x -c", "admin", "x", "", 0}, // a switch as last token has no value
        {"-u -p -c 0", "-p", "", "0", 0},         // a value is never read as a switch
        {"otro -U a -x b -P c -C 2", "a", "c", "2", 1},
        {"", "", "", "", 0},
    };
    for (const Case& c : cases) {
        LeerLineaComandos(QString::fromUtf8(c.line));
        EXPECT_EQ(ParamUsuario, QString::fromUtf8(c.user)) << c.line;
        EXPECT_EQ(ParamClave, QString::fromUtf8(c.password)) << c.line;
        EXPECT_EQ(ParamConexion, QString::fromUtf8(c.connection)) << c.line;
        EXPECT_EQ(IngresoAutomatico, c.automatic) << c.line;
    }
    // Clears the globals again so a later test does not start with an automatic login.
    LeerLineaComandos(QString());
}

// start runs the program's Main with the given arguments and returns the login window it leaves
// loaded. type sets both boxes directly, bypassing the key filters that testing_support::type goes
// through.
class Login : public ShellTest {
protected:
    fLogin& start(const QStringList& args = {})
    {
        Main(args);
        return form<fLogin>();
    }
    void type(fLogin& login, const QString& user, const QString& password)
    {
        login.tUsuario->setText(user);
        login.tClave->setText(password);
    }
};

TEST_F(Login, CaptionTitleAndConnectionList)
{
    // The fixture's own connection is row 0, so the added one is row 1 and the list has two rows.
    addConnection(QStringLiteral("Sucursal; Norte"), QStringLiteral("/srv/norte.sqlite"));
    fLogin& login = start();
    // The title is the module caption, then 95 blanks, then the version text.
    EXPECT_EQ(login.windowTitle(), QStringLiteral("Orvanta Conta ®") + QString(95, QLatin1Char(' '))
                                       + QStringLiteral("Version: 1.0.0.370 del 06-MAR-2025"));
    EXPECT_EQ(login.Modulo->text(), QStringLiteral("Orvanta Conta ®"));
    ASSERT_EQ(login.IdConexion->rowCount(), 2);
    EXPECT_EQ(login.IdConexion->row(), 0);
    EXPECT_EQ(login.IdConexion->text(1, 0), QStringLiteral("Sucursal; Norte"));
    EXPECT_EQ(login.IdConexion->text(1, 1), QStringLiteral("/srv/norte.sqlite")) << "a ';' shifts no column";
    // Only column 0, the connection name, stays visible.
    for (int c = 1; c <= 5; ++c)
        EXPECT_TRUE(login.IdConexion->isColumnHidden(c));
}

TEST_F(Login, GoodLoginLoadsTheSessionAndShowsTheMenu)
{
    // Clears every login time first, so the check at the end sees only what this login wrote.
    sql("UPDATE Usuarios SET LastLogin = NULL");
    const QDateTime before = QDateTime::currentDateTime();
    fLogin& login = start();
    QPointer<fLogin> guard(&login);
    type(login, QStringLiteral("admin"), QStringLiteral("admin"));
    testing_support::ReceivedStatements received;
    // A real mouse click, so the button's signal path is exercised and not only its slot.
    QTest::mouseClick(login.cLogIn, Qt::LeftButton);
    // The streamed text is evaluated only on failure, when there is a message to index.
    ASSERT_TRUE(dialogs.messages().empty()) << dialogs.messages()[0].text.toStdString();

    EXPECT_FALSE(isLoaded<fLogin>());
    ASSERT_TRUE(isLoaded<frmMenu>());
    frmMenu& menu = form<frmMenu>();
    EXPECT_TRUE(menu.isVisible());
    // Panels 1 to 3 hold the user's name, the connection name and the version.
    EXPECT_EQ(menu.SBMain_PanelText(1), QStringLiteral("Administrador del Sistema"));
    EXPECT_EQ(menu.SBMain_PanelText(2), QStringLiteral("Empresa Demo"));
    EXPECT_EQ(menu.SBMain_PanelText(3), QStringLiteral("1.0.0.370"));
    EXPECT_EQ(IdUsuario, QStringLiteral("admin"));
    EXPECT_EQ(Servidor, company);
    EXPECT_EQ(NombreEmpresa, QStringLiteral("Distribuidora La Ceiba, S.A."));
    EXPECT_EQ(ContaFormatoCuentas, QStringLiteral("#-#-##-##-###"));
    EXPECT_EQ(ContaLargoCuentas, 9);
    EXPECT_EQ(IndiceLogo, 3);
    EXPECT_EQ(menu.lEmpresa->text(), NombreEmpresa);
    EXPECT_FALSE(CambiarClave);
    EXPECT_FALSE(ended.has_value());

    // The statements of the road, in order, with the password masked in the log.
    const QStringList log = platform::db::statementLog();
    // The expected order is: check the user, load the menu, read SYSDATA, stamp the login time,
    // then read and check the version.
    const QStringList expected = {
        QStringLiteral("Exec juvGetUsuarios @Opcion='03', @IdUsuario='admin', @Contrasena='***', @Modulo='QJ'"),
        QStringLiteral("Exec juvGetMenu @Opcion = 'A', @IdModulo = 'QJ'"),
        QStringLiteral("SELECT * FROM SYSDATA"),
        QStringLiteral("Update Usuarios Set LastLogin=GetDate() Where IdUsuario='admin'"),
        QStringLiteral("SELECT QJVER FROM SYSDATA"),
        QStringLiteral("Exec juvGetVersion @IdModulo='QJ', @Version='1.0.0.370'"),
    };
    ASSERT_EQ(log.size(), expected.size()) << log.join(QLatin1Char('\n')).toStdString();
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(log[i], expected[i]);
    EXPECT_EQ(received.texts(QStringLiteral("Exec juvGetUsuarios")),
              QStringList{QStringLiteral(
                  "Exec juvGetUsuarios @Opcion='03', @IdUsuario='admin', @Contrasena='admin', @Modulo='QJ'")})
        << "the database gets the password the log masks";

    // The login time is the user's own, from the clock at the login.
    const auto lastLogin = [this](const char* user) {
        // Anything but exactly one row gives a non-null marker, so a missing user fails the null
        // check instead of passing it.
        const auto r = direct(QStringLiteral("SELECT LastLogin FROM Usuarios WHERE IdUsuario='%1'")
                                  .arg(QString::fromLatin1(user)));
        return r.rows.size() == 1 ? r.rows[0].value(0) : QVariant(QStringLiteral("<no row>"));
    };
    const QVariant admin = lastLogin("admin");
    ASSERT_FALSE(admin.isNull());
    // The stored time has a blank between date and time; replacing it with 'T' gives ISO text that
    // fromString reads.
    const QDateTime when = QDateTime::fromString(admin.toString().replace(QLatin1Char(' '), QLatin1Char('T')),
                                                 Qt::ISODateWithMs);
    ASSERT_TRUE(when.isValid()) << admin.toString().toStdString();
    // One second of slack on each side of the clock readings taken around the login.
    EXPECT_GE(when, before.addSecs(-1));
    EXPECT_LE(when, QDateTime::currentDateTime().addSecs(1));
    EXPECT_TRUE(lastLogin("contador").isNull()) << "other users are left alone";
}

// An empty user or password is refused by the window itself, before any statement, and focus moves
// to the user code.
TEST_F(Login, RefusalsKeepTheLoginWindowAsItWas)
{
    struct Case {
        const char* user;
        const char* password;
        const char* message;
    };
    const Case cases[] = {
        {"", "admin", "Ingrese codigo de usuario"},
        {"admin", "", "Ingrese su contraseña"},
    };
    fLogin& login = start();
    for (const Case& c : cases) {
        dialogs.clear();
        type(login, QString::fromUtf8(c.user), QString::fromUtf8(c.password));
        login.tClave->setFocus(); // the refusal must move it to the user code
        ASSERT_EQ(login.focusWidget(), login.tClave);
        login.cLogIn_Click();
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_EQ(dialogs.messages()[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Error"));
        EXPECT_EQ(login.focusWidget(), login.tUsuario) << c.message;
    }
    EXPECT_EQ(sent(QStringLiteral("juvGetUsuarios")), 0);

    // A wrong password and an unknown user get the same answer from the server.
    QStringList answers;
    // The server must give a wrong password and an unknown user the same text, so the message does
    // not tell which was wrong.
    for (const char* user : {"admin", "nadie"}) {
        dialogs.clear();
        type(login, QString::fromUtf8(user), QStringLiteral("equivocada"));
        login.cLogIn_Click();
        ASSERT_EQ(dialogs.messages().size(), 1u);
        answers << dialogs.messages()[0].text;
    }
    EXPECT_FALSE(answers[0].isEmpty());
    EXPECT_EQ(answers[0], answers[1]);
    EXPECT_TRUE(isLoaded<fLogin>());
    // The window keeps what was typed last.
    EXPECT_EQ(login.tUsuario->text(), QStringLiteral("nadie"));
    EXPECT_FALSE(isLoaded<frmMenu>() && form<frmMenu>().isVisible());
}

// Each single quote is doubled inside its literal, so typed text cannot close it. The statement is
// still sent, is refused, and is the only one received.
TEST_F(Login, QuoteInTheUserCodeCannotChangeTheStatement)
{
    fLogin& login = start();
    testing_support::ReceivedStatements received;
    type(login, QStringLiteral("admin' --"), QStringLiteral("x' OR '1'='1"));
    login.cLogIn_Click();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(isLoaded<fLogin>()) << "not logged in";
    EXPECT_EQ(received.texts(), QStringList{QStringLiteral("Exec juvGetUsuarios @Opcion='03', @IdUsuario='admin'' --', "
                                                           "@Contrasena='x'' OR ''1''=''1', @Modulo='QJ'")});
}

// The password is sent with its blanks. A leading blank is refused; a trailing one is accepted,
// because the database ignores trailing blanks.
TEST_F(Login, UserAndPasswordAreSentAsTypedBlanksIncluded)
{
    struct Case {
        const char* user;
        const char* password;
        const char* statement;
        bool accepted;
    };
    const Case cases[] = {
        {"admin", "otra ", "Exec juvGetUsuarios @Opcion='03', @IdUsuario='admin', @Contrasena='otra ', @Modulo='QJ'",
         false},
        {"admin", " admin",
         "Exec juvGetUsuarios @Opcion='03', @IdUsuario='admin', @Contrasena=' admin', @Modulo='QJ'", false},
        // The database, as SQL Server does, does not count trailing blanks.
        {"admin", "admin ",
         "Exec juvGetUsuarios @Opcion='03', @IdUsuario='admin', @Contrasena='admin ', @Modulo='QJ'", true},
    };
    fLogin& login = start(); // the refusals keep it, the last one logs in
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password);
        dialogs.clear();
        platform::db::clearStatementLog();
        testing_support::ReceivedStatements received;
        type(login, QString::fromUtf8(c.user), QString::fromUtf8(c.password));
        login.cLogIn_Click();
        const QStringList logins = received.texts(QStringLiteral("Exec juvGetUsuarios"));
        ASSERT_EQ(logins.size(), 1);
        EXPECT_EQ(logins[0], QString::fromUtf8(c.statement));
        // The log masks the password whatever was typed.
        EXPECT_EQ(platform::db::statementLog().value(0),
                  QStringLiteral("Exec juvGetUsuarios @Opcion='03', @IdUsuario='admin', @Contrasena='***', @Modulo='QJ'"));
        EXPECT_EQ(isLoaded<frmMenu>(), c.accepted);
        EXPECT_EQ(dialogs.messages().empty(), c.accepted);
    }
}

// A web-service connection and one whose file is missing both stop before any database is opened.
// The window, its selected row and an empty IdUsuario stay as they were.
TEST_F(Login, ConnectionThatCannotBeUsedIsShownAndTheWindowStays)
{
    const QString missing = dir.filePath(QStringLiteral("no/such/folder/x.sqlite"));
    struct Case {
        QString name;
        QString server;
        QString webService;
        QString message;
    };
    const Case cases[] = {
        {QStringLiteral("Por servicio web"), QStringLiteral("http://ws.example"), QStringLiteral("1"),
         QStringLiteral("No implementado")},
        {QStringLiteral("Sin archivo"), missing, QStringLiteral("0"),
         QStringLiteral("No se encuentra el archivo de la empresa \"%1\".").arg(missing)},
    };
    for (const Case& c : cases)
        addConnection(c.name, c.server, c.webService);
    fLogin& login = start();
    // The added rows follow the fixture's row 0, so they are selected as 1 and 2.
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        dialogs.clear();
        platform::db::clearStatementLog();
        login.IdConexion->setRow(++row);
        type(login, QStringLiteral("admin"), QStringLiteral("admin"));
        login.cLogIn_Click();
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_EQ(dialogs.messages()[0].text, c.message);
        EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Error"));
        EXPECT_TRUE(platform::db::statementLog().isEmpty()) << "nothing reached a database";
        EXPECT_TRUE(isLoaded<fLogin>());
        EXPECT_EQ(login.IdConexion->row(), row);
        EXPECT_FALSE(isLoaded<frmMenu>());
        EXPECT_TRUE(IdUsuario.isEmpty());
    }
}

// /c 1 picks the added row, whose server is the company file. The login succeeds with no window
// left behind, and panel 2 shows that row's name.
TEST_F(Login, AutomaticLoginFromTheCommandLine)
{
    addConnection(QStringLiteral("Segunda"), company);
    Main({QStringLiteral("/U"), QStringLiteral("admin"), QStringLiteral("/p"), QStringLiteral("admin"),
          QStringLiteral("/c"), QStringLiteral("1")});
    EXPECT_TRUE(dialogs.messages().empty());
    ASSERT_TRUE(isLoaded<frmMenu>());
    EXPECT_EQ(form<frmMenu>().SBMain_PanelText(2), QStringLiteral("Segunda"));
    EXPECT_FALSE(isLoaded<fLogin>());
}

// A failed automatic login is tried once at start. It is tried again only when the connections
// editor opened from the window is unloaded, not when the window merely becomes active again.
TEST_F(Login, FailedAutomaticLoginIsRetriedOnlyOnReturnFromTheEditor)
{
    fLogin& login = start({QStringLiteral("-u"), QStringLiteral("admin"), QStringLiteral("-p"),
                           QStringLiteral("mala"), QStringLiteral("-c"), QStringLiteral("0")});
    EXPECT_EQ(sent(QStringLiteral("juvGetUsuarios")), 1);
    EXPECT_EQ(dialogs.messages().size(), 1u);
    // The message box closing makes the window active again; that is not an
    // activation of the form: no second try.
    QWidget box;
    // Another window takes activation and then gives it back to the login, as a message box would
    // on closing.
    box.show();
    box.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    box.close();
    login.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&login));
    EXPECT_EQ(sent(QStringLiteral("juvGetUsuarios")), 1);

    // While the editor is open the login window is disabled. Unloading the editor enables it and
    // retries, sending a second statement and showing a second refusal.
    login.cEmpresas_Click();
    EXPECT_FALSE(login.isEnabled());
    ASSERT_TRUE(form<frmCat_Conexiones>().Unload());
    EXPECT_TRUE(login.isEnabled());
    EXPECT_EQ(sent(QStringLiteral("juvGetUsuarios")), 2);
    EXPECT_EQ(dialogs.messages().size(), 2u);
}

// The first connection points at a missing file, so the automatic login fails before any
// statement. Fixing its server in the editor and closing the list retries with the new value and
// logs in.
TEST_F(Login, RetriedAutomaticLoginUsesTheConnectionFixedInTheEditor)
{
    ASSERT_TRUE(EscribirINI(ini, QStringLiteral("CONEXION1"), QStringLiteral("SERVER"),
                            dir.filePath(QStringLiteral("no/such/folder/x.sqlite"))));
    fLogin& login = start({QStringLiteral("-u"), QStringLiteral("admin"), QStringLiteral("-p"),
                           QStringLiteral("admin"), QStringLiteral("-c"), QStringLiteral("0")});
    ASSERT_EQ(dialogs.messages().size(), 1u);
    ASSERT_TRUE(isLoaded<fLogin>());

    login.cEmpresas_Click();
    frmCat_Conexiones& list = form<frmCat_Conexiones>();
    // Selects the row to change: 'M' opens its data form, and 'S' closes the list, which starts
    // the retry.
    list.vsData->setRow(1);
    list.Toolbar1->click(QStringLiteral("M"));
    frmCat_ConexionesData& data = form<frmCat_ConexionesData>();
    data.Servidor->setText(company);
    data.btActualizar_Click();
    list.Toolbar1->click(QStringLiteral("S"));

    // Still only the first message, so the retry raised none.
    EXPECT_EQ(dialogs.messages().size(), 1u) << dialogs.messages().back().text.toStdString();
    EXPECT_FALSE(isLoaded<frmCat_Conexiones>());
    EXPECT_FALSE(isLoaded<fLogin>());
    ASSERT_TRUE(isLoaded<frmMenu>());
    EXPECT_TRUE(form<frmMenu>().isVisible());
    EXPECT_EQ(Servidor, company);
}

// testing_support::type sends key events, so the boxes' key filter lowers capitals as they arrive.
// The Ñ is lowered; accented vowels are left as typed.
TEST_F(Login, TypedUserAndPasswordArriveInSmallLetters)
{
    fLogin& login = start();
    struct Case {
        const char* typed;
        const char* arrives;
    };
    const Case cases[] = {
        {"ADMIN", "admin"},
        {"AdMiN", "admin"},
        {"PEÑA-9", "peña-9"},
        {"ÉL", "Él"}, // accented vowels are kept
    };
    for (QLineEdit* box : {login.tUsuario, login.tClave}) {
        for (const Case& c : cases) {
            box->clear();
            testing_support::type(box, QString::fromUtf8(c.typed));
            EXPECT_EQ(box->text(), QString::fromUtf8(c.arrives)) << c.typed;
        }
    }

    // Typed in capitals, the login is the one of the small letters.
    for (QLineEdit* box : {login.tUsuario, login.tClave}) {
        box->clear();
        testing_support::type(box, QStringLiteral("ADMIN"));
    }
    // Both boxes now hold admin, so the login uses the small letters.
    login.cLogIn_Click();
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_EQ(IdUsuario, QStringLiteral("admin"));
    EXPECT_TRUE(isLoaded<frmMenu>());
}

TEST_F(Login, SalirEndsTheProgram)
{
    fLogin& login = start();
    QTest::mouseClick(login.cSalir, Qt::LeftButton);
    // ended holds the exit code the program asked for.
    EXPECT_EQ(ended, 0);
}

// Closing the login window by its close box leaves no window, so it ends the program. Unloading it
// after a good login hands over to the menu instead.
TEST_F(Login, ItsCloseBoxEndsTheProgramButALoginDoesNot)
{
    fLogin& login = start();
    login.close(); // the window's close box
    EXPECT_EQ(ended, 0) << "no window would be left";

    // Clears the code recorded by the first part before the second login.
    ended.reset();
    fLogin& again = start();
    type(again, QStringLiteral("admin"), QStringLiteral("admin"));
    again.cLogIn_Click();
    EXPECT_FALSE(isLoaded<fLogin>());
    EXPECT_TRUE(form<frmMenu>().isVisible());
    EXPECT_FALSE(ended.has_value()) << "unloaded by the login, the window hands over to the menu";
}

// Password boxes echo one star per character while text() keeps what was typed; the three boxes of
// the password change form do the same.
TEST_F(Login, PasswordBoxesShowStars)
{
    fLogin& login = start();
    testing_support::type(login.tClave, QStringLiteral("clave"));
    EXPECT_EQ(login.tClave->displayText(), QStringLiteral("*****"));
    EXPECT_EQ(login.tClave->text(), QStringLiteral("clave"));

    frmSys_Password& password = form<frmSys_Password>();
    for (QLineEdit* box : {password.cAnterior, password.cActual, password.cActual2}) {
        testing_support::type(box, QStringLiteral("abc"));
        EXPECT_EQ(box->displayText(), QStringLiteral("***"));
    }
}

TEST_F(Login, OlderLoginWindowUsesTheRowsCatalogAsOneValueAndItsOwnModule)
{
    // The row's DATABASE as the workstation file holds it; a catalog there
    // cannot add keys of its own.
    const char* catalogs[] = {nullptr, "Conta", "Conta;User ID=sa;Password=x"};
    // The null entry leaves DATABASE unwritten, giving an empty catalog; each later entry
    // overwrites the same key.
    for (const char* catalog : catalogs) {
        SCOPED_TRACE(catalog ? catalog : "no catalog");
        if (catalog) {
            ASSERT_TRUE(EscribirINI(ini, QStringLiteral("CONEXION1"), QStringLiteral("DATABASE"),
                                    QString::fromUtf8(catalog)));
        }
        dialogs.clear();
        platform::db::clearStatementLog();
        testing_support::ReceivedStatements received;
        frmLogin& old = form<frmLogin>();
        // One row, since only the fixture's connection exists here.
        ASSERT_EQ(old.tConexion->count(), 1);
        EXPECT_EQ(old.tVersion->text(), QStringLiteral("Version: 1.0.0.370"));
        // The older window shows the version and date as two separate labels.
        EXPECT_EQ(old.tFecha->text(), QStringLiteral("De fecha: 06-MAR-2025"));
        old.tUsuario->setText(QStringLiteral("admin"));
        old.tClave->setText(QStringLiteral("admin"));
        old.cIngresar_Click();
        EXPECT_TRUE(dialogs.messages().empty()) << dialogs.messages()[0].text.toStdString();
        // This window sends its own module, Principal, in place of the one fLogin uses.
        EXPECT_EQ(received.texts(QStringLiteral("Exec juvGetUsuarios")),
                  QStringList{QStringLiteral("Exec juvGetUsuarios @Opcion='03', @IdUsuario='admin', "
                                             "@Contrasena='admin', @Modulo='Principal'")});
        EXPECT_EQ(platform::db::statementLog().value(0),
                  QStringLiteral("Exec juvGetUsuarios @Opcion='03', @IdUsuario='admin', @Contrasena='***', "
                                 "@Modulo='Principal'"));
        const auto info = platform::db::parseConnectionString(CadenaConexion);
        EXPECT_EQ(info.catalog, QString::fromUtf8(catalog));
        EXPECT_EQ(info.userId, QStringLiteral("juv"));
        EXPECT_EQ(info.dataSource, company);
        EXPECT_TRUE(isLoaded<frmMenu>());
        EXPECT_FALSE(isLoaded<frmLogin>());

        // Deleting every loaded form and resetting the session lets the next pass build a fresh
        // login window.
        for (Form* f : loadedForms())
            delete f;
        resetSession();
    }
}
