/*
 * Checks the module's database procedures against a fake server that answers each statement from a
 * map keyed by its exact text and records every open and every statement it receives, while
 * scripted dialogs record what the user would see. SetUp installs the fake, builds the connection
 * string and clears the statement log; TearDown closes the connection, uninstalls the fake and
 * clears the string. The tests cover how the connection string is built, how connections open and
 * close, how a failure reaches the user exactly once, how quotes are doubled, and how LlenarCombo
 * fills a drop-down or leaves it as it was.
 */
#include "shell/FuncionesDB.h"

#include "platform/db/ConnectionString.h"
#include "platform/db/FakeDriver.h"
#include "platform/db/Statements.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MultiCombo.h"
#include "support/EnvironmentVariable.h"
#include "support/Network.h"

#include <gtest/gtest.h>

#include <functional>

using platform::db::Answer;
using platform::db::CursorLocation;
using platform::db::DbError;
using platform::ui::Buttons;
using platform::ui::Icon;
using platform::ui::ScriptedDialogs;

namespace {

// The module's procedures against a scripted database, with scripted dialogs.
class FuncionesDB : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.install();
        CadenaConexion = ArmarCadenaConexion(QStringLiteral("SRVCONTA"));
        platform::db::clearStatementLog();
    }
    void TearDown() override
    {
        CerrarConexion();
        FakeServer::uninstall();
        CadenaConexion.clear();
    }

    // Keys are the exact statement text, so a statement that differs by one space or quote finds
    // no answer.
    void answer(const QString& sql, Answer a) { server.answers[sql] = std::move(a); }

    FakeServer server;
    ScriptedDialogs shown;
};

using testing_support::EnvironmentVariable;

// The exact text Permisos must send for user ana, menu ZO01 and an empty special value.
const QString permisosZO01 = QStringLiteral("Exec juvPermisos @USUARIO='ana', @IDMENU='ZO01', @Especial=''");

} // namespace

TEST(ArmarCadenaConexion, KeepsItsFormWithThePasswordFromTheSetting)
{
    {
        // With the setting empty, the string keeps its fixed form with its built-in password.
        EnvironmentVariable unset("ORVANTA_DB_PASSWORD", QByteArray());
        EXPECT_EQ(ArmarCadenaConexion(QStringLiteral("SRVCONTA")),
                  QStringLiteral("Provider=SQLOLEDB.1;Password=+-752814;Persist Security Info=True;User ID=juv;"
                                 "Initial Catalog=OrvantaOne;Data Source=SRVCONTA;Network Library=dbmssocn"));
    }
    {
        // The value holds a separator and a key of its own, yet it parses back whole as the
        // password and the data source stays the same, so a setting cannot add keys.
        EnvironmentVariable set("ORVANTA_DB_PASSWORD", "otra;Data Source=intruso");
        const QString cadena = ArmarCadenaConexion(QStringLiteral("SRVCONTA"));
        const auto info = platform::db::parseConnectionString(cadena);
        EXPECT_EQ(info.password, QStringLiteral("otra;Data Source=intruso"));
        EXPECT_EQ(info.dataSource, QStringLiteral("SRVCONTA"));
        EXPECT_FALSE(cadena.contains(QStringLiteral("752814")));
    }
    // A server value from the workstation file cannot add keys of its own.
    const auto info = platform::db::parseConnectionString(ArmarCadenaConexion(QStringLiteral("srv;User ID=sa")));
    EXPECT_EQ(info.dataSource, QStringLiteral("srv;User ID=sa"));
    EXPECT_EQ(info.userId, QStringLiteral("juv"));
}

TEST_F(FuncionesDB, AbrirConexionMakesANewConnectionServerSideOnlyForCapitalS)
{
    // Only a capital S with nothing around it gives a server-side cursor; lower case, empty or a
    // leading space give client.
    const std::pair<QString, CursorLocation> cases[] = {
        {QStringLiteral("S"), CursorLocation::Server},
        {QStringLiteral("s"), CursorLocation::Client},
        {QString(), CursorLocation::Client},
        {QStringLiteral(" S"), CursorLocation::Client},
    };
    for (const auto& [cursor, location] : cases) {
        AbrirConexion(cursor, 10);
        ASSERT_TRUE(Conexion);
        EXPECT_TRUE(Conexion->isOpen());
        EXPECT_EQ(Conexion->cursorLocation(), location) << cursor.toStdString();
        EXPECT_EQ(Conexion->connectionTimeout(), 10);
        CerrarConexion();
        EXPECT_FALSE(Conexion);
    }
    // All four opens used the same string and timeout, so the fake saw a single open and later
    // ones reused its handle.
    ASSERT_EQ(server.opened.size(), 1u); // one cached handle behind every open
    EXPECT_EQ(server.opened[0].first, CadenaConexion);
    EXPECT_EQ(server.opened[0].second, 10);
    EXPECT_TRUE(shown.shown().empty());
}

