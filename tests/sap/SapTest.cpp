// The SAP adjustment forms and the SAP error log on a fresh demo company: the
// menu options, the statements they send, the check column, the assignment
// of ticked movements and its refusals, the detail, and the log's grid and
// its ".xls" file.
#include "shell/ShellFixture.h"

#include "ledger/frmMov_PartidasCon.h"
#include "sap/frmCon_ErroresSAP.h"
#include "sap/frmMov_AjustesData.h"
#include "sap/frmMov_AjustesSAP.h"
#include "sap/frmMov_AjustesSAPDetalle.h"

#include "platform/reportkit/Xls.h"
#include "platform/ui/Keys.h"
#include "support/Typing.h"

#include <QApplication>
#include <QDir>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

// Fixture for every SAP test below. SetUp installs the fixture's dialogs before the SAP forms are
// registered and the user, connection string and ini are set. It calls mark() last, so
// sentSinceMark() sees only what a test body sends. TearDown clears the dialogs only after the
// shell's own teardown has run.
class SapForms : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        setDialogs(&dialogs);
        RegistrarSAP();
        IdUsuario = QStringLiteral("admin");
        CadenaConexion = ArmarCadenaConexion(company);
        ArchivoINI = ini;
        // Statements sent while the fixture was being prepared stay out of every check. The list's
        // first load, made later by lista(), still counts.
        mark();
    }

    void TearDown() override
    {
        ShellTest::TearDown();
        setDialogs(nullptr);
    }

    // Matches on a substring, not the whole text, among the statements sent since the last mark().
    QStringList sentWith(const QString& fragment) const { return sentSinceMark().filter(fragment); }

    // The rows of a query straight on the file, each as "a|b|c".
    QStringList filas(const char* sqlText) const
    {
        // The rows are read with sqlite3 straight from the company file, not through the
        // application's connection. If open or prepare fails, the result is an empty list.
        // Finalize and close on a null handle do nothing.
        QStringList out;
        sqlite3* db = nullptr;
        sqlite3_stmt* s = nullptr;
        if (sqlite3_open(company.toUtf8().constData(), &db) == SQLITE_OK
            && sqlite3_prepare_v2(db, sqlText, -1, &s, nullptr) == SQLITE_OK)
            while (sqlite3_step(s) == SQLITE_ROW) {
                QStringList f;
                for (int c = 0; c < sqlite3_column_count(s); ++c)
                    f << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)));
                out << f.join(QLatin1Char('|'));
            }
        sqlite3_finalize(s);
        sqlite3_close(db);
        return out;
    }

    frmMov_AjustesSAP& lista()
    {
        // Show() loads the list. That load is the first "juvGetSAPAjustes @Opcion=1" that
        // EveryOtherStatementIsExact expects.
        frmMov_AjustesSAP& f = form<frmMov_AjustesSAP>();
        f.Show();
        return f;
    }

    // The movements of the list, in its order.
    static QStringList movimientos(const frmMov_AjustesSAP& f)
    {
        QStringList ids;
        // Starts at 1 to skip the header row. Column 2 holds the movement id, the one sent as
        // @IdMovInv.
        for (int r = 1; r < f.vsData->rows(); ++r)
            ids << f.vsData->textMatrix(r, 2);
        return ids;
    }

    // Every assignment, one text per movement.
    QStringList asignaciones() const
    {
        // Ordered by movement, so two calls can be compared as lists before and after an action.
        return filas("SELECT IdMovimientoInv, Estado, IdCuentaSAP, sapCC1Key, sapCC2Key, sapCC3Key, sapCC4Key,"
                     " FechaAsigna FROM SapAjustes ORDER BY IdMovimientoInv");
    }

    frmMov_AjustesData& asignacion(frmMov_AjustesSAP& f)
    {
        f.Toolbar1->click(QStringLiteral("A"));
        // Uses EXPECT, not ASSERT, so the test goes on and reports its later checks too.
        EXPECT_TRUE(isLoaded<frmMov_AjustesData>());
        return form<frmMov_AjustesData>();
    }
};

// ---- The menu and the right ZO01 -----------------------------------------------------------

template <class T>
Form* siCargado()
{
    // form<T>() loads a form that is not open yet, as the log tests show. This helper asks
    // isLoaded first, so checking whether an option opened its form never opens it as a side
    // effect.
    return isLoaded<T>() ? &form<T>() : nullptr;
}

// One menu option: the group to choose, the option code to click, the window title it must show,
// and how to find its form without loading it.
struct OpcionMenu {
    const char *grupo, *codigo, *titulo;
    Form* (*abierto)();
};

class SapMenu : public SapForms, public ::testing::WithParamInterface<OpcionMenu> {};

