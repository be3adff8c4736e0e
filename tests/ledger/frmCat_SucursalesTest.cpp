// Branches, cost centres and sections: the three catalogue tabs with their edit
// form, and the organisation map with its pick form.
#include "CatalogosFixture.h"

#include "ledger/frmCat_Sucursales.h"
#include "ledger/frmCat_SucursalesAdd.h"
#include "ledger/frmCat_SucursalesData.h"
#include "platform/ui/Keys.h"
#include "support/Typing.h"

#include <QTest>

using namespace platform::ui;

namespace {

// Collects the text of column `col` from every data row, starting at row 1 so the header row 0 is
// skipped. A grid holding only its header gives an empty list, and a grid with 5 rows gives 4
// entries in grid order.
QStringList gridColumn(const Grid* g, int col)
{
    QStringList out;
    for (int r = 1; r < g->rows(); ++r)
        out << g->textMatrix(r, col);
    return out;
}

// Looks for the first data row whose column 1 (the code column) equals `code`. If no row matches,
// it records a non-fatal gtest failure and returns 0, the header row. Later `textMatrix` calls
// then read header text rather than crash, and the test goes on to report its other checks.
int rowOf(const Grid* g, const QString& code)
{
    for (int r = 1; r < g->rows(); ++r)
        if (g->textMatrix(r, 1) == code)
            return r;
    ADD_FAILURE() << "no row " << code.toStdString();
    return 0;
}

// Fixture for the catalogue form. `open()` creates and shows the form, then calls `mark()`, so
// `sentSinceMark()` in a test only sees texts sent after the initial branch query.
class Sucursales : public CatalogosTest {
protected:
    frmCat_Sucursales& open()
    {
        frmCat_Sucursales& f = form<frmCat_Sucursales>();
        f.Show();
        // Creating the form already sends the first tab's list query (checked in the first test),
        // so marking here keeps that query out of every later comparison.
        mark();
        return f;
    }
};

TEST_F(Sucursales, LoadListsTheBranchesAndEachTabReloadsItsOwnGrid)
{
    frmCat_Sucursales& f = form<frmCat_Sucursales>();
    // Only `form<>()` has run, with no `Show()` and no `mark()` in this test; the branch list
    // query is the single text expected, so building the form is enough to load the first tab.
    EXPECT_EQ(sentSinceMark(), QStringList{QStringLiteral("Exec juvGetContaSucursales @Opcion = '01'")});
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Sucursales, Centros de Costo y Secciones"));
    EXPECT_EQ(f.ssTab1->currentIndex(), 0);
    EXPECT_EQ(gridColumn(f.vsSucursales, 1), (QStringList{"CEN", "NOR", "OCC", "SUR"}));
    const QStringList headers = {QString(),         QStringLiteral("Codigo"),           QStringLiteral("Sucursal"),
                                 QStringLiteral("Generada Por"), QStringLiteral("Fecha Generacion"),
                                 QStringLiteral("Modificada Por"), QStringLiteral("Fecha Modificacion")};
    // Column 0 has an empty header and is not checked; columns 1 to 6 are compared against
    // `headers[1..6]`.
    for (int c = 1; c <= 6; ++c)
        EXPECT_EQ(f.vsSucursales->textMatrix(0, c), headers[c]);
    EXPECT_EQ(f.vsCCO->textMatrix(0, 2), QStringLiteral("Centro de Costo"));
    EXPECT_EQ(f.vsX->textMatrix(0, 2), QStringLiteral("Seccion"));
    // Dates as "dd-MMM-yyyy HH:MM:SS AMPM"; a Null modification shows as empty text.
    const int nor = rowOf(f.vsSucursales, QStringLiteral("NOR"));
    EXPECT_EQ(f.vsSucursales->textMatrix(nor, 3), QStringLiteral("admin"));
    // The expected year is computed from `thisYear() - 1`, so the check follows the current year
    // instead of a fixed one. The text uses Spanish month abbreviations and an AM/PM marker that
    // contains a no-break space (U+00A0), so an ordinary space would not match.
    EXPECT_EQ(f.vsSucursales->textMatrix(nor, 4), QStringLiteral("02-ene-%1 08:15:00 A.\u00A0M.").arg(thisYear() - 1));
    EXPECT_EQ(f.vsSucursales->textMatrix(nor, 5), QStringLiteral("contador"));
    EXPECT_EQ(f.vsSucursales->textMatrix(nor, 6), QStringLiteral("17-jun-%1 03:42:09 P.\u00A0M.").arg(thisYear() - 1));
    const int cen = rowOf(f.vsSucursales, QStringLiteral("CEN"));
    EXPECT_EQ(f.vsSucursales->textMatrix(cen, 5), QString());
    EXPECT_EQ(f.vsSucursales->textMatrix(cen, 6), QString());
    // Only the branch tab is filled at load; the cost-centre grid holds just its header row until
    // its tab is chosen.
    EXPECT_EQ(f.vsCCO->rows(), 1) << "the other tabs fill when chosen";

    mark();
    // Each tab change sends that tab's own list query, going back to tab 0 included. Three changes
    // therefore give three texts in the order cost centres, sections, branches.
    f.ssTab1->setCurrentIndex(1);
    f.ssTab1->setCurrentIndex(2);
    f.ssTab1->setCurrentIndex(0);
    EXPECT_EQ(sentSinceMark(), (QStringList{"Exec juvGetContaCentroCosto @Opcion = '01'",
                                            "Exec juvGetContaSecciones @Opcion = '01'",
                                            "Exec juvGetContaSucursales @Opcion = '01'"}));
    EXPECT_EQ(gridColumn(f.vsCCO, 1), (QStringList{"ADM", "LOG", "PRY", "VEN"}));
    EXPECT_EQ(gridColumn(f.vsX, 2).first(), QStringLiteral("Bodega"));

    // After `Unload` the fixture no longer reports the form as loaded.
    f.Unload();
    EXPECT_FALSE(isLoaded<frmCat_Sucursales>());
}

TEST_F(Sucursales, AddingABranchTypesTheCodeInCapitalsSavesAndReloadsOnlyItsGrid)
{
    frmCat_Sucursales& f = open();
    // Visiting tab 1 fills the cost-centre grid. A reload of that grid after saving would then add
    // a third text to the two expected at the save.
    f.ssTab1->setCurrentIndex(1); // the cost-centre grid has rows now
    f.ssTab1->setCurrentIndex(0);
    f.cSucursalAdd_Click();
    ASSERT_TRUE(isLoaded<frmCat_SucursalesData>());
    frmCat_SucursalesData& data = form<frmCat_SucursalesData>();
    // The catalogue form stays disabled while the edit form is open; it is enabled again once the
    // edit form has closed.
    EXPECT_FALSE(f.isEnabled());
    EXPECT_TRUE(EsNuevo);
    // The edit form's `Tag` for adding a branch is "SN"; the cost-centre edit later expects "CE".
    EXPECT_EQ(data.Tag, QStringLiteral("SN"));
    EXPECT_EQ(data.windowTitle(), QStringLiteral("Agregar Sucursal"));
    EXPECT_EQ(data.lblData->text(), QStringLiteral("Sucursal"));
    EXPECT_TRUE(data.Id->isEnabled());

    data.Id->setFocus();
    // Typing "ñe-1x9" gives "ÑE-1X": each character is upper-cased, including "ñ", and the sixth
    // character is dropped because the code takes at most five.
    testing_support::type(data.Id, QStringLiteral("ñe-1x9")); // five characters at most
    EXPECT_EQ(data.Id->text(), QStringLiteral("ÑE-1X"));
    // The apostrophe appears doubled ('') in the sent text, and the newline in the description is
    // sent unchanged inside its quotes.
    data.Nombre->setText(QStringLiteral("Peña O'Hara"));
    data.Descripcion->setPlainText(QStringLiteral("Dos\nlíneas"));
    mark();
    data.btActualizar->click();
    const QStringList sent = sentSinceMark();
    // Exactly two texts are expected, the save and then the branch reload. The cost-centre grid,
    // which has rows, is not reloaded.
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0], QStringLiteral("Exec juvSetContaSucursales @Opcion='01',@IdSucursal='ÑE-1X',"
                                      "@Sucursal='Peña O''Hara',@Descripcion='Dos\nlíneas',@IdUsuario='admin'"));
    EXPECT_EQ(sent[1], QStringLiteral("Exec juvGetContaSucursales @Opcion = '01'"));
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    // Processes the deletions posted through `deleteLater`, so the closed edit form is really gone
    // before `isLoaded` is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(isLoaded<frmCat_SucursalesData>());
    EXPECT_TRUE(f.isEnabled());
    const int r = rowOf(f.vsSucursales, QStringLiteral("ÑE-1X"));
    EXPECT_EQ(f.vsSucursales->textMatrix(r, 2), QStringLiteral("Peña O'Hara"));
    // Column 3 ("Generada Por") holds the user taken from `@IdUsuario`.
    EXPECT_EQ(f.vsSucursales->textMatrix(r, 3), QStringLiteral("admin"));
}