TEST_F(FuncionesDB, CerrarConexionNeverFailsAndAnAbsentConnectionRaisesInsteadOfCrashing)
{
    EXPECT_NO_THROW(CerrarConexion());
    EXPECT_NO_THROW(CerrarConexion());
    // With nothing open, a statement raises DbError rather than dereferencing an absent
    // connection.
    EXPECT_THROW(Conexion->execute(QStringLiteral("SELECT 1")), DbError);
    AbrirConexion(QString(), 0);
    EXPECT_NO_THROW(CerrarConexion());
    EXPECT_NO_THROW(CerrarConexion());
    EXPECT_FALSE(Conexion);
}

TEST_F(FuncionesDB, AnOuterRecordsetOutlivesAnInnerStatement)
{
    // An answer is its column names followed by its rows.
    answer(QStringLiteral("Exec juvGetMenu @Opcion='A'"), {{QStringLiteral("IdGrupo")}, {{QStringLiteral("ZA")}, {QStringLiteral("ZB")}}});
    answer(permisosZO01, {{QStringLiteral("ERROR")}, {{1}}});

    AbrirConexion(QString(), 0);
    platform::db::Recordset outer = Conexion->execute(QStringLiteral("Exec juvGetMenu @Opcion='A'"));
    EXPECT_EQ(outer.field(QStringLiteral("IdGrupo")).toString(), QStringLiteral("ZA"));
    // Permisos opens, uses and closes its own connection, and the outer recordset must still move
    // to its next row afterwards.
    EXPECT_TRUE(Permisos(QStringLiteral("ZO01"), QStringLiteral("ana"), false, QString())); // opens and closes its own
    outer.moveNext();
    EXPECT_EQ(outer.field(QStringLiteral("IdGrupo")).toString(), QStringLiteral("ZB"));
    EXPECT_NO_THROW(CerrarConexion()); // finds nothing to close
}

TEST_F(FuncionesDB, AbrirConexionShowsTheDriversMessageForAClosedPort)
{
    // Without the fake, the real drivers try the port and report their own failure.
    FakeServer::uninstall(); // the real drivers
    CadenaConexion = ArmarCadenaConexion(QStringLiteral("127.0.0.1,%1").arg(testing_support::closedPort()));
    AbrirConexion(QStringLiteral("S"), 10);

    const auto messages = shown.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, QStringLiteral("Error"));
    EXPECT_EQ(messages[0].icon, Icon::Information);
    EXPECT_EQ(messages[0].buttons, Buttons::Ok);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("FreeTDS"))) << messages[0].text.toStdString();
    // The driver's message must not carry the password from the connection string.
    EXPECT_FALSE(messages[0].text.contains(QStringLiteral("752814")));

    ASSERT_TRUE(Conexion); // there, but not open: a statement on it fails
    EXPECT_FALSE(Conexion->isOpen());
    EXPECT_THROW(Conexion->execute(QStringLiteral("SELECT GETDATE() AS FECHA")), DbError);
    EXPECT_NO_THROW(CerrarConexion());
    EXPECT_NO_THROW(CerrarConexion());
    // The procedures raise to their caller after the message.
    EXPECT_THROW(GetCorrelativo(QStringLiteral("PACON")), DbError);
}