TEST_P(SapMenu, OptionOpensItsFormAndClosingShowsTheMenu)
{
    const OpcionMenu& o = GetParam();
    logIn(QStringLiteral("admin"), QStringLiteral("admin"));
    ASSERT_TRUE(isLoaded<frmMenu>());
    chooseGroup(form<frmMenu>(), QLatin1String(o.grupo));
    clickOption(form<frmMenu>(), QLatin1String(o.codigo));
    // Read through siCargado, so a null result means the click loaded nothing.
    Form* abierto = o.abierto();
    ASSERT_NE(abierto, nullptr) << o.codigo;
    EXPECT_EQ(abierto->windowTitle(), QLatin1String(o.titulo));
    EXPECT_TRUE(abierto->isVisible() && !form<frmMenu>().isVisible());
    EXPECT_EQ(messageTexts(), QStringList());
    // Closed by its window, it shows the menu again.
    abierto->close();
    // The same lookup after close() must find no loaded form.
    EXPECT_EQ(o.abierto(), nullptr);
    EXPECT_TRUE(form<frmMenu>().isVisible());
}

// ZM02 must open the adjustments list and ZO01 the error log. Each test is named after its option
// code.
INSTANTIATE_TEST_SUITE_P(
    Opciones, SapMenu,
    ::testing::Values(OpcionMenu{"ZM", "ZM02", "Contabilizacion de Ajustes", siCargado<frmMov_AjustesSAP>},
                      OpcionMenu{"ZA", "ZO01", "Errores SAP", siCargado<frmCon_ErroresSAP>}),
    [](const auto& info) { return std::string(info.param.codigo); });

// ZO01 opens the error log and is also the right to post journal entries:
// the user without it gets neither.
TEST_F(SapForms, WithoutZO01NeitherTheLogNorPostingOpens)
{
    // The demo's contador user has no ZO01 right, so both refusals below come from the right
    // check.
    logIn(QStringLiteral("contador"), QStringLiteral("debe-haber"));
    ASSERT_TRUE(isLoaded<frmMenu>());
    frmMenu& menu = form<frmMenu>();
    // The group hides it from this user; a search shows every option.
    menu.Consulta->setText(QStringLiteral("SAP"));
    // Searching lists the option even though this user's group hides it, so the click reaches the
    // right check.
    menu.BuscarOpciones();
    clickOption(menu, QStringLiteral("ZO01"));
    EXPECT_FALSE(isLoaded<frmCon_ErroresSAP>());
    const QString refusal =
        QStringLiteral("NO POSEE ACCESO A ESTA OPCION [ZO01], CONSULTE CON EL ADMINISTRADOR DEL SISTEMA");
    EXPECT_EQ(messageTexts().filter(refusal).size(), 1);

    frmMov_PartidasCon& partidas = form<frmMov_PartidasCon>();
    partidas.Show();
    // Needs at least one entry below the header to select before trying to post.
    ASSERT_GT(partidas.vsData->rows(), 1);
    partidas.vsData->setRow(1);
    // Only the sent-statement log restarts here. The dialog messages keep adding up, which is why
    // the same refusal is counted twice below.
    mark();
    partidas.Toolbar1->click(QStringLiteral("A"));
    EXPECT_EQ(messageTexts().filter(refusal).size(), 2);
    EXPECT_TRUE(sentWith(QStringLiteral("juvSetContaDiario")).isEmpty());
}

TEST_F(SapForms, WithZO01PostingIsSentAfterTheRightCheck)
{
    // The current user is set directly, without logging in. The inserted row grants ZO01 to
    // contador for the check that follows.
    IdUsuario = QStringLiteral("contador");
    testing_support::runSql(
        company, "INSERT INTO UsuariosPermisos (IdUsuarioKey, IdMenuKey, IdMenu) VALUES ('contador', 'zo01', 'ZO01')");
    frmMov_PartidasCon& partidas = form<frmMov_PartidasCon>();
    partidas.Show();
    // The year's closing entry is posted already: the database refuses it,
    // so nothing is printed.
    for (int r = 1; r < partidas.vsData->rows(); ++r)
        if (partidas.vsData->textMatrix(r, 5).startsWith(QStringLiteral("Cierre del ejercicio")))
            partidas.vsData->setRow(r);
    // Proves the loop found the closing entry and selected it.
    ASSERT_GT(partidas.vsData->row(), 0);
    mark();
    partidas.Toolbar1->click(QStringLiteral("A"));
    const QStringList enviadas = sentSinceMark();
    ASSERT_GE(enviadas.size(), 2);
    // The right check is the first statement after the click, so posting is only sent once the
    // right is granted.
    EXPECT_EQ(enviadas[0], QStringLiteral("Exec juvPermisos @USUARIO='contador', @IDMENU='ZO01', @Especial=''"));
    EXPECT_EQ(sentWith(QStringLiteral("juvSetContaDiario @Opcion = '07'")).size(), 1);
    // A single message: the posting was refused by the database, not by the right check.
    EXPECT_EQ(dialogs.messages().size(), 1u); // the database's refusal, not the right's
    EXPECT_FALSE(messageTexts().value(0).contains(QStringLiteral("NO POSEE ACCESO")));
}

