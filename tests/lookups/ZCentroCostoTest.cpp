#include "../shell/ShellFixture.h"

#include "lookups/zCentroCosto.h"

#include <QLineEdit>
#include <QVBoxLayout>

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
        FormOrigen = caller;
        caller->setEnabled(false);
        picker = &form<zCentroCosto>();
    }

    // Chooses the first row of a drop-down, as the user would.
    static void chooseFirst(MultiCombo* combo)
    {
        ASSERT_GT(combo->rowCount(), 0);
        combo->setRow(0);
    }

    frmConCentro* caller = nullptr;
    zCentroCosto* picker = nullptr;
};

TEST_F(CostCentrePicker, TheThreeLevelsCascade)
{
    EXPECT_EQ(sent(QStringLiteral("Exec juvGetContaSucursales @Opcion='03'")), 1);
    ASSERT_GT(picker->IdSucursal->rowCount(), 0) << "the demo map has branches";
    EXPECT_TRUE(picker->IdSucursal->isColumnHidden(1));
    EXPECT_EQ(picker->IdCentroCosto->rowCount(), 0);

    chooseFirst(picker->IdSucursal);
    const QString branch = picker->IdSucursal->Tag;
    EXPECT_FALSE(branch.isEmpty());
    EXPECT_EQ(sent(QStringLiteral("Exec juvGetContaCentroCosto @Opcion='03', @IdSucursal='") + branch
                   + QStringLiteral("'")),
              1);
    EXPECT_EQ(sent(QStringLiteral("Exec juvGetContaSecciones @Opcion = '03', @IdSucursal='") + branch
                   + QStringLiteral("', @IdCentroCosto=''")),
              1);
    EXPECT_EQ(picker->IdSeccion->rowCount(), 0) << "no cost centre yet: no sections";
    ASSERT_GT(picker->IdCentroCosto->rowCount(), 0);

    chooseFirst(picker->IdCentroCosto);
    const QString centre = picker->IdCentroCosto->Tag;
    ASSERT_GT(picker->IdSeccion->rowCount(), 0);
    chooseFirst(picker->IdSeccion);
    EXPECT_FALSE(picker->IdSeccion->Tag.isEmpty());

    // Another cost centre refills the sections and clears the section code.
    ASSERT_GT(picker->IdCentroCosto->rowCount(), 1) << "the demo's first branch has several cost centres";
    picker->IdCentroCosto->setRow(1);
    EXPECT_NE(picker->IdCentroCosto->Tag, centre);
    EXPECT_EQ(sent(QStringLiteral("Exec juvGetContaSecciones @Opcion = '03', @IdSucursal='") + branch
                   + QStringLiteral("', @IdCentroCosto='") + picker->IdCentroCosto->Tag + QStringLiteral("'")),
              1);
    EXPECT_TRUE(picker->IdSeccion->Tag.isEmpty());
    EXPECT_EQ(picker->IdSeccion->row(), -1);

    // Choosing a branch empties the lower choices; Aceptar returns empty codes for them.
    ASSERT_GT(picker->IdSucursal->rowCount(), 1);
    picker->IdSucursal->setRow(1);
    const QString other = picker->IdSucursal->Tag;
    EXPECT_NE(other, branch);
    EXPECT_TRUE(picker->IdCentroCosto->Tag.isEmpty());
    EXPECT_EQ(picker->IdCentroCosto->row(), -1);
    EXPECT_TRUE(picker->IdSeccion->Tag.isEmpty());
    picker->btActualizar_Click();
    EXPECT_FALSE(isLoaded<zCentroCosto>());
    EXPECT_EQ(caller->IdSucursal, other);
    EXPECT_EQ(caller->IdCentroCosto, QString());
    EXPECT_EQ(caller->IdSeccion, QString());
    EXPECT_TRUE(caller->CentroCosto->text().endsWith(QStringLiteral(", , ")));
    EXPECT_TRUE(caller->isEnabled());
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(CostCentrePicker, AceptarWritesTheThreeCodesAndTheJoinedText)
{
    chooseFirst(picker->IdSucursal);
    chooseFirst(picker->IdCentroCosto);
    chooseFirst(picker->IdSeccion);
    const QString joined = picker->IdSucursal->currentText() + QStringLiteral(", ")
        + picker->IdCentroCosto->currentText() + QStringLiteral(", ") + picker->IdSeccion->currentText();
    const QString codes[] = {picker->IdSucursal->Tag, picker->IdCentroCosto->Tag, picker->IdSeccion->Tag};
    picker->btActualizar_Click();
    EXPECT_EQ(caller->IdSucursal, codes[0]);
    EXPECT_EQ(caller->IdCentroCosto, codes[1]);
    EXPECT_EQ(caller->IdSeccion, codes[2]);
    EXPECT_EQ(caller->CentroCosto->text(), joined);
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
