/*
 * Tests the zCentroCosto picker, a three-level chooser of branch, cost centre and section whose
 * drop-downs are filled from the fixture's demo company as each higher level is chosen. The local
 * frmConCentro caller exposes the three codes as Qt properties and the joined names as a child
 * QLineEdit named CentroCosto, and the picker's Aceptar writes into these. The fixture disables
 * the caller and names it in FormOrigen before creating the picker, as a real caller would. The
 * tests follow the cascade, what Aceptar, Salir and closing leave on the caller, and where the
 * focus goes afterwards.
 */
#include "../shell/ShellFixture.h"

#include "lookups/zCentroCosto.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "support/Wait.h"

using namespace platform::ui;

namespace {

// A caller offering the four members: three as properties, one as a child box.
class frmConCentro : public Form {
    Q_OBJECT
    Q_PROPERTY(QString IdSucursal MEMBER IdSucursal)
    Q_PROPERTY(QString IdCentroCosto MEMBER IdCentroCosto)
    Q_PROPERTY(QString IdSeccion MEMBER IdSeccion)
public:
    frmConCentro()
    {
        auto* layout = new QVBoxLayout(this);
        CentroCosto = new QLineEdit(this);
        CentroCosto->setObjectName(QStringLiteral("CentroCosto"));
        layout->addWidget(CentroCosto);
    }
    QString IdSucursal = QStringLiteral("antes");
    QString IdCentroCosto = QStringLiteral("antes");
    QString IdSeccion = QStringLiteral("antes");
    QLineEdit* CentroCosto;
};

} // namespace

class CostCentrePicker : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        CadenaConexion = ArmarCadenaConexion(company);
        caller = &form<frmConCentro>();
        // FormOrigen names the caller that the picker writes back to and then re-enables.
        FormOrigen = caller;
        // The caller is disabled while the picker is open, as it would be in use. The tests check
        // that every way of leaving the picker enables it again.
        caller->setEnabled(false);
        picker = &form<zCentroCosto>();
    }

    // Chooses the first row of a drop-down, as the user would.
    static void chooseFirst(MultiCombo* combo)
    {
        // An ASSERT inside a void helper returns only from the helper, so the calling test keeps
        // running after a failure here.
        ASSERT_GT(combo->rowCount(), 0);
        combo->setRow(0);
    }

    frmConCentro* caller = nullptr;
    zCentroCosto* picker = nullptr;
};