// ---- Statement texts ---------------------------------------------------------------------------

struct Texto {
    // One assignment case: its name, the account, the four cost centres as typed, and the exact
    // statement with %1 standing for the movement id.
    const char* caso;
    const char* cuenta;
    const char* centros[4];
    const char* esperado; // %1: the movement
};

class SapTextos : public SapForms, public ::testing::WithParamInterface<Texto> {};

TEST_P(SapTextos, TheAssignmentTextIsExact)
{
    const Texto& t = GetParam();
    // Adds a cost centre whose key and code hold a quote (SQL doubles it), so the "comilla" case
    // passes the centre check and reaches the statement.
    testing_support::runSql(company, "INSERT INTO SapCentrosCosto VALUES ('gt''01', 'GT''01', 'Con comilla')");
    frmMov_AjustesSAP& f = lista();
    ASSERT_GE(f.vsData->rows(), 2);
    f.Marcar(1, true);
    frmMov_AjustesData& d = asignacion(f);
    d.idCuentaSap->setText(QString::fromLatin1(t.cuenta));
    for (int i = 0; i < 4; ++i)
        d.sapcc[i]->setText(QString::fromUtf8(t.centros[i]));
    // The id is read from row 1, the same row that was ticked, and replaces %1 in the expected
    // text.
    const QString movimiento = f.vsData->textMatrix(1, 2);
    mark();
    d.cAceptar->click();
    // Exactly one statement for one ticked movement, text compared whole.
    EXPECT_EQ(sentWith(QStringLiteral("juvSetAjustesSAP")),
              QStringList{QString::fromUtf8(t.esperado).arg(movimiento)});
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
}

// The centres are sent as typed, including mixed case. A quote is doubled, so GT'01 goes as
// 'GT''01'. There is no space before @IdMovInv.
INSTANTIATE_TEST_SUITE_P(
    Tabla, SapTextos,
    ::testing::Values(
        Texto{"solo_cuenta", "51020100", {"", "", "", ""},
              "Exec juvSetAjustesSAP @Opcion=1, @idCuentaSap='51020100', @sapCC1='', @sapCC2='', @sapCC3='', "
              "@sapCC4='',@IdMovInv='%1'"},
        Texto{"cuatro_centros", "41050100", {"GT01-VEN01", "gt01-ven02", "GT01-LOG01", "GT01-ADM01"},
              "Exec juvSetAjustesSAP @Opcion=1, @idCuentaSap='41050100', @sapCC1='GT01-VEN01', "
              "@sapCC2='gt01-ven02', @sapCC3='GT01-LOG01', @sapCC4='GT01-ADM01',@IdMovInv='%1'"},
        Texto{"comilla", "51020300", {"", "GT'01", "", ""},
              "Exec juvSetAjustesSAP @Opcion=1, @idCuentaSap='51020300', @sapCC1='', @sapCC2='GT''01', "
              "@sapCC3='', @sapCC4='',@IdMovInv='%1'"}),
    [](const auto& info) { return std::string(info.param.caso); });

// The list load, the detail of row 1, an assignment with only CC2 set, exit and opening the log
// must send these statements in this order. The filter keeps only juvGet, juvSet and SELECT texts.
TEST_F(SapForms, EveryOtherStatementIsExact)
{
    frmMov_AjustesSAP& f = lista();
    ASSERT_GE(f.vsData->rows(), 2);
    const QString movimiento = f.vsData->textMatrix(1, 2);
    f.vsData->setRow(1);
    f.Toolbar1->click(QStringLiteral("D"));
    // Unloading the detail re-enables the list, so the ticking and assignment after it can go
    // ahead.
    form<frmMov_AjustesSAPDetalle>().Unload();
    f.Marcar(1, true);
    frmMov_AjustesData& d = asignacion(f);
    d.idCuentaSap->setText(QStringLiteral("51020100"));
    d.sapcc[1]->setText(QStringLiteral("GT01-LOG01"));
    d.cAceptar->click();
    f.Toolbar1->click(QStringLiteral("S"));
    // form<>() loads the log here. Loading it sends the SELECT that ends the expected list.
    form<frmCon_ErroresSAP>();
    EXPECT_EQ(sentSinceMark().filter(QRegularExpression(QStringLiteral("juvGet|juvSet|SELECT"))),
              (QStringList{QStringLiteral("Exec juvGetSAPAjustes @Opcion=1"),
                           QStringLiteral("Exec juvGetSAPAjustes @Opcion=2, @IdMovInv='%1'").arg(movimiento),
                           QStringLiteral("exec juvGetRevalorizaciones @Opcion=2, @sapCuenta='51020100'"),
                           QStringLiteral("exec juvGetRevalorizaciones @Opcion=3, @sapCC='GT01-LOG01'"),
                           QStringLiteral("Exec juvSetAjustesSAP @Opcion=1, @idCuentaSap='51020100', @sapCC1='', "
                                          "@sapCC2='GT01-LOG01', @sapCC3='', @sapCC4='',@IdMovInv='%1'")
                               .arg(movimiento),
                           QStringLiteral("Exec juvGetSAPAjustes @Opcion=1"),
                           QStringLiteral("SELECT * FROM sapLogContabilizaciones")}));
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
}

