// The account edit form: adding, editing, the save's checks in order, the
// parent check, the flags that follow each other, and the lock of accounts
// with children or ranges.
#include "CuentasFixture.h"

#include "ledger/frmCat_CuentasData.h"
#include "support/Typing.h"

#include <QApplication>
#include <QTest>

using namespace platform::ui;

namespace {

// These helpers drive the edit form the way the list opens it: through the toolbar for a new
// account, or by double-clicking a row for an existing one.
class CuentasData : public CuentasTest {
protected:
    // "Nueva" on the list.
    frmCat_CuentasData& add(frmCat_Cuentas& list)
    {
        list.Toolbar1->click(QStringLiteral("N"));
        EXPECT_TRUE(isLoaded<frmCat_CuentasData>());
        // The list is disabled while the edit form is open, and it becomes enabled again when the
        // form closes after a save or Salir.
        EXPECT_FALSE(list.isEnabled());
        return form<frmCat_CuentasData>();
    }
    // Double-click on the account's row.
    frmCat_CuentasData& edit(frmCat_Cuentas& list, const QString& code)
    {
        // rowOf returns 0 for an unknown code, which is the heading row, so callers pass only
        // codes that are known to be listed.
        list.vsData->setRow(rowOf(list, code));
        // The handler is called directly with the current row set, instead of sending a mouse
        // event.
        list.vsData_DblClick();
        EXPECT_TRUE(isLoaded<frmCat_CuentasData>());
        return form<frmCat_CuentasData>();
    }
    // Types the code and leaves the field, as the user does.
    void typeCode(frmCat_CuentasData& data, const QString& code)
    {
        // The field gets focus first so the simulated keystrokes reach it.
        data.IdCuenta->setFocus();
        testing_support::type(data.IdCuenta, code);
        // Nothing moves the focus here, so the leave check is called by hand; this is the step
        // that sends the parent lookup and fills the type.
        data.IdCuenta_Validate();
    }
    // The first row whose text matches is selected. The helper returns false when no row matches,
    // so callers can assert that the type exists.
    static bool chooseType(frmCat_CuentasData& data, const QString& name)
    {
        for (int r = 0; r < data.IdTipoCuenta->rowCount(); ++r)
            if (data.IdTipoCuenta->text(r, 0) == name) {
                data.IdTipoCuenta->setRow(r);
                return true;
            }
        return false;
    }
};

TEST_F(CuentasData, AddingAChildTakesItsParentsTypeAndSavesTheFormsText)
{
    frmCat_Cuentas& list = openList();
    frmCat_CuentasData& data = add(list);
    EXPECT_EQ(data.windowTitle(), QStringLiteral("Cuenta Contable"));
    EXPECT_EQ(data.IdTipoCuenta->rowCount(), 6);
    // The maximum length of 9 matches ContaLargoCuentas, which the fixture sets.
    EXPECT_EQ(data.IdCuenta->maxLength(), 9);
    mark();
    // Letters and dashes are dropped as they are typed, so "1a1-0101x004" keeps only its nine
    // digits, 110101004.
    typeCode(data, QStringLiteral("1a1-0101x004"));
    EXPECT_EQ(data.IdCuenta->text(), QStringLiteral("110101004")) << "digits only";
    // Leaving the field sends one lookup with option 07 for the code.
    EXPECT_EQ(sentSinceMark(), QStringList{QStringLiteral("Exec juvSetContaCuentas @Opcion='07', @IdCuenta='110101004'")});
    EXPECT_EQ(data.lblFormato->text(), QStringLiteral("1-1-01-01-004"));
    // The parent is the code with its last group zeroed: 1-1-01-01-004 becomes 110101000, which
    // the demo chart names Caja.
    EXPECT_EQ(data.lblMayor->text(), QStringLiteral("110101000 - Caja"));
    EXPECT_EQ(data.IdTipoCuenta->currentText(), QStringLiteral("Activo"));
    // Tag holds the type's id, and the save sends that id as @IdTipoCuenta=1.
    EXPECT_EQ(data.IdTipoCuenta->Tag, QStringLiteral("1"));
    // The type is locked because it comes from the parent; the top-level code test shows the case
    // where it is open.
    EXPECT_FALSE(data.IdTipoCuenta->isEnabled());
    EXPECT_TRUE(data.Suma->isEnabled());
    EXPECT_TRUE(data.Diario->isEnabled());

    // The apostrophe checks quoting: the save statement must double it, as in O''Higgins.
    data.Cuenta->setText(QStringLiteral("Caja de O'Higgins"));
    data.Diario->setChecked(true);
    // Ticking Seccion also ticks Sucursal and CentroCosto, which is why the save below sends 'S'
    // for all three.
    data.Seccion->setChecked(true);
    mark();
    data.btActualizar_Click();
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    // The save sends three statements in order: the option 07 lookup again, the option 01 insert,
    // and a list reload with an empty filter.
    ASSERT_GE(sentSinceMark().size(), 3);
    EXPECT_EQ(sentSinceMark()[0], QStringLiteral("Exec juvSetContaCuentas @Opcion='07', @IdCuenta='110101004'"));
    EXPECT_EQ(sentSinceMark()[1],
              QStringLiteral("Exec juvSetContaCuentas @Opcion='01',@IdCuenta='110101004',@Cuenta='Caja de O''Higgins',"
                             "@IdTipoCuenta=1,@Suma='N',@Diario='S',@Sucursal='S',@CentroCosto='S',@Seccion='S',"
                             "@Presupuesto='N',@IdUsuario='admin'"));
    EXPECT_EQ(sentSinceMark()[2], QStringLiteral("Exec juvGetContaCuentas @Opcion='01', @Cuenta=''"));
    EXPECT_FALSE(isLoaded<frmCat_CuentasData>());
    EXPECT_TRUE(list.isEnabled());
    // A row number above 0 means the reloaded list shows the new code, since row 0 is the heading.
    EXPECT_GT(rowOf(list, QStringLiteral("110101004")), 0);
    EXPECT_EQ(accountField(QStringLiteral("110101004"), QStringLiteral("Cuenta")), QStringLiteral("Caja de O'Higgins"));
}

// Each case is one input that the save refuses, together with the message box it expects and how
// many statements went out before the refusal.
struct Refused {
    const char* code;
    const char* name;
    const char* type; // chosen by the user, or nullptr
    const char* message;
    bool plainBox;   // the type box: no icon, the application's title
    int statements;  // sent before the refusal
};

// Parameterized test names and failure output show the case's code and name instead of raw bytes.
void PrintTo(const Refused& r, std::ostream* os) { *os << r.code << " " << r.name; }

class CuentasGrabar : public CuentasData, public ::testing::WithParamInterface<Refused> {};

TEST_P(CuentasGrabar, TheSaveStopsAtTheFirstFailedCheckKeepingTheInput)
{
    const Refused& k = GetParam();
    frmCat_Cuentas& list = openList();
    frmCat_CuentasData& data = add(list);
    // setText skips the typing and the leave check, so no parent lookup runs before the mark; any
    // statements counted come from the save itself.
    data.IdCuenta->setText(QString::fromLatin1(k.code));
    data.Cuenta->setText(QString::fromUtf8(k.name));
    if (k.type) {
        ASSERT_TRUE(chooseType(data, QString::fromLatin1(k.type)));
    }
    mark();
    data.btActualizar_Click();
    // Exactly one box appears, because the save stops at the first check that fails.
    ASSERT_EQ(dialogs.messages().size(), 1u) << messageTexts().join(QLatin1Char('|')).toStdString();
    const Shown shown = dialogs.messages()[0];
    EXPECT_EQ(shown.text, QString::fromUtf8(k.message));
    // The type check's box has a different icon and title from the other refusals.
    EXPECT_EQ(shown.icon, k.plainBox ? Icon::None : Icon::Information);
    EXPECT_EQ(shown.title, k.plainBox ? QStringLiteral("Orvanta Conta") : QStringLiteral("Error"));
    EXPECT_EQ(shown.buttons, Buttons::Ok);
    // The statement count shows how far the save got: length and name checks send nothing, the
    // parent lookup sends one, and a database refusal comes after the insert is sent.
    EXPECT_EQ(sentSinceMark().size(), k.statements) << sentSinceMark().join(QLatin1Char('|')).toStdString();
    // The form stays open with the user's input untouched, so it can be corrected.
    EXPECT_TRUE(isLoaded<frmCat_CuentasData>());
    EXPECT_EQ(data.IdCuenta->text(), QString::fromLatin1(k.code));
    EXPECT_EQ(data.Cuenta->text(), QString::fromUtf8(k.name));
}

// The cases are: eight digits, refused on length; a two-character name; an existing code, refused
// by the database after the lookup and insert; a top-level code with no type chosen; and
// 110109001, whose parent 110109000 does not exist, so only the lookup is sent.
INSTANTIATE_TEST_SUITE_P(
    Checks, CuentasGrabar,
    ::testing::Values(
        Refused{"11010100", "Caja Fuerte", "Activo", "El tamaño de la cuenta debe ser de 9 Caracteres", false, 0},
        Refused{"110101004", "Ca", "Activo", "El nombre de la cuenta debe ser mayor o igual a 3 caracteres", false, 0},
        // Three characters pass; the database's refusal is shown.
        Refused{"110101001", "Caj", "Activo", "La cuenta 1-1-01-01-001 ya existe.", false, 2},
        Refused{"900000000", "Cuentas de Orden", nullptr, "Debe seleccionar un tipo de cuenta", true, 0},
        Refused{"110109001", "Caja Perdida", "Activo",
                "No existe una cuenta para mayorizar el codigo generado, debe generar primero la cuenta de mayor",
                false, 1}));

// A real click on Grabar while the code field has focus moves the focus first, which runs the
// parent check before the save.
TEST_F(CuentasData, LeavingTheCodeFieldForGrabarChecksTheParentFirst)
{
    frmCat_Cuentas& list = openList();
    frmCat_CuentasData& data = add(list);
    // The window is made active so focus can move within it and hasFocus reports it.
    QApplication::setActiveWindow(&data);
    data.IdCuenta->setFocus();
    testing_support::type(data.IdCuenta, QStringLiteral("110101004"));
    // No type is chosen here, so only the parent check can supply one.
    data.Cuenta->setText(QStringLiteral("Caja Fuerte"));
    ASSERT_TRUE(data.IdCuenta->hasFocus());
    mark();
    QTest::mouseClick(data.btActualizar, Qt::LeftButton);
    // The type came from the parent when the field was left, so the save went through.
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    // There are two option 07 lookups: one from leaving the field and one inside the save.
    EXPECT_EQ(sentSinceMark().count(QStringLiteral("Exec juvSetContaCuentas @Opcion='07', @IdCuenta='110101004'")), 2);
    EXPECT_EQ(accountField(QStringLiteral("110101004"), QStringLiteral("TipoCuenta")), QStringLiteral("Activo"));
}

TEST_F(CuentasData, ATopLevelCodeIsASummaryAccountOfTheTypeChosen)
{
    frmCat_Cuentas& list = openList();
    frmCat_CuentasData& data = add(list);
    // Diario is ticked first to show that the top-level code clears it.
    data.Diario->setChecked(true);
    // 900000000 has no parent, so the form makes it a summary account, clears and locks Diario,
    // and leaves the type open to choose.
    typeCode(data, QStringLiteral("900000000"));
    EXPECT_TRUE(messageTexts().isEmpty());
    EXPECT_TRUE(data.Suma->isChecked());
    EXPECT_FALSE(data.Suma->isEnabled());
    EXPECT_FALSE(data.Diario->isChecked());
    EXPECT_FALSE(data.Diario->isEnabled());
    EXPECT_TRUE(data.IdTipoCuenta->isEnabled());
    // The save sends the id of the chosen row, which appears as @IdTipoCuenta=3 below.
    ASSERT_TRUE(chooseType(data, QStringLiteral("Patrimonio")));
    data.Cuenta->setText(QStringLiteral("CUENTAS DE ORDEN"));
    mark();
    data.btActualizar_Click();
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    // contains is used instead of equality because the save sends lookup and reload statements
    // around the insert.
    EXPECT_TRUE(sentSinceMark().contains(
        QStringLiteral("Exec juvSetContaCuentas @Opcion='01',@IdCuenta='900000000',@Cuenta='CUENTAS DE ORDEN',"
                       "@IdTipoCuenta=3,@Suma='S',@Diario='N',@Sucursal='N',@CentroCosto='N',@Seccion='N',"
                       "@Presupuesto='N',@IdUsuario='admin'")));
    EXPECT_EQ(accountField(QStringLiteral("900000000"), QStringLiteral("TipoCuenta")), QStringLiteral("Patrimonio"));
}

// Each step ticks (true) or clears (false) one box; the boxes then stand as listed.
struct Step {
    const char* box;
    bool tick;
    const char* checked; // boxes ticked afterwards, in the order Suma Diario Sucursal CentroCosto Seccion
    const char* enabled; // boxes enabled afterwards
};

TEST_F(CuentasData, TheFlagsFollowEachOtherWhoeverChangesThem)
{
    frmCat_Cuentas& list = openList();
    frmCat_CuentasData& data = add(list);
    // A map by name lets each Step name its box as a string.
    const std::map<std::string, QCheckBox*> boxes = {{"Suma", data.Suma},         {"Diario", data.Diario},
                                                     {"Sucursal", data.Sucursal}, {"CentroCosto", data.CentroCosto},
                                                     {"Seccion", data.Seccion}};
    // The lambda takes a pointer to isChecked or isEnabled and lists the matching box names in
    // fixed order, joined by spaces; it returns an empty string when none match.
    const auto state = [&](bool (QCheckBox::*property)() const) {
        QStringList out;
        for (const char* name : {"Suma", "Diario", "Sucursal", "CentroCosto", "Seccion"})
            if ((boxes.at(name)->*property)())
                out << QString::fromLatin1(name);
        return out.join(QLatin1Char(' '));
    };
    // Each step starts from the state the previous one left. Seccion pulls in Sucursal and
    // CentroCosto, clearing Sucursal clears both, CentroCosto pulls in only Sucursal, Suma locks
    // every other box, and Diario locks only Suma.
    const Step steps[] = {
        {"Seccion", true, "Sucursal CentroCosto Seccion", "Suma Diario Sucursal CentroCosto Seccion"},
        {"Sucursal", false, "", "Suma Diario Sucursal CentroCosto Seccion"},
        {"CentroCosto", true, "Sucursal CentroCosto", "Suma Diario Sucursal CentroCosto Seccion"},
        {"Suma", true, "Suma", "Suma"},
        {"Suma", false, "", "Suma Diario Sucursal CentroCosto Seccion"},
        {"Diario", true, "Diario", "Diario Sucursal CentroCosto Seccion"},
        {"Diario", false, "", "Suma Diario Sucursal CentroCosto Seccion"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.box) + (s.tick ? " ticked" : " cleared"));
        // setChecked is used instead of a click, so the rules must react to any change of state,
        // not only to user input.
        boxes.at(s.box)->setChecked(s.tick);
        EXPECT_EQ(state(&QCheckBox::isChecked), QString::fromLatin1(s.checked));
        EXPECT_EQ(state(&QCheckBox::isEnabled), QString::fromLatin1(s.enabled));
    }
}