TEST_F(CostCentrePicker, TheThreeLevelsCascade)
{
    EXPECT_EQ(sent(QStringLiteral("Exec juvGetContaSucursales @Opcion='03'")), 1);
    // The demo map: branches CEN, NOR, SUR; under CEN the cost centres ADM,
    // LOG, VEN; under CEN/ADM the sections COB, CON, RRHH.
    ASSERT_EQ(picker->IdSucursal->rowCount(), 3);
    // The branch list hides one column. The chosen branch code is read back from Tag and its name
    // from currentText.
    EXPECT_TRUE(picker->IdSucursal->isColumnHidden(1));
    EXPECT_EQ(picker->IdCentroCosto->rowCount(), 0);

    chooseFirst(picker->IdSucursal);
    EXPECT_EQ(picker->IdSucursal->Tag, QStringLiteral("CEN"));
    EXPECT_EQ(picker->IdSucursal->currentText(), QStringLiteral("Casa Matriz"));
    EXPECT_EQ(sent(QStringLiteral("Exec juvGetContaCentroCosto @Opcion='03', @IdSucursal='CEN'")), 1);
    EXPECT_EQ(sent(QStringLiteral("Exec juvGetContaSecciones @Opcion = '03', @IdSucursal='CEN', @IdCentroCosto=''")),
              1);
    EXPECT_EQ(picker->IdSeccion->rowCount(), 0) << "no cost centre yet: no sections";
    ASSERT_EQ(picker->IdCentroCosto->rowCount(), 3);

    // The first cost centre, ADM, fills the sections with three rows, and the first of them is
    // COB.
    chooseFirst(picker->IdCentroCosto);
    EXPECT_EQ(picker->IdCentroCosto->Tag, QStringLiteral("ADM"));
    ASSERT_EQ(picker->IdSeccion->rowCount(), 3);
    chooseFirst(picker->IdSeccion);
    EXPECT_EQ(picker->IdSeccion->Tag, QStringLiteral("COB"));

    // Another cost centre refills the sections and clears the section code.
    picker->IdCentroCosto->setRow(1);
    EXPECT_EQ(picker->IdCentroCosto->Tag, QStringLiteral("LOG"));
    EXPECT_EQ(
        sent(QStringLiteral("Exec juvGetContaSecciones @Opcion = '03', @IdSucursal='CEN', @IdCentroCosto='LOG'")), 1);
    EXPECT_EQ(picker->IdSeccion->rowCount(), 2) << "Bodega and Reparto";
    EXPECT_TRUE(picker->IdSeccion->Tag.isEmpty());
    EXPECT_EQ(picker->IdSeccion->row(), -1);

    // Choosing a branch empties the lower choices; Aceptar returns empty codes for them.
    picker->IdSucursal->setRow(1);
    EXPECT_EQ(picker->IdSucursal->Tag, QStringLiteral("NOR"));
    EXPECT_TRUE(picker->IdCentroCosto->Tag.isEmpty());
    EXPECT_EQ(picker->IdCentroCosto->row(), -1);
    EXPECT_EQ(picker->IdCentroCosto->rowCount(), 2) << "Logística and Ventas";
    EXPECT_TRUE(picker->IdSeccion->Tag.isEmpty());
    // Aceptar with only a branch chosen writes empty codes for the lower levels. The joined text
    // keeps both separators: "Sucursal Norte, , ".
    picker->btActualizar_Click();
    EXPECT_FALSE(isLoaded<zCentroCosto>());
    EXPECT_EQ(caller->IdSucursal, QStringLiteral("NOR"));
    EXPECT_EQ(caller->IdCentroCosto, QString());
    EXPECT_EQ(caller->IdSeccion, QString());
    EXPECT_EQ(caller->CentroCosto->text(), QStringLiteral("Sucursal Norte, , "));
    EXPECT_TRUE(caller->isEnabled());
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(CostCentrePicker, AceptarWritesTheThreeCodesAndTheJoinedText)
{
    chooseFirst(picker->IdSucursal);
    chooseFirst(picker->IdCentroCosto);
    chooseFirst(picker->IdSeccion);
    picker->btActualizar_Click();
    EXPECT_EQ(caller->IdSucursal, QStringLiteral("CEN"));
    EXPECT_EQ(caller->IdCentroCosto, QStringLiteral("ADM"));
    EXPECT_EQ(caller->IdSeccion, QStringLiteral("COB"));
    // The joined text is the three displayed names, in branch, cost centre, section order,
    // separated by ", ".
    EXPECT_EQ(caller->CentroCosto->text(), QStringLiteral("Casa Matriz, Administración, Cobros"));
}

TEST_F(CostCentrePicker, SalirAssignsNothingAndReenablesTheCaller)
{
    chooseFirst(picker->IdSucursal);
    picker->btRegresar_Click();
    EXPECT_FALSE(isLoaded<zCentroCosto>());
    EXPECT_EQ(caller->IdSucursal, QStringLiteral("antes"));
    EXPECT_TRUE(caller->CentroCosto->text().isEmpty());
    EXPECT_TRUE(caller->isEnabled());
}

// AsignarMiembro returns true when the name matches either a child widget's object name (it sets
// the box text) or a Qt property such as windowTitle. It returns false for an unknown name or a
// null form.
TEST(AsignarMiembro, PropertiesOrChildBoxesAndNothingElse)
{
    QWidget form;
    auto* box = new QLineEdit(&form);
    box->setObjectName(QStringLiteral("CentroCosto"));
    EXPECT_TRUE(AsignarMiembro(&form, "CentroCosto", QStringLiteral("A, B, C")));
    EXPECT_EQ(box->text(), QStringLiteral("A, B, C"));
    EXPECT_TRUE(AsignarMiembro(&form, "windowTitle", QStringLiteral("t")));
    EXPECT_FALSE(AsignarMiembro(&form, "NoExiste", QStringLiteral("x")));
    EXPECT_FALSE(AsignarMiembro(nullptr, "CentroCosto", QStringLiteral("x")));
}

#include "ZCentroCostoTest.moc"

TEST_F(CostCentrePicker, LeavingGivesTheFocusBackToTheCallersField)
{
    // The picker, as its caller opens it: the caller's field had the focus.
    delete picker;
    // The picker from SetUp is deleted, so the caller can be re-enabled, shown and focused before
    // each opening in the loop.
    caller->setEnabled(true);
    caller->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(caller));
    // Focus is given to the box by mouse, so the check below tests where the focus lands, not how
    // it arrived.
    caller->CentroCosto->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(caller->CentroCosto->hasFocus());
    const auto open = [this] {
        caller->setEnabled(false);
        picker = &form<zCentroCosto>();
        picker->Show();
    };
    // There are three ways out: Aceptar, Salir, and closing the window directly. Each is preceded
    // by a fresh open().
    const std::function<void()> leave[] = {[this] { picker->btActualizar_Click(); },
                                           [this] { picker->btRegresar_Click(); }, [this] { picker->close(); }};
    for (const auto& how : leave) {
        open();
        how();
        ASSERT_FALSE(isLoaded<zCentroCosto>());
        EXPECT_TRUE(caller->isEnabled());
        // The caller's remembered focus widget is checked at once. Application focus arrives only
        // after the window is activated again, so the test waits up to 5000 ms for it.
        EXPECT_EQ(caller->focusWidget(), caller->CentroCosto);
        EXPECT_TRUE(testing_support::waitUntil(
            [this] { return QApplication::focusWidget() == caller->CentroCosto; }, 5000));
    }
}