// ---- The list ------------------------------------------------------------------------------------

TEST_F(SapForms, TheListShowsPendingAndRefusedMovementsFormatted)
{
    frmMov_AjustesSAP& f = lista();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Contabilizacion de Ajustes"));
    const QStringList encabezados{"*",       "MovID", "Transaccion", "Bodega", "Fecha", "Numero", "Usuario",
                                  "Valor",   "Cuenta", "CC1",        "CC2",    "CC3",   "CC4",    "Observaciones"};
    // Fifteen columns, with headings in columns 1 to 14. Column 0 is not checked.
    ASSERT_EQ(f.vsData->cols(), 15);
    for (int c = 1; c <= 14; ++c)
        EXPECT_EQ(f.vsData->textMatrix(0, c), encabezados[c - 1]) << c;
    EXPECT_TRUE(f.vsData->isColumnHidden(1));
    // The demo: the day before's surplus that SAP refused, then today's two
    // pending counts (on the 1st of January, the 2nd: after the year's first purchase).
    ASSERT_EQ(f.vsData->rows(), 4);
    // On any day but the 1st of January this is today. On the 1st it is the 2nd, so row 1's date
    // is then the 1st.
    const QDate conteo = std::max(QDate::currentDate(), QDate(QDate::currentDate().year(), 1, 2));
    for (int r = 1; r < 4; ++r) {
        EXPECT_EQ(f.vsData->textMatrix(r, 5), conteo.addDays(r == 1 ? -1 : 0).toString(QStringLiteral("dd/MM/yyyy")))
            << r;
        // Numero shows the same value as MovID.
        EXPECT_EQ(f.vsData->textMatrix(r, 6), f.vsData->textMatrix(r, 2)) << r;
        EXPECT_FALSE(f.Marcada(r)) << r;
    }
    // The surplus of two quintals of sugar at 425.75 is worth 851.50.
    EXPECT_EQ(f.vsData->textMatrix(2, 3), QStringLiteral("Ajuste Positivo"));
    EXPECT_EQ(f.vsData->textMatrix(2, 4), QStringLiteral("Bodega Central"));
    // 2 × 425.75 = 851.50, shown without trailing zeros as "851.5".
    EXPECT_EQ(f.vsData->textMatrix(2, 8), QStringLiteral("851.5"));
    // A pending movement has no account yet.
    EXPECT_EQ(f.vsData->textMatrix(2, 9), QString());
    EXPECT_EQ(f.vsData->textMatrix(3, 3), QStringLiteral("Ajuste Negativo"));
    // The refused one keeps what was assigned: twelve packages at 9.60.
    EXPECT_EQ(f.vsData->textMatrix(1, 4), QStringLiteral("Bodega Cobán"));
    // 12 × 9.60 = 115.20, shown as "115.2". The refused movement keeps its stored account and
    // centres in columns 9 to 11.
    EXPECT_EQ(f.vsData->textMatrix(1, 8), QStringLiteral("115.2"));
    EXPECT_EQ(f.vsData->textMatrix(1, 9), QStringLiteral("41050100"));
    EXPECT_EQ(f.vsData->textMatrix(1, 10), QStringLiteral("GT01-VEN02"));
    EXPECT_EQ(f.vsData->textMatrix(1, 11), QStringLiteral("GT01-PRD01"));
    EXPECT_EQ(f.vsData->textMatrix(1, 14), QStringLiteral("Sobrante en conteo físico de Cobán"));
    const QStringList toolbar{"A", "R", "D", "S"};
    const QStringList captions{"Asignar", "Recargar", "Detalle", "Salir"};
    const QStringList tips{"Asignar Cuenta y Centros de Costo", "Recargar Informacion", "Ver detalle de movimiento",
                           "Menu Principal"};
    // Each toolbar key must have its caption and its tooltip.
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(f.Toolbar1->button(toolbar[i]), nullptr);
        EXPECT_EQ(f.Toolbar1->button(toolbar[i])->text(), captions[i]);
        EXPECT_EQ(f.Toolbar1->button(toolbar[i])->toolTip(), tips[i]);
    }
}

