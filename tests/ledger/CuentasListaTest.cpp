// The chart-of-accounts list: the menu option, filters, the bold summary rows,
// reloads that keep the row number, deleting, and the copy to a workbook.
#include "CuentasFixture.h"

#include "ledger/frmCat_CuentasData.h"
#include "support/Typing.h"
#include "support/Xlsx.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QTest>

using namespace platform::ui;

namespace {

class CuentasLista : public CuentasTest {};

TEST_F(CuentasLista, TheMenuOptionOpensTheChartAndClosingItShowsTheMenu)
{
    // logIn goes through the login window, and the menu is shown afterwards.
    logIn(QStringLiteral("admin"), QStringLiteral("admin"));
    ASSERT_TRUE(isLoaded<frmMenu>());
    frmMenu& menu = form<frmMenu>();
    chooseGroup(menu, QStringLiteral("ZC"));
    // The mark sits between choosing the group and clicking the option, so only what opening the
    // list sends is counted.
    mark();
    clickOption(menu, QStringLiteral("ZC00"));
    ASSERT_TRUE(isLoaded<frmCat_Cuentas>());
    frmCat_Cuentas& list = form<frmCat_Cuentas>();
    // The menu is hidden while the list is open, and closing the list shows the menu again.
    EXPECT_FALSE(menu.isVisible());
    EXPECT_TRUE(list.isVisible());
    EXPECT_EQ(list.windowTitle(), QStringLiteral("Catalogo de Cuentas Contables"));
    EXPECT_TRUE(sentSinceMark().contains(QStringLiteral("Exec juvGetContaCuentas @Opcion='01', @Cuenta=''")));
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();

    // Every account, laid into the mask; summary accounts bold in code, name and type only.
    ASSERT_EQ(list.vsData->rows(), accountsIn(company) + 1);
    const int caja = rowOf(list, QStringLiteral("110101000"));
    const int general = rowOf(list, QStringLiteral("110101001"));
    ASSERT_GT(caja, 0);
    // Column 1 shows the code through the mask, while column 10 holds the raw code that rowOf
    // searches.
    EXPECT_EQ(list.vsData->textMatrix(general, 1), QStringLiteral("1-1-01-01-001"));
    EXPECT_EQ(list.vsData->textMatrix(general, 2), QStringLiteral("Caja General"));
    EXPECT_EQ(list.vsData->textMatrix(general, 3), QStringLiteral("Activo"));
    EXPECT_EQ(list.vsData->textMatrix(general, 4), QStringLiteral("S"));
    // Code, name and type, in columns 1 to 3, are bold for a summary row and regular for a posting
    // row.
    for (int c = 1; c <= 3; ++c) {
        EXPECT_TRUE(list.vsData->cellBold(caja, c)) << c;
        EXPECT_FALSE(list.vsData->cellBold(general, c)) << c;
    }
    EXPECT_FALSE(list.vsData->cellBold(caja, 4)) << "the flags stay regular";
    // Columns 8 and 9 are hidden but still hold values.
    EXPECT_TRUE(list.vsData->isColumnHidden(8));
    EXPECT_TRUE(list.vsData->isColumnHidden(9));
    EXPECT_EQ(list.vsData->textMatrix(caja, 9), QStringLiteral("S"));

    list.close();
    EXPECT_FALSE(isLoaded<frmCat_Cuentas>());
    EXPECT_TRUE(menu.isVisible());
}

// Each case is a filter text, the exact statement it must send, and the raw codes expected back.
struct Filtro {
    const char* typed;
    const char* sent;
    QStringList codes; // empty: no row
};

// Test names show the typed text.
void PrintTo(const Filtro& f, std::ostream* os) { *os << f.typed; }

class CuentasFiltro : public CuentasTest, public ::testing::WithParamInterface<Filtro> {};

TEST_P(CuentasFiltro, EnterInTheFilterReloadsWithTheTextAsTyped)
{
    frmCat_Cuentas& list = openList();
    list.Cuenta->setFocus();
    // The text is typed key by key, and Return triggers the reload.
    testing_support::type(list.Cuenta, QString::fromUtf8(GetParam().typed));
    mark();
    QTest::keyClick(list.Cuenta, Qt::Key_Return);
    // The text goes out as typed, with a single quote doubled; lower-case "caja" still lists the
    // Caja accounts.
    EXPECT_EQ(sentSinceMark(), QStringList{QString::fromUtf8(GetParam().sent)});
    QStringList shown;
    for (int r = 1; r < list.vsData->rows(); ++r)
        shown << list.vsData->textMatrix(r, 10);
    EXPECT_EQ(shown, GetParam().codes);
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();

    // With an empty list there is no current account, so modify, delete and double-click must do
    // nothing and show nothing.
    if (GetParam().codes.isEmpty()) {
        // Nothing to act on: "M", "E" and the double-click do nothing.
        mark();
        list.Toolbar1->click(QStringLiteral("M"));
        list.Toolbar1->click(QStringLiteral("E"));
        list.vsData_DblClick();
        EXPECT_TRUE(sentSinceMark().isEmpty());
        EXPECT_TRUE(dialogs.shown().empty());
        EXPECT_FALSE(isLoaded<frmCat_CuentasData>());
        EXPECT_TRUE(list.isEnabled());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Filtros, CuentasFiltro,
    ::testing::Values(
        Filtro{"caja", "Exec juvGetContaCuentas @Opcion='01', @Cuenta='caja'",
               {"110101000", "110101001", "110101002", "110101003"}},
        Filtro{"1-1-01-01", "Exec juvGetContaCuentas @Opcion='01', @Cuenta='1-1-01-01'",
               {"110101000", "110101001", "110101002", "110101003"}},
        Filtro{"Sueldos", "Exec juvGetContaCuentas @Opcion='01', @Cuenta='Sueldos'",
               {"610101000", "610101001", "620101000", "620101001"}},
        Filtro{"d'Ávila", "Exec juvGetContaCuentas @Opcion='01', @Cuenta='d''Ávila'", {}},
        Filtro{"zzz", "Exec juvGetContaCuentas @Opcion='01', @Cuenta='zzz'", {}}));

TEST_F(CuentasLista, AReloadComesBackToTheSameRowNumberEvenAcrossReopening)
{
    frmCat_Cuentas& list = openList();
    const int caja = rowOf(list, QStringLiteral("110101001"));
    // The chosen row number stays current across the reload below.
    list.vsData->setRow(caja);
    // Another workstation adds an account above it.
    ASSERT_EQ(QString(), direct(QStringLiteral("Exec juvSetContaCuentas @Opcion='01',@IdCuenta='110100001',"
                                               "@Cuenta='Caja de Cambio',@IdTipoCuenta=1,@Suma='N',@Diario='S',"
                                               "@Sucursal='N',@CentroCosto='N',@Seccion='N',@Presupuesto='N',"
                                               "@IdUsuario='otro'"))
                         .rows[0][0]
                         .toString());
    // 110100001 sorts above 110101000 and 110101001 and pushes both down one row, so the kept row
    // number now shows 110101000.
    list.GetCuentasCat();
    // The row number is kept in FilaCuentaActual, which the fixture resets only in SetUp and
    // TearDown.
    EXPECT_EQ(FilaCuentaActual, caja);
    EXPECT_EQ(list.vsData->row(), caja) << "the row number, not the account";
    EXPECT_EQ(list.vsData->textMatrix(caja, 10), QStringLiteral("110101000"));

    list.close();
    frmCat_Cuentas& again = openList();
    // Because the number lives outside the form, it is still current after the form is closed and
    // opened again.
    EXPECT_EQ(again.vsData->row(), caja) << "the row survives closing the form";
}

TEST_F(CuentasLista, DeletingAsksAndTheDatabaseSaysWhyItRefuses)
{
    frmCat_Cuentas& list = openList();
    const int rows = list.vsData->rows();
    const int parent = rowOf(list, QStringLiteral("110101000"));
    list.vsData->setRow(parent);

    mark();
    // The answer is queued before the click that asks the question.
    dialogs.answer(Answer::No);
    list.Toolbar1->click(QStringLiteral("E"));
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text, QStringLiteral("Desea Eliminar la cuenta [1-1-01-01-000  Caja]"));
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Eliminar?"));
    EXPECT_EQ(dialogs.messages()[0].icon, Icon::Question);
    EXPECT_EQ(dialogs.messages()[0].buttons, Buttons::YesNo);
    EXPECT_TRUE(sentSinceMark().isEmpty()) << "declined: nothing sent";

    dialogs.clear();
    dialogs.answer(Answer::Yes);
    list.Toolbar1->click(QStringLiteral("E"));
    // Only after a yes is the delete, option 03, sent.
    EXPECT_EQ(sentSinceMark(), QStringList{QStringLiteral("Exec juvSetContaCuentas @Opcion='03', @IdCuenta='110101000'")});
    ASSERT_EQ(dialogs.messages().size(), 2u);
    EXPECT_EQ(dialogs.messages()[1].text,
              QStringLiteral("La cuenta 1-1-01-01-000 tiene cuentas dependientes; no se puede eliminar."));
    EXPECT_EQ(dialogs.messages()[1].title, QStringLiteral("Error"));
    // After a refusal the list is not reloaded.
    EXPECT_EQ(list.vsData->rows(), rows) << "not reloaded, still listed";

    // A posting account goes; the list stays on the same row number.
    const int leaf = rowOf(list, QStringLiteral("110101002"));
    list.vsData->setRow(leaf);
    dialogs.clear();
    dialogs.answer(Answer::Yes);
    list.Toolbar1->click(QStringLiteral("E"));
    EXPECT_EQ(dialogs.messages().size(), 1u);
    // A successful delete reloads the list, which is one row shorter and keeps the same row
    // number.
    EXPECT_EQ(list.vsData->rows(), rows - 1);
    EXPECT_EQ(rowOf(list, QStringLiteral("110101002")), 0);
    EXPECT_EQ(list.vsData->row(), leaf);
    EXPECT_EQ(accountField(QStringLiteral("110101002"), QStringLiteral("Cuenta")), QStringLiteral("<none>"));

    // The last row: the shorter list has no such row, so none is current.
    const int last = list.vsData->rows() - 1;
    ASSERT_EQ(list.vsData->textMatrix(last, 10), QStringLiteral("800000000"));
    // Both statements go straight to the database before the delete, and the test then expects the
    // last account's delete to go through.
    direct(QStringLiteral("Exec juvSetContaCuentas @Opcion='06', @IdTabla=2"));
    direct(QStringLiteral("Exec juvSetContaCuentas @Opcion='06', @IdTabla=3"));
    list.vsData->setRow(last);
    dialogs.answer(Answer::Yes);
    list.Toolbar1->click(QStringLiteral("E"));
    EXPECT_EQ(list.vsData->rows(), last);
    // The kept number equals the old last row, which the shorter list no longer has, so row 0
    // becomes current.
    EXPECT_EQ(list.vsData->row(), 0);
}

TEST_F(CuentasLista, AFailedReloadLeavesTheListAsItWas)
{
    frmCat_Cuentas& list = openList();
    const int rows = list.vsData->rows();
    // Renaming the types table makes the reload's query fail.
    sql("ALTER TABLE ContaTiposCuentas RENAME TO TiposRetirados");
    list.GetCuentasCat();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Error"));
    // The error box is shown and the grid keeps its earlier rows.
    EXPECT_EQ(list.vsData->rows(), rows);
}

TEST_F(CuentasLista, ExcelGetsTheHeadingsAndTheVisibleColumnsAsShown)
{
    frmCat_Cuentas& list = openList();
    // The "caja" filter leaves four accounts, so the copy holds a heading and four rows.
    list.Cuenta->setText(QStringLiteral("caja"));
    list.GetCuentasCat();
    list.Toolbar1->click(QStringLiteral("X"));
    ASSERT_TRUE(dialogs.messages().empty()) << dialogs.messages()[0].text.toStdString();
    // Lines are split on carriage returns; lines[1] is 110101000 and lines[2] is 110101001.
    const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\r'));
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("Cuenta\tDescripcion\tTipo\tActiva en Diario\tActiva Presupuestos\tSucursal\t"
                                       "Centro Costo\tSeccion"));
    EXPECT_EQ(lines[2], QStringLiteral("1-1-01-01-001\tCaja General\tActivo\tS\tN\tN\tN\tN"));
    // Exactly one workbook is opened, and it is read back to compare with the clipboard.
    ASSERT_EQ(dialogs.opened().size(), 1);
    const QJsonArray rows = testing_support::readXlsx(dialogs.opened()[0]);
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[1].toArray()[0].toArray()[1].toString(), QStringLiteral("1-1-01-01-000"));
    EXPECT_EQ(rows[0].toArray().size(), 8) << "no blank first column, no hidden columns";
    // The generated workbook is deleted so runs do not leave files behind.
    QFile::remove(dialogs.opened()[0]);
}

} // namespace