TEST_F(FuncionesDB, AFailedOpenReachesTheUserOnceAsTheDriversMessage)
{
    // Every open fails with this text, so no statement can be sent.
    server.refuseOpen = QStringLiteral("Login timeout expired");
    // Four routes to a failed open, each a procedure or a form's own catch; each must return false
    // and show the driver's text once, not once for the open and again for the statement.
    const std::pair<const char*, std::function<bool()>> actions[] = {
        {"ConSentenciaMostrando",
         [] { return ConSentenciaMostrando(QStringLiteral("SELECT 1"), [](platform::db::Recordset&) {}); }},
        {"EjecutarConError", [] { return EjecutarConError(QStringLiteral("Exec juvSetAlgo @Opcion='01'")); }},
        {"EjecutarMostrando", [] { return EjecutarMostrando([] { return QStringLiteral("SELECT 1"); }); }},
        {"a form's own catch",
         [] {
             try {
                 GetCorrelativo(QStringLiteral("PACON"));
                 return true;
             } catch (const DbError& e) {
                 MsgError(e.message());
                 return false;
             }
         }},
    };
    for (const auto& [what, action] : actions) {
        shown.clear();
        EXPECT_FALSE(action()) << what;
        const auto messages = shown.messages();
        ASSERT_EQ(messages.size(), 1u) << what;
        EXPECT_EQ(messages[0].text, QStringLiteral("Login timeout expired")) << what;
        EXPECT_EQ(messages[0].title, QStringLiteral("Error")) << what;
        EXPECT_FALSE(Conexion) << what;
    }
    // No statement was received, because no open succeeded.
    EXPECT_TRUE(server.received.empty());
}

TEST_F(FuncionesDB, PermisosAsksTheServerAndShowsARefusalUnlessSilent)
{
    // The ERROR column's value, whether the call is silent, and the expected result: any nonzero
    // value of any type allows, and zero, whole or decimal, refuses.
    struct Case {
        QVariant error;
        bool silencioso;
        bool permitido;
    };
    const Case cases[] = {
        {1, false, true}, {-1, false, true}, {QStringLiteral("1"), false, true}, {2.0, true, true},
        {0, false, false}, {0, true, false}, {0.0, false, false},
    };
    for (const Case& c : cases) {
        answer(permisosZO01, {{QStringLiteral("ERROR")}, {{c.error}}});
        shown.clear();
        server.received.clear();
        EXPECT_EQ(Permisos(QStringLiteral("ZO01"), QStringLiteral("ana"), c.silencioso, QString()), c.permitido)
            << c.error.toString().toStdString();
        // Exactly one statement per call, and it is the expected text.
        ASSERT_EQ(server.received, std::vector<QString>{permisosZO01});
        const auto messages = shown.messages();
        if (c.permitido || c.silencioso) {
            EXPECT_TRUE(messages.empty());
        } else {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].text,
                      QStringLiteral("NO POSEE ACCESO A ESTA OPCION [ZO01], CONSULTE CON EL ADMINISTRADOR DEL SISTEMA"));
            EXPECT_EQ(messages[0].title, QStringLiteral("ERROR"));
            EXPECT_EQ(messages[0].icon, Icon::Information);
            EXPECT_EQ(messages[0].buttons, Buttons::Ok);
        }
        EXPECT_FALSE(Conexion);
    }
}

TEST_F(FuncionesDB, StatementsAreSentByteExactWithQuotesDoubled)
{
    // Answers are keyed by the doubled forms, so a statement whose quotes were not doubled finds
    // no answer.
    answer(QStringLiteral("Exec juvPermisos @USUARIO='o''hara', @IDMENU='Z''1', @Especial='x'''"), {{QStringLiteral("ERROR")}, {{1}}});
    answer(QStringLiteral("Exec juvGetCorrelativo @TIPO='PACON'"), {{QStringLiteral("CORRELATIVO")}, {{qlonglong(42)}}});
    answer(QStringLiteral("SELECT GETDATE() AS FECHA"), {{QStringLiteral("FECHA")}, {{QStringLiteral("2025-03-06 14:05:09.250")}}});
    answer(QStringLiteral("Select Valor From Parametros Where Parametro='Ruta'"), {{QStringLiteral("Valor")}, {{QStringLiteral("/srv/x")}}});
    answer(QStringLiteral("Select Valor From Parametros Where Parametro='Nulo'"), {{QStringLiteral("Valor")}, {{QVariant()}}});
    answer(QStringLiteral("Select Valor From Parametros Where Parametro='Cero'"), {{QStringLiteral("Valor")}, {{0}}});
    answer(QStringLiteral("Select Valor From Parametros Where Parametro='O''Falta'"), {{QStringLiteral("Valor")}, {}});

    EXPECT_TRUE(Permisos(QStringLiteral("Z'1"), QStringLiteral("o'hara"), false, QStringLiteral("x'")));
    EXPECT_EQ(GetCorrelativo(QStringLiteral("PACON")), 42);
    // The text answer is read as a local date and time, milliseconds included.
    EXPECT_EQ(FechaServidor(), QDateTime(QDate(2025, 3, 6), QTime(14, 5, 9, 250)));
    EXPECT_EQ(GetParametro(QStringLiteral("Ruta")), QStringLiteral("/srv/x"));
    // Null gives an empty string, zero gives "0", and no row gives an empty string.
    EXPECT_EQ(GetParametro(QStringLiteral("Nulo")), QString());
    EXPECT_EQ(GetParametro(QStringLiteral("Cero")), QStringLiteral("0"));
    EXPECT_EQ(GetParametro(QStringLiteral("O'Falta")), QString());

    const std::vector<QString> expected = {
        QStringLiteral("Exec juvPermisos @USUARIO='o''hara', @IDMENU='Z''1', @Especial='x'''"),
        QStringLiteral("Exec juvGetCorrelativo @TIPO='PACON'"),
        QStringLiteral("SELECT GETDATE() AS FECHA"),
        QStringLiteral("Select Valor From Parametros Where Parametro='Ruta'"),
        QStringLiteral("Select Valor From Parametros Where Parametro='Nulo'"),
        QStringLiteral("Select Valor From Parametros Where Parametro='Cero'"),
        QStringLiteral("Select Valor From Parametros Where Parametro='O''Falta'"),
    };
    EXPECT_EQ(server.received, expected);
    // The statement log records the same statements in the same order as the server received them.
    EXPECT_EQ(platform::db::statementLog(), QStringList(expected.begin(), expected.end()));
    EXPECT_TRUE(shown.shown().empty());
    EXPECT_FALSE(Conexion);
}