TEST_F(Sucursales, TheEditFormRefusesBadInputAndServerRefusalsAndKeepsWhatWasTyped)
{
    frmCat_Sucursales& f = open();
    f.ssTab1->setCurrentIndex(2);
    f.cXAdd_Click();
    frmCat_SucursalesData& data = form<frmCat_SucursalesData>();
    EXPECT_EQ(data.windowTitle(), QStringLiteral("Agregar Seccion"));
    // Each case gives a code, a name and the one message it must produce. The message is also used
    // as the failure note when the dialog count is wrong.
    const struct {
        const char* code;
        const char* name;
        const char* message;
    } cases[] = {
        {"", "Auditoría", "El codigo no puede ser blanco"},
        {"AUD", "Aud", "Ingrese un nombre Válido"}, // three characters
        {"AUD", "", "Ingrese un nombre Válido"},
        {"BOD", "Bodega Dos", "Ya existe la sección 'BOD'."}, // refused by the server
        {" ", "Nombre", "El código de la sección no puede quedar en blanco."},
    };
    for (const auto& c : cases) {
        // Clearing the dialogs before each case makes `messages()[0]` the message of this case
        // alone.
        dialogs.clear();
        data.Id->setText(QString::fromUtf8(c.code));
        data.Nombre->setText(QString::fromUtf8(c.name));
        data.btActualizar_Click();
        ASSERT_EQ(dialogs.messages().size(), 1u) << c.message;
        EXPECT_EQ(dialogs.messages()[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Error"));
        EXPECT_EQ(dialogs.messages()[0].icon, Icon::Information);
        EXPECT_TRUE(isLoaded<frmCat_SucursalesData>());
        // After any refusal the edit form stays open and the typed name is kept, so the user can
        // correct it.
        EXPECT_EQ(data.Nombre->text(), QString::fromUtf8(c.name));
    }
    // Two texts reach the server: the duplicate "BOD" and the single-space code. That space passes
    // the local blank check and is refused by the server with its own wording. The first three
    // cases are stopped before anything is sent.
    EXPECT_EQ(sent(QStringLiteral("juvSetContaSecciones")), 2) << "validation sends nothing";
    // Four characters, blanks included, are a name.
    dialogs.clear();
    data.Id->setText(QStringLiteral("AUD"));
    // " A  " counts four characters, blanks included, so it passes the length check that refused
    // the three-letter "Aud".
    data.Nombre->setText(QStringLiteral(" A  "));
    data.btActualizar_Click();
    EXPECT_TRUE(dialogs.messages().empty());
    // The save succeeded and the section grid was reloaded with the new code.
    EXPECT_TRUE(gridColumn(f.vsX, 1).contains(QStringLiteral("AUD")));
}

TEST_F(Sucursales, EditingLoadsTheRecordOnceLocksTheCodeAndUpdatesThatItem)
{
    frmCat_Sucursales& f = open();
    f.ssTab1->setCurrentIndex(1);
    f.vsCCO->setRow(rowOf(f.vsCCO, QStringLiteral("LOG")));
    mark();
    // Edit sends a single fetch with option '02' and the code of the current row ("LOG"), and
    // fills the form from the reply.
    f.cCCoEdit_Click();
    frmCat_SucursalesData& data = form<frmCat_SucursalesData>();
    EXPECT_EQ(sentSinceMark(),
              QStringList{QStringLiteral("Exec juvGetContaCentroCosto @Opcion = '02', @IdCentroCosto='LOG'")});
    EXPECT_FALSE(EsNuevo);
    EXPECT_EQ(data.Tag, QStringLiteral("CE"));
    EXPECT_EQ(data.windowTitle(), QStringLiteral("Editar Centro de Costo"));
    EXPECT_EQ(data.lblData->text(), QStringLiteral("Centro de Costo"));
    EXPECT_EQ(data.Id->text(), QStringLiteral("LOG"));
    // The code is locked twice, disabled and read-only, so the key of the edited record cannot
    // change.
    EXPECT_FALSE(data.Id->isEnabled());
    EXPECT_TRUE(data.Id->isReadOnly());
    EXPECT_EQ(data.Nombre->text(), QStringLiteral("Logística"));
    EXPECT_EQ(data.Descripcion->toPlainText(), QStringLiteral("Bodegas y distribución"));

    // Coming back to the window keeps what was typed.
    data.Nombre->setText(QStringLiteral("Logística y Bodegas"));
    // Activating the form again neither refetches nor refills it; the name typed over the loaded
    // one survives, which shows the record is loaded only once.
    data.Form_Activate();
    EXPECT_EQ(data.Nombre->text(), QStringLiteral("Logística y Bodegas"));

    mark();
    data.btActualizar_Click();
    // The update uses option '02' and sends the edited name with the untouched loaded description.
    // Then only the cost-centre list is reloaded.
    EXPECT_EQ(sentSinceMark(),
              (QStringList{"Exec juvSetContaCentroCosto @Opcion='02',@IdCentroCosto='LOG',@CentroCosto='Logística y "
                           "Bodegas',@Descripcion='Bodegas y distribución',@IdUsuario='admin'",
                           "Exec juvGetContaCentroCosto @Opcion = '01'"}));
    const int r = rowOf(f.vsCCO, QStringLiteral("LOG"));
    EXPECT_EQ(f.vsCCO->textMatrix(r, 2), QStringLiteral("Logística y Bodegas"));
    EXPECT_EQ(f.vsCCO->textMatrix(r, 5), QStringLiteral("admin"));
    // Column 5 is "Modificada Por" and column 6 "Fecha Modificacion"; the update has set both.
    EXPECT_FALSE(f.vsCCO->textMatrix(r, 6).isEmpty());
    // Five rows means the header plus the four branches loaded at start.
    EXPECT_EQ(f.vsSucursales->rows(), 5) << "only the cost-centre grid was reloaded";
}

TEST_F(Sucursales, EditingASectionLoadsThatSection)
{
    frmCat_Sucursales& f = open();
    f.ssTab1->setCurrentIndex(2);
    f.vsX->setRow(rowOf(f.vsX, QStringLiteral("REP")));
    f.cXEdit_Click();
    frmCat_SucursalesData& data = form<frmCat_SucursalesData>();
    // `sent(text)` counts how many times this exact text has been sent; one means the section was
    // fetched once.
    EXPECT_EQ(sent(QStringLiteral("Exec juvGetContaSecciones @Opcion = '02', @IdSeccion='REP'")), 1);
    EXPECT_EQ(data.windowTitle(), QStringLiteral("Editar Seccion"));
    EXPECT_EQ(data.Nombre->text(), QStringLiteral("Reparto"));
    EXPECT_EQ(data.Descripcion->toPlainText(), QStringLiteral("Camiones de reparto"));
    // Going back closes the edit form without saving and enables the catalogue form again.
    data.btRegresar_Click();
    EXPECT_TRUE(f.isEnabled());
}

TEST_F(Sucursales, DeletingAsksThenShowsTheServersRefusalOrReloads)
{
    frmCat_Sucursales& f = open();
    // No: nothing is sent.
    f.vsSucursales->setRow(rowOf(f.vsSucursales, QStringLiteral("OCC")));
    // No answer is queued, so the question is declined. The form sends nothing after asking.
    f.cSucursalDelete_Click();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text, QStringLiteral("Desea eliminar la sucursal seleccionada?"));
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Eliminar?"));
    EXPECT_EQ(dialogs.messages()[0].buttons, Buttons::YesNo);
    EXPECT_EQ(dialogs.messages()[0].icon, Icon::Question);
    EXPECT_TRUE(sentSinceMark().isEmpty());

    // A branch of the map: refused with the reason, the grid as it was.
    dialogs.clear();
    // The queued Yes is taken by the next question the form asks.
    dialogs.answer(Answer::Yes);
    f.vsSucursales->setRow(rowOf(f.vsSucursales, QStringLiteral("NOR")));
    f.cSucursalDelete_Click();
    // The only text since `open()` marked is the delete with option '03'. The refusal means no
    // reload follows.
    EXPECT_EQ(sentSinceMark(), QStringList{QStringLiteral("Exec juvSetContaSucursales @Opcion = '03', @IdSucursal='NOR'")});
    // Two messages: the question, then the server's reason shown as text.
    ASSERT_EQ(dialogs.messages().size(), 2u);
    EXPECT_EQ(dialogs.messages()[1].text, QStringLiteral("La sucursal 'NOR' está en el mapa de organización; "
                                                         "quítela del mapa antes de eliminarla."));
    // The grid still has its header plus four rows, so "NOR" stays.
    EXPECT_EQ(f.vsSucursales->rows(), 5);

    // An unused one goes, and the grid is reloaded.
    dialogs.clear();
    dialogs.answer(Answer::Yes);
    f.vsSucursales->setRow(rowOf(f.vsSucursales, QStringLiteral("OCC")));
    mark();
    f.cSucursalDelete_Click();
    // A successful delete is followed by a reload of the branch grid alone, which now lists three
    // branches.
    EXPECT_EQ(sentSinceMark(), (QStringList{"Exec juvSetContaSucursales @Opcion = '03', @IdSucursal='OCC'",
                                            "Exec juvGetContaSucursales @Opcion = '01'"}));
    EXPECT_EQ(gridColumn(f.vsSucursales, 1), (QStringList{"CEN", "NOR", "SUR"}));

    // The other kinds send their own texts.
    f.ssTab1->setCurrentIndex(1);
    f.ssTab1->setCurrentIndex(2);
    dialogs.clear();
    dialogs.answer(Answer::Yes);
    dialogs.answer(Answer::Yes);
    f.vsCCO->setRow(rowOf(f.vsCCO, QStringLiteral("PRY")));
    mark();
    f.cCCoDelete_Click();
    EXPECT_EQ(sentSinceMark(), (QStringList{"Exec juvSetContaCentroCosto @Opcion = '03', @IdCentroCosto='PRY'",
                                            "Exec juvGetContaCentroCosto @Opcion = '01'"}))
        << "only the cost-centre grid reloads";
    f.vsX->setRow(rowOf(f.vsX, QStringLiteral("BOD")));
    f.cXDelete_Click();
    // These are counts over everything sent rather than since the mark. The section delete writes
    // `@IdSeccion = 'BOD'` with spaces around '=', unlike the branch and cost-centre texts.
    EXPECT_EQ(sent(QStringLiteral("Exec juvSetContaCentroCosto @Opcion = '03', @IdCentroCosto='PRY'")), 1);
    EXPECT_EQ(sent(QStringLiteral("Exec juvSetContaSecciones @Opcion = '03', @IdSeccion = 'BOD'")), 1);
    const QStringList questions = messageTexts();
    EXPECT_EQ(questions.value(0), QStringLiteral("Desea eliminar el Centro de Costo Seleccionado?"));
    EXPECT_EQ(questions.value(1), QStringLiteral("Desea eliminar la Seccion Seleccionada?"));
    EXPECT_FALSE(gridColumn(f.vsCCO, 1).contains(QStringLiteral("PRY")));
    // After its delete text is sent, "BOD" is still listed in the section grid.
    EXPECT_TRUE(gridColumn(f.vsX, 1).contains(QStringLiteral("BOD")));
}

TEST_F(Sucursales, EditAndDeleteDoNothingWithoutACurrentDataRow)
{
    frmCat_Sucursales& f = open();
    // Leaving only the header row means no data row is current. Edit and delete then return at
    // once: no edit form, no dialog, no text sent, and the form stays enabled.
    f.vsSucursales->setRows(1);
    f.cSucursalEdit_Click();
    f.cSucursalDelete_Click();
    EXPECT_FALSE(isLoaded<frmCat_SucursalesData>());
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_TRUE(sentSinceMark().isEmpty());
    EXPECT_TRUE(f.isEnabled());
}

// ---- The map ------------------------------------------------------------------------

TEST_F(Sucursales, TheMapShowsThreeLinkedLevelsThatFollowTheSelectedRows)
{
    frmCat_Sucursales& f = open();
    // Opening the map sends three queries. They ask for level 1, level 2 for the first branch
    // ("CEN"), and level 3 for that branch with its first cost centre ("ADM").
    f.ssTab1->setCurrentIndex(3);
    EXPECT_EQ(sentSinceMark(),
              (QStringList{"Exec juvGetContaMapaOG @Opcion = '01'",
                           "Exec juvGetContaMapaOG @Opcion = '02', @IdSucursal='CEN'",
                           "Exec juvGetContaMapaOG @Opcion = '03', @IdSucursal='CEN', @IdCentroCosto='ADM'"}));
    // "OCC" is in the branch catalogue but not in the map, which is why the level-1 pick later
    // offers only it.
    EXPECT_EQ(listColumn(f.lvSucursales), (QStringList{"CEN", "NOR", "SUR"}));
    EXPECT_EQ(listColumn(f.lvSucursales, 1).first(), QStringLiteral("Casa Matriz"));
    EXPECT_EQ(listColumn(f.lvCCO), (QStringList{"ADM", "LOG", "VEN"}));
    EXPECT_EQ(listColumn(f.lvSecciones), (QStringList{"COB", "CON", "RRHH"}));
    EXPECT_EQ(f.lvCCO->headerItem()->text(1), QStringLiteral("Centro de Costo"));

    // Another branch: its cost centres, and the sections of the first of them.
    f.lvSucursales->setCurrentItem(f.lvSucursales->topLevelItem(1));
    EXPECT_EQ(listColumn(f.lvCCO), (QStringList{"LOG", "VEN"}));
    EXPECT_EQ(listColumn(f.lvSecciones), QStringList{"BOD"});
    f.lvCCO->setCurrentItem(f.lvCCO->topLevelItem(1));
    EXPECT_EQ(listColumn(f.lvSecciones), (QStringList{"COB", "MOS"}));
    EXPECT_EQ(sent(QStringLiteral("Exec juvGetContaMapaOG @Opcion = '03', @IdSucursal='NOR', @IdCentroCosto='VEN'")),
              1);
}

TEST_F(Sucursales, AClickOnAMapRowRefillsTheListsUnderItOnceSelectedOrNot)
{
    frmCat_Sucursales& f = open();
    f.ssTab1->setCurrentIndex(3);
    // The window must be on screen so `visualItemRect` returns real geometry to click on.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    const auto click = [](QTreeWidget* list, int row) {
        const QRect rect = list->visualItemRect(list->topLevelItem(row));
        // An ASSERT inside the lambda returns only from the lambda, so a missing row skips that
        // click and the loop still runs the remaining steps.
        ASSERT_FALSE(rect.isEmpty());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    };
    const QString og02 = QStringLiteral("Exec juvGetContaMapaOG @Opcion = '02', @IdSucursal='%1'");
    const QString og03 = QStringLiteral("Exec juvGetContaMapaOG @Opcion = '03', @IdSucursal='%1', @IdCentroCosto='%2'");
    const struct {
        QTreeWidget* list;
        int row;
        QStringList sent;
    } steps[] = {
        {f.lvSucursales, 0, {og02.arg("CEN"), og03.arg("CEN", "ADM")}}, // the row already selected
        {f.lvSucursales, 1, {og02.arg("NOR"), og03.arg("NOR", "LOG")}}, // another row
        {f.lvSucursales, 1, {og02.arg("NOR"), og03.arg("NOR", "LOG")}},
        {f.lvCCO, 0, {og03.arg("NOR", "LOG")}},
        {f.lvCCO, 1, {og03.arg("NOR", "VEN")}},
    };
    for (const auto& s : steps) {
        // Each failure is labelled with the texts the step expected.
        SCOPED_TRACE(s.sent.join(QLatin1Char('|')).toStdString());
        mark();
        click(s.list, s.row);
        // Both sides are joined into one string, so a mismatch shows the whole sequence of texts
        // in a readable form.
        EXPECT_EQ(sentSinceMark().join(QLatin1Char('|')).toStdString(), s.sent.join(QLatin1Char('|')).toStdString());
    }
    EXPECT_EQ(listColumn(f.lvSecciones), (QStringList{"COB", "MOS"}));

    // A keyboard move still refills once.
    mark();
    f.lvCCO->setFocus();
    // The current cost centre is "VEN" (row 1). Key_Up moves to "LOG" (row 0) and sends one
    // level-3 query for NOR/LOG.
    QTest::keyClick(f.lvCCO, Qt::Key_Up);
    EXPECT_EQ(sentSinceMark().join(QLatin1Char('|')).toStdString(), og03.arg("NOR", "LOG").toStdString());
}