TEST_F(SapForms, OnlyTheCheckColumnAnswersTheUser)
{
    frmMov_AjustesSAP& f = lista();
    ASSERT_EQ(f.vsData->rows(), 4);
    // Mouse and key events go to the active window, so the list is made active first.
    QApplication::setActiveWindow(&f);
    const auto clic = [&f](int fila, int columna) {
        // Grid cell (fila, columna) is model index (fila-1, columna-1): the grid's row 0 and
        // column 0 are fixed headers outside the model.
        const QRect celda = f.vsData->visualRect(f.vsData->model()->index(fila - 1, columna - 1));
        QTest::mouseClick(f.vsData->viewport(), Qt::LeftButton, Qt::NoModifier, celda.center());
    };
    clic(2, 1);
    EXPECT_TRUE(f.Marcada(2));
    EXPECT_FALSE(f.Marcada(1));
    // A second click on the same cell toggles the tick off.
    clic(2, 1);
    EXPECT_FALSE(f.Marcada(2));
    // The space bar on the check column ticks too.
    f.vsData->setCurrentCell(0, 0);
    QTest::keyClick(f.vsData, Qt::Key_Space);
    EXPECT_TRUE(f.Marcada(1));
    // On every other column, a click, a double click, a space and a letter must not open an
    // editor, change the cell or tick the row.
    for (int c = 3; c <= 14; ++c) {
        const QString antes = f.vsData->textMatrix(3, c);
        clic(3, c);
        QTest::mouseDClick(f.vsData->viewport(), Qt::LeftButton, Qt::NoModifier,
                           f.vsData->visualRect(f.vsData->model()->index(2, c - 1)).center());
        QTest::keyClick(f.vsData, Qt::Key_Space);
        QTest::keyClick(f.vsData, Qt::Key_X);
        EXPECT_TRUE(f.vsData->findChildren<QLineEdit*>().isEmpty()) << c; // no editor opened
        EXPECT_EQ(f.vsData->textMatrix(3, c), antes) << c;
        EXPECT_FALSE(f.Marcada(3)) << c;
    }
}

TEST_F(SapForms, AssignAndDetailNeedRowsAndTicks)
{
    frmMov_AjustesSAP& f = lista();
    f.Toolbar1->click(QStringLiteral("A"));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Debe seleccionar al menos una trasaccion a operar")});
    // With no tick the answer is an Info message, and the assignment form does not open.
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Info"));
    EXPECT_FALSE(isLoaded<frmMov_AjustesData>());

    // With no adjustment types, reloading with R leaves only the header row.
    testing_support::runSql(company, "DELETE FROM SapTiposAjuste");
    dialogs.clear();
    f.Toolbar1->click(QStringLiteral("R"));
    EXPECT_EQ(f.vsData->rows(), 1);
    f.Toolbar1->click(QStringLiteral("A"));
    // With no rows, A gives this other message instead of asking for ticks.
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("No hay documentos pendientes de contabilizar")});
    f.Toolbar1->click(QStringLiteral("D"));
    EXPECT_FALSE(isLoaded<frmMov_AjustesSAPDetalle>());
    EXPECT_FALSE(isLoaded<frmMov_AjustesData>());
    // Neither D nor A on an empty list opens a form, so the list stays enabled.
    EXPECT_TRUE(f.isEnabled());
}

TEST_F(SapForms, ThreeTickedMovementsAreAssignedAndTheListReloads)
{
    frmMov_AjustesSAP& f = lista();
    ASSERT_EQ(f.vsData->rows(), 4);
    const QStringList ids = movimientos(f);
    for (int r = 1; r <= 3; ++r)
        f.Marcar(r, true);
    frmMov_AjustesData& d = asignacion(f);
    // The list is disabled while the assignment form is open.
    EXPECT_FALSE(f.isEnabled());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Aplicacion de Ajustes"));
    d.idCuentaSap->setText(QStringLiteral("51020300"));
    d.sapcc[0]->setText(QStringLiteral("gt01-log01"));
    d.sapcc[3]->setText(QStringLiteral("GT01-ADM01"));
    mark();
    d.cAceptar->click();
    const QStringList enviadas = sentWith(QStringLiteral("juvSetAjustesSAP"));
    ASSERT_EQ(enviadas.size(), 3);
    // One statement per ticked movement, sent in list order with the same account and centres.
    // Blank centres go as ''.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(enviadas[i], QStringLiteral("Exec juvSetAjustesSAP @Opcion=1, @idCuentaSap='51020300', "
                                              "@sapCC1='gt01-log01', @sapCC2='', @sapCC3='', @sapCC4='GT01-ADM01',"
                                              "@IdMovInv='%1'")
                                   .arg(ids[i]));
    EXPECT_FALSE(isLoaded<frmMov_AjustesData>());
    EXPECT_TRUE(f.isEnabled());
    // Nothing is pending any more: the reload shows an empty list.
    EXPECT_EQ(f.vsData->rows(), 1);
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    const QString hoy = QDate::currentDate().toString(Qt::ISODate);
    for (const QString& id : ids) {
        const QStringList fila = asignaciones().filter(QRegularExpression(QStringLiteral("^%1\\|").arg(id)));
        ASSERT_EQ(fila.size(), 1) << id.toStdString();
        // Stored with Estado A, and the centres stored in lower case: GT01-ADM01 is sent but
        // gt01-adm01 is kept. FechaAsigna is compared only by its date prefix.
        EXPECT_TRUE(fila[0].startsWith(QStringLiteral("%1|A|51020300|gt01-log01|||gt01-adm01|%2").arg(id, hoy)))
            << fila[0].toStdString();
    }
}