TEST_F(FuncionesDB, AFailedStatementOrAnUnreadableAnswerRaisesAndClosesTheConnection)
{
    const QString correlativo = QStringLiteral("Exec juvGetCorrelativo @TIPO='PACON'");
    const QString fecha = QStringLiteral("SELECT GETDATE() AS FECHA");
    // This statement fails on the server with the given text.
    server.failures[permisosZO01] = QStringLiteral("Could not find stored procedure 'juvPermisos'.");

    // Null, no row, a missing column and a non-number each raise DbError, and the connection is
    // closed afterwards.
    const std::pair<Answer, const char*> bad[] = {
        {{{QStringLiteral("CORRELATIVO")}, {{QVariant()}}}, "Null"},
        {{{QStringLiteral("CORRELATIVO")}, {}}, "no row"},
        {{{QStringLiteral("OTRA")}, {{1}}}, "missing column"},
        {{{QStringLiteral("CORRELATIVO")}, {{QStringLiteral("abc")}}}, "not a number"},
    };
    for (const auto& [reply, what] : bad) {
        answer(correlativo, reply);
        EXPECT_THROW(GetCorrelativo(QStringLiteral("PACON")), DbError) << what;
        EXPECT_FALSE(Conexion) << what;
    }
    // A Null answer or a text that is not a date both raise.
    for (const QVariant& value : {QVariant(), QVariant(QStringLiteral("no es fecha"))}) {
        answer(fecha, {{QStringLiteral("FECHA")}, {{value}}});
        EXPECT_THROW(FechaServidor(), DbError);
    }
    // The server's text must come through as the error's message, even for a silent call.
    try {
        Permisos(QStringLiteral("ZO01"), QStringLiteral("ana"), true, QString());
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Could not find stored procedure 'juvPermisos'."));
    }
    EXPECT_FALSE(Conexion);
    EXPECT_TRUE(shown.shown().empty()); // the caller shows it
}