TEST_F(CuentasData, EditingLoadsOnceAndSavesTheChange)
{
    frmCat_Cuentas& list = openList();
    mark();
    // Opening the form for an edit sends the types query and one option 02 fetch, and nothing
    // else.
    frmCat_CuentasData& data = edit(list, QStringLiteral("110101001"));
    EXPECT_EQ(sentSinceMark(),
              (QStringList{QStringLiteral("Select IdTipoCuenta, TipoCuenta From ContaTiposCuentas Order By IdTipoCuenta"),
                           QStringLiteral("Exec juvGetContaCuentas @Opcion='02', @IdCuenta='110101001'")}));
    // The code cannot change on an edit; the save sends option 02 for the same code.
    EXPECT_TRUE(data.IdCuenta->isReadOnly());
    EXPECT_EQ(data.lblFormato->text(), QStringLiteral("1-1-01-01-001"));
    EXPECT_EQ(data.Cuenta->text(), QStringLiteral("Caja General"));
    EXPECT_EQ(data.IdTipoCuenta->currentText(), QStringLiteral("Activo"));
    EXPECT_TRUE(data.Diario->isChecked());
    EXPECT_FALSE(data.Suma->isEnabled()) << "a journal account cannot be a summary one while active";
    EXPECT_EQ(data.IdUsuarioCrea->text(), QStringLiteral("admin"));
    EXPECT_EQ(data.FechaCrea->text(), QStringLiteral("02-ene-2024 08:00:00 A.\u00A0M."));
    // An account that has never been modified shows an empty modification date.
    EXPECT_EQ(data.FechaModifica->text(), QString());

    data.Cuenta->setText(QStringLiteral("Caja General Tienda"));
    // Activating the form again must not reload the account over the unsaved edit.
    data.Form_Activate(); // coming back to the window keeps what was typed
    EXPECT_EQ(data.Cuenta->text(), QStringLiteral("Caja General Tienda"));
    data.Sucursal->setChecked(true);
    mark();
    data.btActualizar_Click();
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(sentSinceMark().contains(
        QStringLiteral("Exec juvSetContaCuentas @Opcion='02',@IdCuenta='110101001',@Cuenta='Caja General Tienda',"
                       "@IdTipoCuenta=1,@Suma='N',@Diario='S',@Sucursal='S',@CentroCosto='N',@Seccion='N',"
                       "@Presupuesto='N',@IdUsuario='admin'")));
    EXPECT_FALSE(isLoaded<frmCat_CuentasData>());
    // After the save, the list updates the current row in place instead of moving to another row.
    EXPECT_EQ(list.vsData->textMatrix(list.vsData->row(), 2), QStringLiteral("Caja General Tienda"));
    EXPECT_EQ(accountField(QStringLiteral("110101001"), QStringLiteral("IdUsuarioModifica")), QStringLiteral("admin"));
}