TEST_F(SapForms, ARefusedAssignmentIsShownAndChangesNothing)
{
    frmMov_AjustesSAP& f = lista();
    ASSERT_EQ(f.vsData->rows(), 4);
    for (int r = 1; r <= 3; ++r)
        f.Marcar(r, true);
    frmMov_AjustesData& d = asignacion(f);
    d.idCuentaSap->setText(QStringLiteral("51020100"));
    d.sapcc[0]->setText(QStringLiteral("GT01-LOG01"));
    // SAP accepted the first one meanwhile.
    const QString primero = f.vsData->textMatrix(1, 2);
    // Marks the first movement as already posted in SAP, inserting its row or updating the
    // existing one, after the form has opened.
    testing_support::runSql(company, QStringLiteral("INSERT INTO SapAjustes (IdMovimientoInv, Estado, IdCuentaSAP,"
                                                    " FechaAsigna) VALUES (%1, 'C', '51020100', '2026-01-01')"
                                                    " ON CONFLICT (IdMovimientoInv) DO UPDATE SET Estado = 'C'")
                                         .arg(primero)
                                         .toUtf8()
                                         .constData());
    const QStringList antes = asignaciones();
    d.cAceptar->click();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text,
              QStringLiteral("El movimiento %1 ya fue contabilizado en SAP; su cuenta y centros de costo ya no cambian.")
                  .arg(primero));
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Error"));
    // A refusal for one movement stores nothing for the other two either.
    EXPECT_EQ(asignaciones(), antes);
    EXPECT_TRUE(isLoaded<frmMov_AjustesData>());
    // The form stays open, not applied, and every tick is kept so the user can correct and retry.
    EXPECT_FALSE(d.Aplicado);
    for (int r = 1; r <= 3; ++r)
        EXPECT_TRUE(f.Marcada(r)) << r;
    // Salida leaves without storing; the ticks stay.
    d.cSalida->click();
    EXPECT_FALSE(isLoaded<frmMov_AjustesData>());
    EXPECT_TRUE(f.isEnabled());
    for (int r = 1; r <= 3; ++r)
        EXPECT_TRUE(f.Marcada(r)) << r;
    EXPECT_EQ(asignaciones(), antes);
}

// mensajes is the whole list of messages one Aceptar must show, in order.
struct Revision {
    const char* caso;
    const char* cuenta;
    const char* centros[4];
    QStringList mensajes;
};

class SapRevisiones : public SapForms, public ::testing::WithParamInterface<Revision> {};

// Aceptar runs every check, each whatever the earlier found, and sends nothing
// while one refuses.
TEST_P(SapRevisiones, AceptarChecksEveryFieldFirst)
{
    const Revision& c = GetParam();
    frmMov_AjustesSAP& f = lista();
    f.Marcar(1, true);
    frmMov_AjustesData& d = asignacion(f);
    d.idCuentaSap->setText(QString::fromLatin1(c.cuenta));
    for (int i = 0; i < 4; ++i)
        d.sapcc[i]->setText(QString::fromUtf8(c.centros[i]));
    d.cAceptar->click();
    EXPECT_EQ(messageTexts(), c.mensajes);
    // No check passing means no juvSetAjustesSAP and no stored row with Estado A.
    EXPECT_TRUE(sentWith(QStringLiteral("juvSetAjustesSAP")).isEmpty());
    EXPECT_TRUE(isLoaded<frmMov_AjustesData>());
    EXPECT_TRUE(asignaciones().filter(QStringLiteral("|A|")).isEmpty());
}

const QString kObligatoria = QStringLiteral("La cuenta es obligatoria");
const QString kCuentaInvalida = QStringLiteral("Ingrese una cuenta válida");
const QString kCentroInvalido =
    QStringLiteral("Ingrese una centro de costo válido o dejelo en blanco para no utilizarlo.");

// Blank centres raise nothing. Each non-blank invalid centre adds its own message after the
// account's message, so X1 and X4 give two.
INSTANTIATE_TEST_SUITE_P(
    Tabla, SapRevisiones,
    ::testing::Values(Revision{"sin_cuenta", "", {"", "", "", ""}, {kObligatoria}},
                      Revision{"cuenta_y_cc2", "123", {"GT01-VEN01", "NADA", "", ""}, {kCuentaInvalida, kCentroInvalido}},
                      Revision{"sin_cuenta_cc1_cc4", "", {"X1", "", "", "X4"},
                               {kObligatoria, kCentroInvalido, kCentroInvalido}}),
    [](const auto& info) { return std::string(info.param.caso); });