TEST_F(FuncionesDB, LlenarComboFillsTextAndHiddenCodeInOrder)
{
    const QString sql = QStringLiteral("Exec juvGetContaSucursales @Opcion='A'");
    // Rows with a Null text, a Null code, a semicolon inside a text and a whole-number code.
    answer(sql, {{QStringLiteral("Nombre"), QStringLiteral("IdSucursal")},
                 {{QStringLiteral("Central"), QStringLiteral("01")},
                  {QVariant(), QStringLiteral("02")},
                  {QStringLiteral("Norte; Sur"), QVariant()},
                  {QStringLiteral("Oeste"), 4}}});
    struct Case {
        bool conTodos;
        QString tipoCodigo;
        QStringList rows; // "text|code"
    };
    const QStringList body = {QStringLiteral("Central|01"), QStringLiteral("|02"), QStringLiteral("Norte; Sur|"),
                              QStringLiteral("Oeste|4")};
    // Only a capital N gives the "all" row the code 0; C and lower-case n leave its code empty.
    const Case cases[] = {
        {false, QStringLiteral("N"), body},
        {true, QStringLiteral("N"), QStringList{QStringLiteral("(Todas)|0")} + body},
        {true, QStringLiteral("C"), QStringList{QStringLiteral("(Todas)|")} + body},
        {true, QStringLiteral("n"), QStringList{QStringLiteral("(Todas)|")} + body},
    };
    for (const Case& c : cases) {
        platform::ui::MultiCombo combo;
        // The combo starts with an old item, a selection and a Tag, which the fill must all
        // replace.
        combo.addItem(QStringLiteral("viejo;9"));
        combo.setRow(0);
        combo.Tag = QStringLiteral("x");
        // The text field is asked for in lower case and still matches the Nombre column.
        LlenarCombo(combo, QStringLiteral("nombre"), QStringLiteral("IdSucursal"), sql, c.conTodos, c.tipoCodigo,
                    QStringLiteral("(Todas)"));
        QStringList rows;
        for (int r = 0; r < combo.rowCount(); ++r)
            rows << combo.text(r, 0) + QLatin1Char('|') + combo.text(r, 1);
        EXPECT_EQ(rows, c.rows) << c.tipoCodigo.toStdString();
        // After a fill, nothing is selected, the Tag is empty, and only the code column is hidden.
        EXPECT_EQ(combo.row(), -1);
        EXPECT_TRUE(combo.currentText().isEmpty());
        EXPECT_TRUE(combo.Tag.isEmpty());
        EXPECT_TRUE(combo.isColumnHidden(1));
        EXPECT_FALSE(combo.isColumnHidden(0));
        EXPECT_FALSE(Conexion);
    }

    platform::ui::MultiCombo combo;
    // A text field missing from the answer raises DbError, and the connection is closed
    // afterwards.
    EXPECT_THROW(LlenarCombo(combo, QStringLiteral("Falta"), QStringLiteral("IdSucursal"), sql, false, QString(), QString()),
                 DbError);
    EXPECT_FALSE(Conexion);
}

TEST_F(FuncionesDB, LlenarComboThatFailsLeavesTheDropDownAsItWas)
{
    const QString sql = QStringLiteral("Exec juvGetContaSucursales @Opcion='03'");
    struct Case {
        const char* what;
        std::function<void()> breakIt;
        QString campoTexto;
    };
    // Three ways to fail: the server refuses the statement, the open is refused, or the text field
    // is missing from the answer.
    const Case cases[] = {
        {"refused statement", [&] { server.failures[sql] = QStringLiteral("Se perdió la conexión."); },
         QStringLiteral("Sucursal")},
        {"connection not opened", [&] { server.refuseOpen = QStringLiteral("Servidor no disponible."); },
         QStringLiteral("Sucursal")},
        {"column missing from the answer", [] {}, QStringLiteral("Falta")},
    };
    for (const Case& c : cases) {
        // Drops the handles cached by earlier cases, so this case opens afresh and a refused open
        // can take effect.
        platform::db::releaseCachedHandles();
        server.failures.clear();
        server.refuseOpen.clear();
        // Each case starts from a good answer and then breaks one step, so the failure comes only
        // from that step.
        answer(sql, {{QStringLiteral("Sucursal"), QStringLiteral("IdSucursal")}, {{QStringLiteral("Nueva"), 7}}});
        c.breakIt();
        platform::ui::MultiCombo combo;
        combo.addRow({QStringLiteral("Central"), QStringLiteral("01")});
        combo.addRow({QStringLiteral("Norte"), QStringLiteral("02")});
        combo.setColumnHidden(1, true);
        combo.setRow(1);
        combo.Tag = QStringLiteral("02");
        EXPECT_THROW(LlenarCombo(combo, c.campoTexto, QStringLiteral("IdSucursal"), sql, true, QStringLiteral("N"),
                                 QStringLiteral("(Todas)")),
                     DbError)
            << c.what;
        // A failed fill keeps the old rows, the selection, the shown text and the Tag as they
        // were.
        ASSERT_EQ(combo.rowCount(), 2) << c.what;
        EXPECT_EQ(combo.text(0, 0), QStringLiteral("Central")) << c.what;
        EXPECT_EQ(combo.text(1, 1), QStringLiteral("02")) << c.what;
        EXPECT_EQ(combo.row(), 1) << c.what;
        EXPECT_EQ(combo.currentText(), QStringLiteral("Norte")) << c.what;
        EXPECT_EQ(combo.Tag, QStringLiteral("02")) << c.what;
        EXPECT_FALSE(Conexion);
    }
}