TEST_F(CuentasData, AnAccountWithChildrenOrRangesKeepsItsSummaryFlagLocked)
{
    // Each code is edited in a fresh list, because the list is closed at the end of every pass.
    for (const char* code : {"110101000", "800000000"}) {
        SCOPED_TRACE(code);
        frmCat_Cuentas& list = openList();
        frmCat_CuentasData& data = edit(list, QString::fromLatin1(code));
        EXPECT_TRUE(data.Suma->isChecked());
        for (QCheckBox* box : {data.Suma, data.Diario, data.Sucursal, data.CentroCosto, data.Seccion})
            EXPECT_FALSE(box->isEnabled()) << box->text().toStdString();
        // Presupuesto stays editable even while the other flags are locked.
        EXPECT_TRUE(data.Presupuesto->isEnabled());
        // Leaving the (read-only) code field runs the parent check again; the lock holds.
        data.IdCuenta_Validate();
        EXPECT_FALSE(data.Suma->isEnabled());
        EXPECT_FALSE(data.Diario->isEnabled());

        mark();
        // Salir closes the form without any statement and enables the list again.
        data.btRegresar->click();
        EXPECT_TRUE(sentSinceMark().isEmpty()) << "Salir sends nothing";
        EXPECT_FALSE(isLoaded<frmCat_CuentasData>());
        EXPECT_TRUE(list.isEnabled());
        list.close();
    }
    // An account without children or ranges may stop being a summary account.
    frmCat_Cuentas& list = openList();
    // The account is inserted past the client; an empty first cell in the result means the
    // database accepted it.
    ASSERT_EQ(QString(), direct(QStringLiteral("Exec juvSetContaCuentas @Opcion='01',@IdCuenta='110104000',"
                                               "@Cuenta='Fondos en Custodia',@IdTipoCuenta=1,@Suma='S',@Diario='N',"
                                               "@Sucursal='N',@CentroCosto='N',@Seccion='N',@Presupuesto='N',"
                                               "@IdUsuario='admin'"))
                             .rows[0][0]
                             .toString());
    // A reload is needed so the new code is listed before it can be edited.
    list.GetCuentasCat();
    frmCat_CuentasData& data = edit(list, QStringLiteral("110104000"));
    EXPECT_TRUE(data.Suma->isChecked());
    // With no children or ranges, the summary flag is left open.
    EXPECT_TRUE(data.Suma->isEnabled());
}