TEST_F(SapForms, LeavingAFieldChecksItAndSalidaAlwaysCloses)
{
    frmMov_AjustesSAP& f = lista();
    f.Marcar(2, true);
    frmMov_AjustesData& d = asignacion(f);
    // Makes the assignment form active so typing and focus changes reach it.
    QApplication::setActiveWindow(&d);
    EXPECT_TRUE(d.idCuentaSap->text().isEmpty());
    d.idCuentaSap->setFocus();
    // Digits only in the account.
    testing_support::type(d.idCuentaSap, QStringLiteral("5a1-02"));
    // Letters and the dash are dropped as typed: "5a1-02" keeps "5102".
    EXPECT_EQ(d.idCuentaSap->text(), QStringLiteral("5102"));
    d.idCuentaSap->clear();
    focusByKeyboard(d.sapcc[0]);
    // Leaving an empty account shows the obligatory message and sends the focus back to the
    // account.
    EXPECT_EQ(messageTexts(), QStringList{kObligatoria});
    EXPECT_TRUE(d.idCuentaSap->hasFocus());

    testing_support::type(d.idCuentaSap, QStringLiteral("51020100"));
    focusByKeyboard(d.sapcc[0]);
    // A valid account fills in its name when the field is left.
    EXPECT_EQ(d.CuentaSap->text(), QStringLiteral("Faltantes de inventario"));
    EXPECT_TRUE(d.sapcc[0]->hasFocus());

    // A cost centre that does not exist keeps the focus; a blank one clears its name.
    testing_support::type(d.sapcc[0], QStringLiteral("GT01-VEN01"));
    focusByKeyboard(d.sapcc[1]);
    EXPECT_EQ(d.cc[0]->text(), QStringLiteral("Ventas Bodega Central"));
    testing_support::type(d.sapcc[1], QStringLiteral("ZZ"));
    focusByKeyboard(d.sapcc[2]);
    // An unknown centre keeps the focus on itself.
    EXPECT_EQ(messageTexts().last(), kCentroInvalido);
    EXPECT_TRUE(d.sapcc[1]->hasFocus());
    d.sapcc[1]->clear();
    focusByKeyboard(d.sapcc[2]);
    EXPECT_TRUE(d.sapcc[2]->hasFocus());
    // Clearing the centre lets focus move on and empties the name shown for it.
    EXPECT_TRUE(d.cc[1]->text().isEmpty());

    // Salida asks nothing and stores nothing.
    d.idCuentaSap->setFocus();
    d.idCuentaSap->clear();
    dialogs.clear();
    // Focus moves to Salida the way a mouse click would. With an empty account this must raise no
    // check message.
    d.cSalida->setFocus(Qt::MouseFocusReason);
    d.cSalida->click();
    EXPECT_TRUE(messageTexts().isEmpty());
    EXPECT_FALSE(isLoaded<frmMov_AjustesData>());
    // Leaving keeps the list's tick and stores no assignment.
    EXPECT_TRUE(f.Marcada(2));
    EXPECT_TRUE(asignaciones().filter(QStringLiteral("|A|")).isEmpty());
}

TEST_F(SapForms, TheDetailShowsTheLinesOfTheCurrentRow)
{
    frmMov_AjustesSAP& f = lista();
    ASSERT_EQ(f.vsData->rows(), 4);
    f.vsData->setRow(1);
    f.Toolbar1->click(QStringLiteral("D"));
    ASSERT_TRUE(isLoaded<frmMov_AjustesSAPDetalle>());
    frmMov_AjustesSAPDetalle& d = form<frmMov_AjustesSAPDetalle>();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Detalle de Movimiento"));
    // Tag carries the movement id of the list's current row. The list stays disabled while the
    // detail is open.
    EXPECT_EQ(d.Tag, f.vsData->textMatrix(1, 2));
    EXPECT_FALSE(f.isEnabled());
    const QStringList encabezados{"Sku", "Codigo", "Descripcion", "Presentacion", "Lote", "Cantidad", "Costo",
                                  "Total Linea"};
    for (int c = 1; c <= 8; ++c)
        EXPECT_EQ(d.vsData->textMatrix(0, c), encabezados[c - 1]);
    // Twelve packages of oat biscuits at 9.60: 115.20.
    ASSERT_EQ(d.vsData->rows(), 2);
    const QStringList linea{"1008", "ART-006", "Galletas de Avena y Miel", "Paquete 6 unidades", "", "12", "9.6",
                            "115.2"};
    for (int c = 1; c <= 8; ++c)
        EXPECT_EQ(d.vsData->textMatrix(1, c), linea[c - 1]) << c;
    // Each activation reads again.
    mark();
    d.Form_Activate();
    // Activating again sends exactly one @Opcion=2 read. The row count stays 2, so the grid is
    // refilled, not appended to.
    EXPECT_EQ(sentWith(QStringLiteral("@Opcion=2")).size(), 1);
    EXPECT_EQ(d.vsData->rows(), 2);
    d.close();
    EXPECT_FALSE(isLoaded<frmMov_AjustesSAPDetalle>());
    // Closing the detail unloads it and re-enables the list.
    EXPECT_TRUE(f.isEnabled());
}