TEST_F(Sucursales, AddingToTheMapOffersWhatIsMissingAndAddsUnderTheSelectedRows)
{
    frmCat_Sucursales& f = open();
    f.ssTab1->setCurrentIndex(3);

    // Level 1: the branch not yet in the map.
    f.MapaAdd[0]->click();
    ASSERT_TRUE(isLoaded<frmCat_SucursalesAdd>());
    frmCat_SucursalesAdd& pick = form<frmCat_SucursalesAdd>();
    EXPECT_FALSE(f.isEnabled());
    EXPECT_EQ(pick.windowTitle(), QStringLiteral("Sucursales"));
    EXPECT_EQ(pick.lvData->headerItem()->text(1), QStringLiteral("Descripcion"));
    EXPECT_EQ(listColumn(pick.lvData), QStringList{"OCC"});
    mark();
    // Return in the pick list takes the current item, the first and only one. It sends the map
    // insert with option '01' and then reloads level 1.
    QTest::keyClick(pick.lvData, Qt::Key_Return);
    EXPECT_EQ(sentSinceMark().value(0),
              QStringLiteral("Exec juvSetContaMapaOG @Opcion='01', @IdUsuario='admin', @IdSucursal='OCC'"));
    EXPECT_EQ(sentSinceMark().value(1), QStringLiteral("Exec juvGetContaMapaOG @Opcion = '01'"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(isLoaded<frmCat_SucursalesAdd>());
    EXPECT_TRUE(f.isEnabled());
    EXPECT_EQ(listColumn(f.lvSucursales), (QStringList{"CEN", "NOR", "OCC", "SUR"}));
    // `CodigoSeleccionado` reads the code of a list's current item. After the reload the current
    // item is the first row again.
    EXPECT_EQ(frmCat_Sucursales::CodigoSeleccionado(f.lvSucursales), QStringLiteral("CEN"))
        << "a refilled list starts at its first row";
    // Row 2 is now "OCC", which has no cost centres in the map yet, so the cost-centre list is
    // empty.
    f.lvSucursales->setCurrentItem(f.lvSucursales->topLevelItem(2));
    EXPECT_TRUE(listColumn(f.lvCCO).isEmpty());

    // Level 3 with no cost centre: a message, no form.
    f.MapaAdd[2]->click();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Debe seleccionar un centro de Costo")});
    EXPECT_FALSE(isLoaded<frmCat_SucursalesAdd>());

    // Level 2 under the new branch: every cost centre; the second one is picked.
    f.MapaAdd[1]->click();
    frmCat_SucursalesAdd& centres = form<frmCat_SucursalesAdd>();
    EXPECT_EQ(centres.windowTitle(), QStringLiteral("Centros de Costo"));
    // The level-2 pick is filled by option '05' for the selected branch, and offers all four cost
    // centres because "OCC" has none yet.
    EXPECT_EQ(sent(QStringLiteral("Exec juvGetContaMapaOG @Opcion = '05', @IdSucursal='OCC'")), 1);
    EXPECT_EQ(listColumn(centres.lvData), (QStringList{"ADM", "LOG", "PRY", "VEN"}));
    centres.lvData->setCurrentItem(centres.lvData->topLevelItem(2));
    mark();
    // Calling the key handler directly with `KeyEnter` picks the current row, here row 2, "PRY".
    centres.lvData_KeyPress(KeyEnter);
    EXPECT_EQ(sentSinceMark().value(0), QStringLiteral("Exec juvSetContaMapaOG @Opcion='02', @IdUsuario='admin', "
                                                       "@IdSucursal='OCC', @IdCentroCosto='PRY'"));
    EXPECT_EQ(listColumn(f.lvCCO), QStringList{"PRY"});

    // Level 3 under that pair.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    f.MapaAdd[2]->click();
    frmCat_SucursalesAdd& sections = form<frmCat_SucursalesAdd>();
    EXPECT_EQ(sections.windowTitle(), QStringLiteral("Secciones"));
    EXPECT_EQ(sections.lvData->topLevelItemCount(), 7);
    // Nothing was selected in the section pick, so Enter takes its first row, "BOD".
    sections.lvData_KeyPress(KeyEnter);
    EXPECT_EQ(sent(QStringLiteral("Exec juvSetContaMapaOG @Opcion='03', @IdUsuario='admin', @IdSucursal='OCC', "
                                  "@IdCentroCosto='PRY', @IdSeccion='BOD'")),
              1);
    EXPECT_EQ(listColumn(f.lvSecciones), QStringList{"BOD"});
    // A direct query outside the form confirms that the server now holds exactly one section under
    // OCC/PRY.
    EXPECT_EQ(direct(QStringLiteral("Exec juvGetContaSecciones @Opcion = '03', @IdSucursal='OCC', "
                                    "@IdCentroCosto='PRY'"))
                  .rows.size(),
              1);
}

TEST_F(Sucursales, ThePickFormClosesOnEscapeAndIgnoresEnterWhenEmpty)
{
    frmCat_Sucursales& f = open();
    f.ssTab1->setCurrentIndex(3);
    // Adds "OCC" to the map straight through the database; an empty error text means it worked. No
    // branch is left to offer.
    ASSERT_EQ(errorOfDirect("Exec juvSetContaMapaOG @Opcion='01', @IdUsuario='admin', @IdSucursal='OCC'"), QString());
    f.MapaAdd[0]->click();
    frmCat_SucursalesAdd& pick = form<frmCat_SucursalesAdd>();
    EXPECT_EQ(pick.lvData->topLevelItemCount(), 0);
    mark();
    // Return on an empty pick list sends nothing and leaves the pick form open.
    QTest::keyClick(pick.lvData, Qt::Key_Return);
    EXPECT_TRUE(sentSinceMark().isEmpty());
    EXPECT_TRUE(isLoaded<frmCat_SucursalesAdd>());
    // Escape closes the pick form without sending anything, and the map form is enabled again.
    QTest::keyClick(pick.lvData, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(isLoaded<frmCat_SucursalesAdd>());
    EXPECT_TRUE(f.isEnabled());
    EXPECT_TRUE(sentSinceMark().isEmpty());
}

TEST_F(Sucursales, RemovingFromTheMapAsksAndRefreshesTheLevelThatChanged)
{
    frmCat_Sucursales& f = open();
    f.ssTab1->setCurrentIndex(3);

    // No: nothing is sent.
    f.MapaDel[2]->click();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text,
              QStringLiteral("Todo movimiento ya contabilizado quedara registrado con la seccion actual, desea continuar?"));
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Eliminar"));
    EXPECT_EQ(sent(QStringLiteral("juvSetContaMapaOG")), 0);

    // The section CEN / ADM / COB.
    dialogs.answer(Answer::Yes);
    mark();
    f.MapaDel[2]->click();
    // The current section "COB" under CEN/ADM is removed with option '04'. Only that pair's
    // section list is reloaded.
    EXPECT_EQ(sentSinceMark(),
              (QStringList{"Exec juvSetContaMapaOG @Opcion='04', @IdSucursal='CEN', @IdCentroCosto='ADM', "
                           "@IdSeccion='COB', @IdUsuario='admin'",
                           "Exec juvGetContaMapaOG @Opcion = '03', @IdSucursal='CEN', @IdCentroCosto='ADM'"}));
    EXPECT_EQ(listColumn(f.lvSecciones), (QStringList{"CON", "RRHH"}));

    // The cost centre LOG of CEN takes its sections along; the lists follow.
    f.lvCCO->setCurrentItem(f.lvCCO->topLevelItem(1));
    dialogs.clear();
    dialogs.answer(Answer::Yes);
    mark();
    f.MapaDel[1]->click();
    EXPECT_EQ(messageTexts().value(0), QStringLiteral("Todo movimiento ya contabilizado quedara registrado con el "
                                                      "centro de costo y la seccion actual, desea continuar?"));
    EXPECT_EQ(sentSinceMark().value(0), QStringLiteral("Exec juvSetContaMapaOG @Opcion='05', @IdSucursal='CEN', "
                                                       "@IdCentroCosto='LOG', @IdUsuario='admin'"));
    // After option '05' removes "LOG", the cost-centre list refills and its first row, "ADM",
    // becomes current. Its sections are shown, still without "COB".
    EXPECT_EQ(listColumn(f.lvCCO), (QStringList{"ADM", "VEN"}));
    EXPECT_EQ(listColumn(f.lvSecciones), (QStringList{"CON", "RRHH"})) << "sections of the pair now selected";

    // The branch SUR.
    f.lvSucursales->setCurrentItem(f.lvSucursales->topLevelItem(2));
    dialogs.clear();
    dialogs.answer(Answer::Yes);
    mark();
    f.MapaDel[0]->click();
    EXPECT_EQ(messageTexts().value(0), QStringLiteral("Todo movimiento ya contabilizado quedara registrado con la "
                                                      "sucursal actual, desea continuar?"));
    EXPECT_EQ(sentSinceMark().value(0),
              QStringLiteral("Exec juvSetContaMapaOG @Opcion='06', @IdSucursal='SUR', @IdUsuario='admin'"));
    // Removing "SUR" with option '06' reloads level 1 and makes "CEN" current, so its cost centres
    // are shown again.
    EXPECT_EQ(listColumn(f.lvSucursales), (QStringList{"CEN", "NOR"}));
    EXPECT_EQ(frmCat_Sucursales::CodigoSeleccionado(f.lvSucursales), QStringLiteral("CEN"));
    EXPECT_EQ(listColumn(f.lvCCO), (QStringList{"ADM", "VEN"}));
}

TEST_F(Sucursales, RefusedRemovalsAreShownAndEmptyListsAskNothing)
{
    frmCat_Sucursales& f = open();
    f.ssTab1->setCurrentIndex(3);
    // Another workstation removed the branch meanwhile.
    ASSERT_EQ(errorOfDirect("Exec juvSetContaMapaOG @Opcion='06', @IdSucursal='CEN', @IdUsuario='admin'"), QString());
    dialogs.answer(Answer::Yes);
    f.MapaDel[0]->click();
    // Index 0 is the question; index 1 is the server's refusal naming the branch. The list is left
    // as it was.
    EXPECT_EQ(messageTexts().value(1), QStringLiteral("La sucursal 'CEN' no está en el mapa de organización."));
    EXPECT_EQ(listColumn(f.lvSucursales), (QStringList{"CEN", "NOR", "SUR"})) << "unchanged";

    // A branch with no cost centres: "-" asks nothing, "+" on sections explains.
    for (const char* branch : {"NOR", "SUR"})
        ASSERT_EQ(errorOfDirect(QStringLiteral("Exec juvSetContaMapaOG @Opcion='06', @IdSucursal='%1', "
                                               "@IdUsuario='admin'")
                                    .arg(QLatin1String(branch))
                                    .toUtf8()
                                    .constData()),
                  QString());
    // After "NOR" and "SUR" are also removed directly, reloading level 1 leaves the branch list
    // empty, and the cost-centre list empty too.
    f.GetOG01();
    EXPECT_EQ(f.lvSucursales->topLevelItemCount(), 0);
    EXPECT_EQ(f.lvCCO->topLevelItemCount(), 0);
    dialogs.clear();
    mark();
    // With empty lists, remove at every level asks nothing and sends nothing. Add at level 2 shows
    // the one message asking for a branch.
    for (int level = 0; level < 3; ++level)
        f.MapaDel_Click(level);
    f.MapaAdd_Click(1);
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Debe seleccionar una sucursal")});
    EXPECT_TRUE(sentSinceMark().isEmpty());
}

} // namespace