TEST_F(CuentasData, AnAccountWithLinesKeepsItsSummaryFlagLockedWhateverTheJournalFlagDoes)
{
    frmCat_Cuentas& list = openList();
    frmCat_CuentasData& data = edit(list, QStringLiteral("110101001")); // has journal lines
    // The lock depends on the database reporting Modifica = 'N' for this account, so that is
    // asserted before anything else.
    ASSERT_EQ(accountField(QStringLiteral("110101001"), QStringLiteral("Modifica")), QStringLiteral("N"));
    ASSERT_TRUE(data.Diario->isChecked());
    // Unlike the flags test, where clearing Diario unlocked Suma, Suma here stays locked and
    // unchecked through every step.
    for (const bool tick : {false, true, false}) {
        SCOPED_TRACE(tick ? "Diario ticked" : "Diario cleared");
        data.Diario->setChecked(tick);
        EXPECT_FALSE(data.Suma->isEnabled());
        EXPECT_FALSE(data.Suma->isChecked());
        EXPECT_TRUE(data.Diario->isEnabled());
    }
    // The parent check after the box was cleared leaves the lock in place too.
    data.IdCuenta_Validate();
    EXPECT_FALSE(data.Suma->isEnabled());
    mark();
    // The save sends the cleared journal flag as @Diario='N'.
    data.btActualizar_Click();
    EXPECT_TRUE(sentSinceMark().contains(
        QStringLiteral("Exec juvSetContaCuentas @Opcion='02',@IdCuenta='110101001',@Cuenta='Caja General',"
                       "@IdTipoCuenta=1,@Suma='N',@Diario='N',@Sucursal='N',@CentroCosto='N',@Seccion='N',"
                       "@Presupuesto='N',@IdUsuario='admin'")))
        << sentSinceMark().join(QLatin1Char('|')).toStdString();
}

} // namespace