// ---- The error log ---------------------------------------------------------------------------------

TEST_F(SapForms, TheLogShowsTheTableAndSavesItAsXls)
{
    frmCon_ErroresSAP& f = form<frmCon_ErroresSAP>();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Errores SAP"));
    EXPECT_EQ(f.xlsExport->text(), QStringLiteral("Exportar a Excel"));
    const QStringList columnas{"IdMovInv", "FechaHora", "MensajeSAP", "Usuario"};
    // Five columns, with headings in columns 1 to 4.
    ASSERT_EQ(f.vsData->cols(), 5);
    for (int c = 1; c <= 4; ++c)
        EXPECT_EQ(f.vsData->textMatrix(0, c), columnas[c - 1]);
    const QStringList tabla = filas("SELECT * FROM sapLogContabilizaciones");
    ASSERT_EQ(tabla.size(), 2);
    ASSERT_EQ(f.vsData->rows(), 3);
    for (int r = 1; r <= 2; ++r) {
        QStringList celdas;
        for (int c = 1; c <= 4; ++c)
            celdas << f.vsData->textMatrix(r, c);
        // Each grid row must equal the file's row in the same order, cells joined by '|'.
        EXPECT_EQ(celdas.join(QLatin1Char('|')), tabla[r - 1]);
    }

    // Chosen without an extension: the file is written with ".xls" appended, as readXls below
    // expects.
    const QString elegido = dir.filePath(QStringLiteral("Errores SAP"));
    dialogs.answerSave(elegido);
    mark();
    f.xlsExport->click();
    ASSERT_EQ(dialogs.shown().size(), 1u); // the dialog only: no message after a good save
    EXPECT_EQ(dialogs.shown()[0].defaultText, QStringLiteral("Errores SAP"));
    EXPECT_EQ(dialogs.shown()[0].filter, QStringLiteral("Excel Workbook (*.xls)"));
    // The export sends no statement, so it writes what the grid already holds.
    EXPECT_TRUE(sentSinceMark().isEmpty());
    QString problema;
    const QJsonArray hoja =
        reportkit_test::readXls(elegido + QStringLiteral(".xls"), &problema)[QStringLiteral("rows")].toArray();
    ASSERT_EQ(hoja.size(), 3) << problema.toStdString();
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(hoja[0].toArray()[c].toArray()[1].toString(), columnas[c]);
    for (int r = 1; r <= 2; ++r) {
        QStringList celdas;
        for (int c = 0; c < 4; ++c)
            celdas << hoja[r].toArray()[c].toArray()[1].toString();
        EXPECT_EQ(celdas.join(QLatin1Char('|')), tabla[r - 1]);
    }
}

TEST_F(SapForms, AnEmptyLogShowsItsHeaderAndACancelledSaveWritesNothing)
{
    // Empties the log before the form is loaded, so the form shows the empty table.
    testing_support::runSql(company, "DELETE FROM sapLogContabilizaciones");
    frmCon_ErroresSAP& f = form<frmCon_ErroresSAP>();
    EXPECT_EQ(f.vsData->rows(), 1);
    EXPECT_EQ(f.vsData->cols(), 5);
    EXPECT_EQ(f.vsData->textMatrix(0, 3), QStringLiteral("MensajeSAP"));

    // Answering the save dialog with no file is taken as a cancel.
    dialogs.answerSave(std::nullopt);
    f.xlsExport->click();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Se canceló la exportación: no se guardó ningún archivo.")});
    // The user's own choice: told, and not as an error.
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Info"));
    // A cancelled export leaves no .xls file behind and the log stays open.
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.xls")}).isEmpty());
    EXPECT_TRUE(isLoaded<frmCon_ErroresSAP>());

    // The header row alone is saved.
    const QString elegido = dir.filePath(QStringLiteral("vacio"));
    dialogs.answerSave(elegido);
    f.xlsExport->click();
    QString problema;
    const QJsonArray hoja =
        reportkit_test::readXls(elegido + QStringLiteral(".xls"), &problema)[QStringLiteral("rows")].toArray();
    // An empty log still saves its four-cell heading row.
    ASSERT_EQ(hoja.size(), 1) << problema.toStdString();
    EXPECT_EQ(hoja[0].toArray().size(), 4);
}

} // namespace
