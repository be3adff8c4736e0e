// The forms of inventory accounting on a fresh demo company: the movement
// types and their mapping, the posting of a date range to the ledger and the
// warehouse selection of the inventory reports.
#include "shell/ShellFixture.h"

#include "inventory/frmCat_MovimientosInventario.h"
#include "inventory/frmCat_MovimientosInventarioData.h"
#include "inventory/frmMov_ContaInventario.h"
#include "inventory/frmSys_Bodegas.h"

#include "platform/ui/Keys.h"
#include "support/Typing.h"
#include "support/Wait.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform::ui;
using testing_support::waitUntil;

namespace {

// Mask for the ledger account boxes. Its nine digit places match ContaLargoCuentas below, so
// typing "510101001" shows "5-1-01-01-001".
const char* const kMascara = "#-#-##-##-###";

// A report form that hands its id to the warehouse selection.
class ReporteDePrueba : public Form {
public:
    // Only the title is set. The warehouse tests use this form only to check that the selection
    // disables it while open and enables it again when the selection is accepted.
    ReporteDePrueba() { setWindowTitle(QStringLiteral("Reporte")); }
};

// Fixture for every inventory test. Each test starts with the inventory forms registered, the
// dialog double installed, a user, a connection and an account format set, and a mark placed so
// that sentSinceMark reports only what the test body sends.
class Inventario : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The double is installed before any form can show a message. The tests then read what was
        // shown through messageTexts() and dialogs.messages(), and queue answers with
        // dialogs.answer().
        setDialogs(&dialogs);
        RegistrarInventario();
        // This user appears as @IdUsuario='admin' in the save and posting statements. Its INI
        // section holds the warehouse filter preference.
        IdUsuario = QStringLiteral("admin");
        // Built from the company file prepared by the shell fixture. count() below opens that same
        // file directly.
        CadenaConexion = ArmarCadenaConexion(company);
        ArchivoINI = ini;
        ContaFormatoCuentas = QString::fromLatin1(kMascara);
        // Set together with the mask: nine is the number of '#' places in kMascara.
        ContaLargoCuentas = 9;
        // Statements sent while setting up are not counted. Tests mark again just before the step
        // whose statements they check.
        mark();
    }

    void TearDown() override
    {
        // Teardown mirrors SetUp in reverse: the shell goes first and the dialog double is
        // detached last.
        ShellTest::TearDown();
        setDialogs(nullptr);
    }

    // The statements sent since the mark that contain the text.
    QStringList sentWith(const QString& fragment) const { return sentSinceMark().filter(fragment); }

    // The first column of the first row, read straight from the file.
    qlonglong count(const char* sqlText) const
    {
        // Opens its own connection instead of going through the shell, so it sees only what
        // reached the file.
        sqlite3* db = nullptr;
        sqlite3_stmt* s = nullptr;
        // Stays -1 when the open, prepare or step fails or no row comes back, so a failed read
        // never equals a real count.
        qlonglong value = -1;
        if (sqlite3_open(company.toUtf8().constData(), &db) == SQLITE_OK
            && sqlite3_prepare_v2(db, sqlText, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            value = sqlite3_column_int64(s, 0);
        // sqlite3_finalize and sqlite3_close both accept null, so this cleanup runs the same way
        // on every failure path.
        sqlite3_finalize(s);
        sqlite3_close(db);
        return value;
    }

    // Selects the row whose Codigo column equals codigo and double-clicks it, as a user would. Row
    // 0 is the header, so the search starts at 1. If several rows match, the last one stays
    // selected. If none matches, the current row is left as it was.
    frmCat_MovimientosInventarioData& abrirTipo(const QString& codigo)
    {
        frmCat_MovimientosInventario& lista = form<frmCat_MovimientosInventario>();
        lista.Show();
        for (int r = 1; r < lista.vsData->rows(); ++r)
            if (lista.vsData->textMatrix(r, 1) == codigo)
                lista.vsData->setRow(r);
        lista.vsData_DblClick();
        EXPECT_TRUE(isLoaded<frmCat_MovimientosInventarioData>());
        return form<frmCat_MovimientosInventarioData>();
    }
};

// ---- The menu ------------------------------------------------------------------------------

struct OpcionMenu {
    // Menu group, option code, and the window title used to find the opened form among the loaded
    // forms.
    const char *grupo, *codigo, *titulo;
};

class MenuInventario : public Inventario, public ::testing::WithParamInterface<OpcionMenu> {};

// Logs in, walks the menu to the option and finds its form by title. While the form is open the
// menu must be hidden and no message may appear. The form's "Salir" button must then bring the
// menu back with neither inventory form left loaded.
TEST_P(MenuInventario, OptionOpensItsFormAndSalirShowsTheMenu)
{
    const OpcionMenu& o = GetParam();
    logIn(QStringLiteral("admin"), QStringLiteral("admin"));
    ASSERT_TRUE(isLoaded<frmMenu>());
    frmMenu& menu = form<frmMenu>();
    chooseGroup(menu, QLatin1String(o.grupo));
    clickOption(menu, QLatin1String(o.codigo));
    Form* abierto = nullptr;
    // The title is the only link this test has between the option and its form. If several loaded
    // forms share the title, the last one wins.
    for (Form* f : loadedForms())
        if (f->windowTitle() == QLatin1String(o.titulo))
            abierto = f;
    ASSERT_NE(abierto, nullptr) << o.codigo;
    EXPECT_TRUE(abierto->isVisible());
    EXPECT_FALSE(menu.isVisible());
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    QPushButton* salir = nullptr;
    // The exit button is found by its caption, not by its name.
    for (QPushButton* b : abierto->findChildren<QPushButton*>())
        if (b->text() == QLatin1String("Salir"))
            salir = b;
    ASSERT_NE(salir, nullptr);
    salir->click();
    // Both forms are checked whichever option ran, so neither case may leave the other form
    // loaded.
    EXPECT_FALSE(isLoaded<frmCat_MovimientosInventario>());
    EXPECT_FALSE(isLoaded<frmMov_ContaInventario>());
    EXPECT_TRUE(menu.isVisible());
}

// Each case is named by its option code, for example ZC05, so a failure names the menu option.
INSTANTIATE_TEST_SUITE_P(Opciones, MenuInventario,
                         ::testing::Values(OpcionMenu{"ZC", "ZC05", "Parametros contables Inventario"},
                                           OpcionMenu{"ZM", "ZM01", "Contabilizacion de Mov. de Inventario"}),
                         [](const auto& info) { return std::string(info.param.codigo); });

// ---- Movement types ----------------------------------------------------------------------------

TEST_F(Inventario, TheListShowsEachTypeWithItsAccountsMasked)
{
    // Fetching the form without Show must already have sent the list query, exactly once, with
    // option '03'.
    frmCat_MovimientosInventario& lista = form<frmCat_MovimientosInventario>();
    EXPECT_EQ(sentWith(QStringLiteral("juvGetMovInvTipos")), QStringList{QStringLiteral("Exec juvGetMovInvTipos @Opcion='03'")});
    // The header row plus seven types. Type codes 2 and 7 sit in rows 2 and 7, which the later
    // tests rely on.
    ASSERT_EQ(lista.vsData->rows(), 8);
    EXPECT_EQ(lista.vsData->cols(), 6);
    const QStringList encabezados{QString(), "Codigo", "Descripcion", "Cuenta Debe", "Cuenta Haber", "Tipo Partida"};
    // Column 0 carries no heading and is never checked; both loops start at 1.
    for (int c = 1; c < 6; ++c)
        EXPECT_EQ(lista.vsData->textMatrix(0, c), encabezados[c]);
    // Row 2 is the sale type, with both accounts already shown through kMascara and the entry type
    // shown by its name.
    const QStringList venta{QString(), "2", "Venta", "5-1-01-01-001", "1-1-03-01-001", "Inventario"};
    for (int c = 1; c < 6; ++c)
        EXPECT_EQ(lista.vsData->textMatrix(2, c), venta[c]) << c;
    // Never mapped: nothing to show.
    EXPECT_EQ(lista.vsData->textMatrix(7, 3), QString());
    EXPECT_EQ(lista.Label1->text(), QStringLiteral("Seleccionar el movimiento a parametrizar y presionar doble clic."));
}

TEST_F(Inventario, ADoubleClickOnTheHeaderOrAnEmptyListOpensNothing)
{
    frmCat_MovimientosInventario& lista = form<frmCat_MovimientosInventario>();
    lista.Show();
    // Row 0 is the header, and a double-click on it must not open the data form.
    lista.vsData->setRow(0);
    lista.vsData_DblClick();
    EXPECT_FALSE(isLoaded<frmCat_MovimientosInventarioData>());
    // Empties both tables so that getMovIn reloads a list holding only the header row. A
    // double-click then finds no type to open.
    sql("DELETE FROM InvMovimientos; DELETE FROM InvTiposMovimiento");
    lista.getMovIn();
    EXPECT_EQ(lista.vsData->rows(), 1);
    lista.vsData_DblClick();
    EXPECT_FALSE(isLoaded<frmCat_MovimientosInventarioData>());
    // Nothing opened, so the list must not have been disabled either.
    EXPECT_TRUE(lista.isEnabled());
}

// Opening type 2 sends one '04' query with the id unquoted. The list is disabled while the data
// form is open, and returning enables it again.
TEST_F(Inventario, OpeningATypeLoadsItsMappingOnceAndDisablesTheList)
{
    frmCat_MovimientosInventarioData& data = abrirTipo(QStringLiteral("2"));
    EXPECT_FALSE(form<frmCat_MovimientosInventario>().isEnabled());
    EXPECT_EQ(data.windowTitle(), QStringLiteral("Configuracion Contable Inventario"));
    EXPECT_EQ(sentWith(QStringLiteral("@Opcion='04'")),
              QStringList{QStringLiteral("Exec juvGetMovInvTipos @Opcion='04', @IdMovimiento=2")});
    EXPECT_EQ(data.Descripcion->text(), QStringLiteral("Venta"));
    EXPECT_EQ(data.IdCuentaDebe->maskedText(), QStringLiteral("5-1-01-01-001"));
    EXPECT_EQ(data.CuentaDebe->text(), QStringLiteral("Costo de Ventas Locales"));
    EXPECT_EQ(data.IdCuentaHaber->maskedText(), QStringLiteral("1-1-03-01-001"));
    EXPECT_EQ(data.CuentaHaber->text(), QStringLiteral("Inventario de Mercadería"));
    EXPECT_EQ(data.IdTipoPartida->currentText(), QStringLiteral("Inventario"));
    // The combo shows the entry type's name while Tag keeps its code. The save statement sends the
    // code.
    EXPECT_EQ(data.IdTipoPartida->Tag, QStringLiteral("INV"));
    EXPECT_EQ(data.IdUsuarioModifica->text(), QStringLiteral("contador"));
    // The demo changed it on the 3rd of January at 09:15.
    EXPECT_TRUE(data.FechaModifica->text().startsWith(
        QStringLiteral("03-ene-%1 09:15:00 ").arg(QDate::currentDate().year())))
        << data.FechaModifica->text().toStdString();
    // Coming back from a lookup loads nothing again.
    data.Form_Activate();
    EXPECT_EQ(sentWith(QStringLiteral("@Opcion='04'")).size(), 1);
    data.btRegresar->click();
    EXPECT_FALSE(isLoaded<frmCat_MovimientosInventarioData>());
    EXPECT_TRUE(form<frmCat_MovimientosInventario>().isEnabled());
}

TEST_F(Inventario, ATypeNeverMappedShowsNA)
{
    // Type 7 has no stored mapping. The date reads N/A, the entry type has no code, and the debit
    // box holds only the mask.
    frmCat_MovimientosInventarioData& data = abrirTipo(QStringLiteral("7"));
    EXPECT_EQ(data.FechaModifica->text(), QStringLiteral("N/A"));
    EXPECT_EQ(data.IdTipoPartida->Tag, QString());
    // An empty masked box shows an underscore for each '#' of kMascara.
    EXPECT_EQ(data.IdCuentaDebe->maskedText(), QStringLiteral("_-_-__-__-___"));
}

TEST_F(Inventario, LeavingAnInvalidAccountKeepsTheFocusButSalirAlwaysCloses)
{
    frmCat_MovimientosInventarioData& data = abrirTipo(QStringLiteral("7"));
    QApplication::setActiveWindow(&data);
    data.IdCuentaDebe->setFocus();
    // Nine digits fill the mask, which places them as 9-9-99-99-999. That is how the '07' check
    // quotes the account.
    testing_support::type(data.IdCuentaDebe, QStringLiteral("999999999"));
    // Marked after typing, so only the check sent on leaving the box is counted.
    mark();
    // Keyboard focus leaving the debit box triggers the account check. An unknown account is named
    // "Cuenta Invalida" and keeps the focus in the debit box.
    focusByKeyboard(data.IdCuentaHaber);
    EXPECT_EQ(sentWith(QStringLiteral("@Opcion='07'")),
              QStringList{QStringLiteral("Exec juvGetContaCuentas @Opcion='07', @IdCuenta='9-9-99-99-999'")});
    EXPECT_EQ(data.CuentaDebe->text(), QStringLiteral("Cuenta Invalida"));
    EXPECT_TRUE(data.IdCuentaDebe->hasFocus());

    // A valid account lets the focus go and shows its name.
    data.IdCuentaDebe->setMaskedText(QStringLiteral("510101001"));
    focusByKeyboard(data.IdCuentaHaber);
    EXPECT_EQ(data.CuentaDebe->text(), QStringLiteral("Costo de Ventas Locales"));
    EXPECT_TRUE(data.IdCuentaHaber->hasFocus());

    // The empty credit account fails too; "Salir" does not ask.
    mark();
    // A focus change with mouse reason onto the return button sends no '07' check. This is why the
    // empty credit box does not block leaving.
    data.btRegresar->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(sentWith(QStringLiteral("@Opcion='07'")).isEmpty());
    data.btRegresar->click();
    EXPECT_FALSE(isLoaded<frmCat_MovimientosInventarioData>());
    EXPECT_TRUE(messageTexts().isEmpty());
}

struct Grabacion {
    const char* nombre;
    // Whether the entry type with code AJU is chosen before saving.
    bool conTipo;
    const char *debe, *haber;
    const char* mensaje; // nullptr: saved
};

class GrabarMapeo : public Inventario, public ::testing::WithParamInterface<Grabacion> {};

// Opens type 7, optionally picks entry type AJU, fills both accounts and presses update. When a
// message is expected, there must be exactly one Error dialog with an Information icon, no save
// statement, and the data form must stay open. Otherwise one '06' save is sent and the list shows
// the new mapping in row 7.
TEST_P(GrabarMapeo, ChecksTheTypeThenBothAccountsBeforeSaving)
{
    const Grabacion& g = GetParam();
    frmCat_MovimientosInventarioData& data = abrirTipo(QStringLiteral("7"));
    // The loop runs only when conTipo is set. It matches the code in column 1, because the combo
    // displays the name.
    for (int r = 0; g.conTipo && r < data.IdTipoPartida->rowCount(); ++r)
        if (data.IdTipoPartida->text(r, 1) == QLatin1String("AJU"))
            data.IdTipoPartida->setRow(r);
    data.IdCuentaDebe->setMaskedText(QLatin1String(g.debe));
    data.IdCuentaHaber->setMaskedText(QLatin1String(g.haber));
    // Marked so that only the statements sent by the update press are compared.
    mark();
    data.btActualizar->click();
    if (g.mensaje) {
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_EQ(dialogs.messages()[0].text, QString::fromUtf8(g.mensaje));
        EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Error"));
        EXPECT_EQ(dialogs.messages()[0].icon, Icon::Information);
        EXPECT_TRUE(sentWith(QStringLiteral("juvSetMovInvTipos")).isEmpty());
        EXPECT_TRUE(isLoaded<frmCat_MovimientosInventarioData>());
        return;
    }
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(sentWith(QStringLiteral("juvSetMovInvTipos")),
              QStringList{QStringLiteral("Exec juvSetMovInvTipos @Opcion='06',@IdMovimiento=7,"
                                         "@IdCuentaDebe='2-1-01-01-001',@IdCuentaHaber='1-1-03-01-001',"
                                         "@IdTipoPartida='AJU',@IdUsuario='admin'")});
    EXPECT_FALSE(isLoaded<frmCat_MovimientosInventarioData>());
    frmCat_MovimientosInventario& lista = form<frmCat_MovimientosInventario>();
    EXPECT_TRUE(lista.isEnabled());
    // Row 7 holds type 7. Column 3 shows the debit account and column 5 the entry type's name,
    // "Ajustes" for the code AJU.
    EXPECT_EQ(lista.vsData->textMatrix(7, 3), QStringLiteral("2-1-01-01-001"));
    EXPECT_EQ(lista.vsData->textMatrix(7, 5), QStringLiteral("Ajustes"));
}

// The cases follow the order of the checks. TypeFirst has an unknown debit and an empty credit,
// yet only the type message appears. "510101000" is refused with the same message as an unknown
// debit. The credit is checked only after a valid debit.
INSTANTIATE_TEST_SUITE_P(
    Casos, GrabarMapeo,
    ::testing::Values(Grabacion{"TypeFirst", false, "999999999", "", "Debe seleccionar un tipo de partida"},
                      Grabacion{"BadDebit", true, "999999999", "110301001", "Debe ingresar una cuenta DEBE Válida"},
                      Grabacion{"SummaryDebit", true, "510101000", "110301001", "Debe ingresar una cuenta DEBE Válida"},
                      Grabacion{"EmptyCredit", true, "210101001", "", "Debe ingresar una cuenta Haber Válida"},
                      Grabacion{"Saved", true, "210101001", "110301001", nullptr}),
    [](const auto& info) { return std::string(info.param.nombre); });

// ---- Posting ----------------------------------------------------------------------------------

QString ddmmyyyy(const QDate& d) { return d.toString(QStringLiteral("dd-MM-yyyy")); }

struct FechaCaso {
    const char* texto;
    const char* iso; // "" invalid
};

// FechaDiaMesAnio accepts only day-month-year with a real calendar day. 29-02-2024 is a leap day,
// but 29-02-2025 is not. Month 13, day 00, ISO order, an empty mask and a half-typed day all give
// an invalid date, which ISODate prints as an empty string.
TEST_F(Inventario, DateFieldsReadStrictlyDayMonthYear)
{
    const FechaCaso casos[] = {{"05-03-2026", "2026-03-05"}, {"31-12-2025", "2025-12-31"}, {"29-02-2024", "2024-02-29"},
                               {"29-02-2025", ""},           {"13-13-2026", ""},           {"2026-03-05", ""},
                               {"__-__-____", ""},           {"5_-03-2026", ""},           {"00-01-2026", ""}};
    for (const FechaCaso& c : casos)
        EXPECT_EQ(FechaDiaMesAnio(QLatin1String(c.texto)).toString(Qt::ISODate), QLatin1String(c.iso)) << c.texto;
}

struct RechazoFechas {
    const char* nombre;
    const char *inicial, *final;
    const char* mensaje;
};

class FechasContabilizacion : public Inventario, public ::testing::WithParamInterface<RechazoFechas> {};

// Each bad range must produce exactly one message, send no posting and leave the update button
// enabled for another try.
TEST_P(FechasContabilizacion, AreRefusedBeforeAnythingIsAsked)
{
    const RechazoFechas& r = GetParam();
    frmMov_ContaInventario& f = form<frmMov_ContaInventario>();
    f.Show();
    f.FechaInicial->setMaskedText(QLatin1String(r.inicial));
    f.FechaFinal->setMaskedText(QLatin1String(r.final));
    f.btActualizar->click();
    EXPECT_EQ(messageTexts(), QStringList{QString::fromUtf8(r.mensaje)});
    EXPECT_TRUE(sentWith(QStringLiteral("juvSetContaInventario")).isEmpty());
    EXPECT_TRUE(f.btActualizar->isEnabled());
}

// The initial date is checked first, so BothEmpty names only the initial date. April has 30 days,
// so 31-04-2026 fails. A reversal of a single day is already refused.
INSTANTIATE_TEST_SUITE_P(
    Casos, FechasContabilizacion,
    ::testing::Values(RechazoFechas{"BothEmpty", "", "", "Ingrese una fecha inicial válida"},
                      RechazoFechas{"FirstHalfTyped", "01-03", "31-03-2026", "Ingrese una fecha inicial válida"},
                      RechazoFechas{"LastDoesNotExist", "01-03-2026", "31-04-2026", "Ingrese una fecha final válida"},
                      RechazoFechas{"OneDayReversed", "02-03-2026", "01-03-2026",
                                    "La fecha Final debe ser mayor o igual a la inicial"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// A single-day range passes, because the final date may equal the initial one, so the Yes/No
// question is asked. Answering No must send nothing and keep the button enabled.
TEST_F(Inventario, AnsweringNoSendsNothing)
{
    frmMov_ContaInventario& f = form<frmMov_ContaInventario>();
    f.Show();
    f.FechaInicial->setMaskedText(QStringLiteral("01-03-2026"));
    f.FechaFinal->setMaskedText(QStringLiteral("01-03-2026"));
    // The queued answer is used by the question that the click raises.
    dialogs.answer(Answer::No);
    f.btActualizar->click();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Desea continuar?"));
    EXPECT_EQ(dialogs.messages()[0].icon, Icon::Question);
    EXPECT_EQ(dialogs.messages()[0].buttons, Buttons::YesNo);
    EXPECT_TRUE(sentWith(QStringLiteral("juvSetContaInventario")).isEmpty());
    EXPECT_TRUE(f.btActualizar->isEnabled());
}

// Posts from 1 January to today with regeneration. While the work runs aside, the form cannot be
// closed. On success it unloads itself, after a second dialog reports success.
TEST_F(Inventario, PostingRunsAsideCannotBeClosedMeanwhileAndReportsSuccess)
{
    const QDate hoy = QDate::currentDate();
    const QDate inicio(hoy.year(), 1, 1);
    frmMov_ContaInventario& f = form<frmMov_ContaInventario>();
    f.Show();
    f.FechaInicial->setMaskedText(ddmmyyyy(inicio));
    f.FechaFinal->setMaskedText(ddmmyyyy(hoy));
    // A checked Regenera goes out as @Regenera='S'.
    f.Regenera->setChecked(true);
    dialogs.answer(Answer::Yes);
    f.btActualizar->click();
    // Until the answer is handled on the interface thread the form stays.
    EXPECT_TRUE(f.Contabilizando());
    EXPECT_FALSE(f.btActualizar->isEnabled());
    EXPECT_FALSE(f.btRegresar->isEnabled());
    EXPECT_TRUE(f.pbEstado->isVisible());
    // Unload returns false while posting is under way, so the form refuses to close.
    EXPECT_FALSE(f.Unload());
    EXPECT_TRUE(isLoaded<frmMov_ContaInventario>());
    // Waits up to 60 seconds for the form to unload itself once posting ends.
    ASSERT_TRUE(waitUntil([] { return !isLoaded<frmMov_ContaInventario>(); }, 60000));
    // The dates are typed day-month-year but sent in ISO order.
    EXPECT_EQ(sentWith(QStringLiteral("juvSetContaInventario")),
              QStringList{QStringLiteral("Exec juvSetContaInventario @FechaInicial='%1',@FechaFinal='%2',"
                                         "@Regenera='S',@IdUsuario='admin'")
                              .arg(inicio.toString(Qt::ISODate), hoy.toString(Qt::ISODate))});
    // The first message is the Yes/No question and the second is the result.
    ASSERT_EQ(dialogs.messages().size(), 2u);
    EXPECT_EQ(dialogs.messages()[1].text, QStringLiteral("Contabilizacion finalizada exitosamente"));
    EXPECT_EQ(dialogs.messages()[1].title, QStringLiteral("Exito"));
    EXPECT_EQ(dialogs.messages()[1].icon, Icon::Information);
    // Read straight from the company file: every movement must now carry a journal id, and more
    // than 50 entries must exist.
    EXPECT_EQ(count("SELECT count(*) FROM InvMovimientos WHERE IdDiario IS NULL"), 0);
    EXPECT_GT(count("SELECT count(*) FROM InvPartidas"), 50);
}

TEST_F(Inventario, ARefusalIsShownWordForWordAndTheButtonStaysOff)
{
    frmMov_ContaInventario& f = form<frmMov_ContaInventario>();
    f.Show();
    // January of next year is used so that the range holds no movement, whichever day the test
    // runs.
    const int anio = QDate::currentDate().year() + 1;
    f.FechaInicial->setMaskedText(QStringLiteral("01-01-%1").arg(anio));
    f.FechaFinal->setMaskedText(QStringLiteral("31-01-%1").arg(anio));
    dialogs.answer(Answer::Yes);
    f.btActualizar->click();
    ASSERT_TRUE(waitUntil([&] { return !f.Contabilizando(); }, 60000));
    // An unchecked Regenera goes out as 'N'.
    EXPECT_EQ(sentWith(QStringLiteral("@Regenera='N'")).size(), 1);
    ASSERT_EQ(dialogs.messages().size(), 2u);
    EXPECT_EQ(dialogs.messages()[1].text, QStringLiteral("No hay movimientos pendientes de contabilizar en el rango."));
    EXPECT_EQ(dialogs.messages()[1].title, QStringLiteral("Error"));
    EXPECT_TRUE(isLoaded<frmMov_ContaInventario>());
    // After a refusal the update button stays off while the return button is enabled again, so the
    // form can only be left.
    EXPECT_FALSE(f.btActualizar->isEnabled());
    EXPECT_TRUE(f.btRegresar->isEnabled());
}

// ---- Warehouse selection -------------------------------------------------------------------------

TEST(IdReporte, MonthDayYearHourMinutesSecondsAndTheUser)
{
    // The prefix comes first, then month, day, year, hour, minutes and seconds, then a dash and
    // the user. 10 December 2026 at 23:45:15 gives 12102026234515.
    EXPECT_EQ(ArmarIdReporte(QStringLiteral("ZR1-"), QDateTime(QDate(2026, 12, 10), QTime(23, 45, 15)),
                             QStringLiteral("ana")),
              QStringLiteral("ZR1-12102026234515-ana"));
    // Every field is zero-padded: 2 January 2027 at 03:04:05 gives 01022027030405.
    EXPECT_EQ(ArmarIdReporte(QStringLiteral("IR1-"), QDateTime(QDate(2027, 1, 2), QTime(3, 4, 5)), QStringLiteral("Yo")),
              QStringLiteral("IR1-01022027030405-Yo"));
}

// Each test opens the selection over a fresh test report. cerrar deletes the report and clears the
// pointer, and TearDown deletes whatever report is still open.
class Bodegas : public Inventario {
protected:
    void TearDown() override
    {
        // Deleting null does nothing, so tests that already called cerrar are unaffected.
        delete reporte;
        Inventario::TearDown();
    }

    // Shows a new report and opens the selection for id over it. The report must be disabled while
    // the selection is open. Each call replaces reporte, so cerrar must run before the next call.
    frmSys_Bodegas& abrir(const QString& id)
    {
        reporte = new ReporteDePrueba;
        reporte->show();
        AbrirSeleccionBodegas(*reporte, id);
        EXPECT_FALSE(reporte->isEnabled());
        return form<frmSys_Bodegas>();
    }

    void cerrar(frmSys_Bodegas& f)
    {
        // Accepting unloads the selection and must enable the report again.
        f.cAceptar->click();
        EXPECT_FALSE(isLoaded<frmSys_Bodegas>());
        EXPECT_TRUE(reporte->isEnabled());
        delete reporte;
        reporte = nullptr;
    }

    // One character per listed row, in list order: '1' when checked, '0' otherwise. "00001" means
    // only the fifth row is ticked.
    static QString ticks(const frmSys_Bodegas& f)
    {
        QString out;
        for (int i = 0; i < f.lvData->topLevelItemCount(); ++i)
            out += f.lvData->topLevelItem(i)->checkState(0) == Qt::Checked ? QLatin1Char('1') : QLatin1Char('0');
        return out;
    }

    // Reads the stored ticks with option 'H' directly, bypassing the form, as the CHK values
    // joined in row order.
    QString stored(const QString& id)
    {
        return column(direct(QStringLiteral("Exec juvGetBodegas @OPCION='H', @IDREPORTE='%1'").arg(id)), "CHK");
    }

    // Finds the column by name in the result header and joins its values over every row.
    static QString column(const companydb::Result& r, const char* name)
    {
        QString out;
        const qsizetype c = r.columns.indexOf(QLatin1String(name));
        for (const QVariantList& row : r.rows)
            out += row[c].toString();
        return out;
    }

    // The shape ArmarIdReporte gives for prefix ZR1- and user admin.
    const QString id = QStringLiteral("ZR1-12102026234515-admin");
    ReporteDePrueba* reporte = nullptr;
};

// A tick stored for B05 before opening must show in the fifth row. Under the default
// all-warehouses filter the load sends only the 'H' query and lists five rows.
TEST_F(Bodegas, WithoutTheKeyEveryWarehouseIsListedWithItsStoredTicks)
{
    direct(QStringLiteral("Exec juvSetBodegas @OPCION='F', @IDREPORTE='%1', @IDBODEGA='B05'").arg(id));
    frmSys_Bodegas& f = abrir(id);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Seleccione Bodegas para Reporte"));
    EXPECT_TRUE(f.opTodas->isChecked());
    EXPECT_EQ(sentWith(QStringLiteral("juvGetBodegas")),
              QStringList{QStringLiteral("Exec juvGetBodegas @OPCION='H', @IDREPORTE='%1'").arg(id)});
    ASSERT_EQ(f.lvData->topLevelItemCount(), 5);
    EXPECT_EQ(f.lvData->headerItem()->text(0), QStringLiteral("ID"));
    EXPECT_EQ(f.lvData->topLevelItem(1)->text(1), QStringLiteral("Bodega Cobán"));
    // Column 2 of the fifth row reads "I". The fifth warehouse is the only one cInactivas ticks
    // and the one the active filter hides below.
    EXPECT_EQ(f.lvData->topLevelItem(4)->text(2), QStringLiteral("I"));
    EXPECT_EQ(ticks(f), QStringLiteral("00001"));
    cerrar(f);
}

TEST_F(Bodegas, ATickIsWrittenAtOnceAndShownAgainOnReopening)
{
    frmSys_Bodegas& f = abrir(id);
    mark();
    // Changing the check state writes option 'F' at once and selects the row.
    f.lvData->topLevelItem(2)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(sentSinceMark(),
              QStringList{QStringLiteral("Exec juvSetBodegas @OPCION='F', @IDREPORTE='%1', @IDBODEGA='B03'").arg(id)});
    EXPECT_TRUE(f.lvData->topLevelItem(2)->isSelected());
    f.lvData->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
    f.lvData->topLevelItem(0)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(sentSinceMark().last(),
              QStringLiteral("Exec juvSetBodegas @OPCION='F', @IDREPORTE='%1', @IDBODEGA='B01'").arg(id));
    // The sent sequence is F for B03, G for B03, then F for B01; index 1 is the untick.
    EXPECT_EQ(sentSinceMark()[1], QStringLiteral("Exec juvSetBodegas @OPCION='G', @IDREPORTE='%1', @IDBODEGA='B03'").arg(id));
    cerrar(f);
    frmSys_Bodegas& otra = abrir(id);
    // Reopening reloads from the database, so only B01 remains ticked.
    EXPECT_EQ(ticks(otra), QStringLiteral("10000"));
    cerrar(otra);
    // Another report's id starts empty.
    frmSys_Bodegas& ajena = abrir(QStringLiteral("IR1-12102026234515-admin"));
    EXPECT_EQ(ticks(ajena), QStringLiteral("00000"));
    cerrar(ajena);
}

struct Marca {
    const char* nombre;
    bool activas; // the filter
    // Stored ticks for B01 to B05 before opening; a '1' inserts that warehouse.
    const char* antes;
    // Handler called directly on the form, without a click.
    void (frmSys_Bodegas::*boton)();
    const char* listadas; // ticks shown after the click
    const char* guardadas; // CHK of B01..B05 stored after it
    // One write per listed row, even for rows already in the wanted state: DesmarcarTodas starts
    // from "10101" yet sends five statements.
    int sentencias;
};

class MarcasBodegas : public Bodegas, public ::testing::WithParamInterface<Marca> {};

TEST_P(MarcasBodegas, EachButtonTicksItsRowsAndWritesThem)
{
    const Marca& m = GetParam();
    // i + 1 turns positions 0 to 4 into codes B01 to B05.
    for (int i = 0; i < 5; ++i) {
        if (m.antes[i] == '1')
            direct(QStringLiteral("Exec juvSetBodegas @OPCION='F', @IDREPORTE='%1', @IDBODEGA='B0%2'").arg(id).arg(i + 1));
    }
    if (m.activas) {
        // Written to the user's section before opening, so the form opens with the active filter
        // and lists four rows.
        ASSERT_TRUE(EscribirINI(ini, QStringLiteral("admin"), QStringLiteral("ListarBodegas"), QStringLiteral("1")));
    }
    frmSys_Bodegas& f = abrir(id);
    mark();
    (f.*m.boton)();
    EXPECT_EQ(ticks(f), QLatin1String(m.listadas));
    EXPECT_EQ(stored(id), QLatin1String(m.guardadas));
    EXPECT_EQ(sentSinceMark().size(), m.sentencias) << sentSinceMark().join(QLatin1Char('\n')).toStdString();
    cerrar(f);
}

// With the active filter only four rows are listed and written. Ticking them all stores "11111"
// because B05 was already stored.
INSTANTIATE_TEST_SUITE_P(
    Casos, MarcasBodegas,
    ::testing::Values(Marca{"MarcarTodas", false, "00000", &frmSys_Bodegas::cMarcar_Click, "11111", "11111", 5},
                      Marca{"MarcarActivas", false, "00001", &frmSys_Bodegas::cActivas_Click, "11110", "11110", 5},
                      Marca{"MarcarInactivas", false, "11000", &frmSys_Bodegas::cInactivas_Click, "00001", "00001", 5},
                      Marca{"ActivasListadas", true, "00001", &frmSys_Bodegas::cMarcar_Click, "1111", "11111", 4},
                      Marca{"DesmarcarTodas", false, "10101", &frmSys_Bodegas::cDesmarcar_Click, "00000", "00000", 5},
                      // The inactive warehouse the filter hides keeps its check.
                      Marca{"DesmarcarActivas", true, "10101", &frmSys_Bodegas::cDesmarcar_Click, "0000", "00001", 4}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Bodegas, TheFilterIsKeptPerUserAndReloadsFromTheDatabase)
{
    frmSys_Bodegas& f = abrir(id);
    ASSERT_EQ(f.lvData->topLevelItemCount(), 5);
    // Written behind the form's back. Switching the filter reloads from the database, so B02 shows
    // ticked.
    direct(QStringLiteral("Exec juvSetBodegas @OPCION='F', @IDREPORTE='%1', @IDBODEGA='B02'").arg(id));
    f.opActivas->click();
    // The click stores the filter as "1" in admin's section right away; going back to all stores
    // "0".
    EXPECT_EQ(LeerINI(ini, QStringLiteral("admin"), QStringLiteral("ListarBodegas"), QString()), QStringLiteral("1"));
    EXPECT_EQ(f.lvData->topLevelItemCount(), 4);
    EXPECT_EQ(ticks(f), QStringLiteral("0100"));
    cerrar(f);
    frmSys_Bodegas& otra = abrir(id);
    EXPECT_TRUE(otra.opActivas->isChecked());
    EXPECT_EQ(otra.lvData->topLevelItemCount(), 4);
    otra.opTodas->click();
    EXPECT_EQ(LeerINI(ini, QStringLiteral("admin"), QStringLiteral("ListarBodegas"), QString()), QStringLiteral("0"));
    EXPECT_EQ(otra.lvData->topLevelItemCount(), 5);
    cerrar(otra);
    // Another user's preference is their own.
    EXPECT_EQ(LeerINI(ini, QStringLiteral("contador"), QStringLiteral("ListarBodegas"), QStringLiteral("x")),
              QStringLiteral("x"));
}

// The report's cleanup sends a single option 'A' statement for the id, which leaves every
// warehouse unticked.
TEST_F(Bodegas, TheReportFormsUnloadClearsItsSelection)
{
    direct(QStringLiteral("Exec juvSetBodegas @OPCION='F', @IDREPORTE='%1', @IDBODEGA='B02'").arg(id));
    mark();
    LimpiarSeleccionBodegas(id);
    EXPECT_EQ(sentSinceMark(), QStringList{QStringLiteral("Exec juvSetBodegas @IDREPORTE='%1', @OPCION='A'").arg(id)});
    EXPECT_EQ(stored(id), QStringLiteral("00000"));
}

} // namespace
