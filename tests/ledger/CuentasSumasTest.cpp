// The ranges of a summary account: opened from the chart, listed through the
// mask, added, changed and deleted; the form's own checks and the database's
// refusals shown.
#include "CuentasFixture.h"

#include "ledger/frmCat_CuentasSumas.h"
#include "ledger/frmCat_CuentasSumasData.h"
#include "lookups/zCuentasConta.h"

#include <QTest>

using namespace platform::ui;

namespace {

// Adds two helpers: one opens the ranges form from a row of the chart, the other reads the ranges
// list as text.
class CuentasSumas : public CuentasTest {
protected:
    // "Rangos" on the summary account's row of the chart.
    frmCat_CuentasSumas& openRanges(frmCat_Cuentas& list, const QString& code)
    {
        // The row is selected first because "R" acts on the chart's selected row; the EXPECT
        // catches a caller that passes an account with no ranges.
        list.vsData->setRow(rowOf(list, code));
        list.Toolbar1->click(QStringLiteral("R"));
        EXPECT_TRUE(isLoaded<frmCat_CuentasSumas>());
        return form<frmCat_CuentasSumas>();
    }
    // Renders each top-level item as "desde..hasta" from columns 1 and 2, in list order, so a test
    // can compare whole lists; column 0, the key, is left out.
    static QStringList items(const frmCat_CuentasSumas& ranges)
    {
        QStringList out;
        for (int i = 0; i < ranges.lvData->topLevelItemCount(); ++i)
            out << ranges.lvData->topLevelItem(i)->text(1) + QStringLiteral("..")
                    + ranges.lvData->topLevelItem(i)->text(2);
        return out;
    }
};

TEST_F(CuentasSumas, OpenedFromASummaryAccountOfTheChart)
{
    frmCat_Cuentas& list = openList();
    list.vsData->setRow(rowOf(list, QStringLiteral("110101001")));
    // A posting account disables "R", and clicking it anyway must open nothing.
    EXPECT_FALSE(list.Toolbar1->button(QStringLiteral("R"))->isEnabled()) << "a posting account has no ranges";
    list.Toolbar1->click(QStringLiteral("R"));
    EXPECT_FALSE(isLoaded<frmCat_CuentasSumas>());

    // Marked just before opening, so the single statement expected is the load of the ranges.
    mark();
    frmCat_CuentasSumas& ranges = openRanges(list, QStringLiteral("800000000"));
    EXPECT_EQ(ranges.windowTitle(), QStringLiteral("Totales"));
    // The chart stays disabled while the ranges form is open and is enabled again by "S".
    EXPECT_FALSE(list.isEnabled());
    // The code is shown through the session's mask "#-#-##-##-###": 800000000 becomes
    // 8-0-00-00-000.
    EXPECT_EQ(ranges.IdCuenta->text(), QStringLiteral("8-0-00-00-000"));
    EXPECT_EQ(ranges.Cuenta->text(), QStringLiteral("Total Gastos de Personal"));
    EXPECT_EQ(sentSinceMark(), QStringList{QStringLiteral("Exec juvGetContaCuentas @Opcion='04', @IdCuenta='800000000'")});
    EXPECT_EQ(items(ranges), (QStringList{"6-1-01-01-001..6-1-01-01-999", "6-2-01-01-001..6-2-01-01-999"}));
    // Column 0 holds the row's key: this first range is deleted below as @IdTabla=2, and the
    // second range carries key 3.
    EXPECT_EQ(ranges.lvData->topLevelItem(0)->text(0), QStringLiteral("2"));

    ranges.Toolbar1->click(QStringLiteral("S"));
    EXPECT_FALSE(isLoaded<frmCat_CuentasSumas>());
    EXPECT_TRUE(list.isEnabled());
}

// One parametrised case. A null message means the save must succeed, and sent then holds the exact
// add statement expected.
struct Range {
    const char* desde;
    const char* hasta;
    const char* message; // nullptr: saved
    const char* sent;    // the add statement, when saved
};

// Lets googletest name a failing case as "desde..hasta" instead of dumping raw bytes.
void PrintTo(const Range& r, std::ostream* os) { *os << r.desde << ".." << r.hasta; }

class CuentasRango : public CuentasSumas, public ::testing::WithParamInterface<Range> {};

// A company of four-digit codes under the mask #-###, with one summary account.
TEST_P(CuentasRango, GrabarChecksLengthsAndOrderThenSends)
{
    // The database gets a company of four-digit codes under the mask #-###, and a summary account
    // 9000 for the ranges to belong to.
    sql("UPDATE SYSDATA SET ContaFormatoCuentas = '#-###', ContaLargoCuentas = 4;"
        "INSERT INTO ContaCuentas (IdCuenta, Cuenta, CuentaKey, IdTipoCuenta, Suma, Diario, Presupuesto, Sucursal,"
        " CentroCosto, Seccion, IdUsuarioCrea, FechaCrea)"
        " VALUES ('9000', 'Resumen', 'resumen', 1, 'S', 'N', 'N', 'N', 'N', 'N', 'admin', '2025-01-01 00:00:00');");
    // The session's copies are set to match the table, so the forms and the database agree on the
    // mask and the length.
    ContaFormatoCuentas = QStringLiteral("#-###");
    ContaLargoCuentas = 4;
    frmCat_Cuentas& list = openList();
    frmCat_CuentasSumas& ranges = openRanges(list, QStringLiteral("9000"));
    // 9000 through "#-###" is shown as "9-000".
    ASSERT_EQ(ranges.IdCuenta->text(), QStringLiteral("9-000"));
    ranges.Toolbar1->click(QStringLiteral("N"));
    ASSERT_TRUE(isLoaded<frmCat_CuentasSumasData>());
    EXPECT_FALSE(ranges.isEnabled());
    frmCat_CuentasSumasData& data = form<frmCat_CuentasSumasData>();
    // The values go in with their separators; the statement sends them without, so "1-100" goes
    // out as '1100'.
    data.Desde->setMaskedText(QString::fromLatin1(GetParam().desde));
    data.Hasta->setMaskedText(QString::fromLatin1(GetParam().hasta));
    mark();
    data.btActualizar_Click();
    // A refused case shows exactly one message titled "Error", sends nothing and leaves the form
    // open.
    if (GetParam().message) {
        ASSERT_EQ(messageTexts(), QStringList{QString::fromUtf8(GetParam().message)});
        EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Error"));
        EXPECT_TRUE(sentSinceMark().isEmpty());
        EXPECT_TRUE(isLoaded<frmCat_CuentasSumasData>()) << "the form stays open with its values";
        // Places left unfilled show as '_', padded to the mask's five characters: "1-1" reads
        // "1-1__".
        EXPECT_EQ(data.Desde->maskedText(), QString::fromLatin1(GetParam().desde).leftJustified(5, QLatin1Char('_')));
        return;
    }
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    // A save sends exactly two statements: the add, then the reload of the ranges list.
    ASSERT_EQ(sentSinceMark().size(), 2);
    EXPECT_EQ(sentSinceMark()[0], QString::fromLatin1(GetParam().sent));
    EXPECT_EQ(sentSinceMark()[1], QStringLiteral("Exec juvGetContaCuentas @Opcion='04', @IdCuenta='9000'"))
        << "back on the list, it reloads";
    EXPECT_FALSE(isLoaded<frmCat_CuentasSumasData>());
    EXPECT_TRUE(ranges.isEnabled());
    EXPECT_EQ(items(ranges), QStringList{QString::fromLatin1(GetParam().desde) + QStringLiteral("..")
                                         + QString::fromLatin1(GetParam().hasta)});
}

// Cases: an ordinary range, a single-code range where desde equals hasta, a reversed range, and a
// code of only three digits on either side, each refusal naming the side that is short.
INSTANTIATE_TEST_SUITE_P(
    Rangos, CuentasRango,
    ::testing::Values(
        Range{"1-100", "1-199", nullptr,
              "Exec juvSetContaCuentas @Opcion='04',@IdCuenta='9000',@Desde='1100',@Hasta='1199',@IdUsuario='admin'"},
        Range{"1-150", "1-150", nullptr,
              "Exec juvSetContaCuentas @Opcion='04',@IdCuenta='9000',@Desde='1150',@Hasta='1150',@IdUsuario='admin'"},
        Range{"1-199", "1-100", "El rango debe ser de menor a igual o mayor", nullptr},
        Range{"1-1", "1-199", "El largo en caracteres de la cuenta desde debe ser de 4 caracteres", nullptr},
        Range{"1-100", "1-19", "El largo en caracteres de la cuenta hasta debe ser de 4 caracteres", nullptr}));

// Adding a range that crosses an existing one is refused, and the message names both ranges and
// the account they belong to. Editing a range afterwards sends a change addressed by the range's
// key.
TEST_F(CuentasSumas, AnOverlapIsRefusedAndShownAndAChangeGoesByItsKey)
{
    frmCat_Cuentas& list = openList();
    frmCat_CuentasSumas& ranges = openRanges(list, QStringLiteral("800000000"));
    ranges.Toolbar1->click(QStringLiteral("N"));
    frmCat_CuentasSumasData& data = form<frmCat_CuentasSumasData>();
    data.Desde->setMaskedText(QStringLiteral("6-2-01-01-500"));
    data.Hasta->setMaskedText(QStringLiteral("6-2-02-01-999"));
    // The new range 6-2-01-01-500..6-2-02-01-999 starts inside 6-2-01-01-001..999, so it is
    // refused with both ranges and the owning account shown through the mask.
    data.btActualizar_Click();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Error"));
    EXPECT_EQ(dialogs.messages()[0].text,
              QStringLiteral("El rango 6-2-01-01-500 - 6-2-02-01-999 se cruza con el rango 6-2-01-01-001 - "
                             "6-2-01-01-999 de la cuenta 8-0-00-00-000."));
    EXPECT_TRUE(isLoaded<frmCat_CuentasSumasData>());
    // Regresar closes without saving, and the list keeps its two ranges.
    data.btRegresar->click();
    EXPECT_EQ(items(ranges).size(), 2);

    // "M" on the second range: the edit form gets its key and codes; a change goes by the key.
    ranges.lvData->setCurrentItem(ranges.lvData->topLevelItem(1));
    ranges.Toolbar1->click(QStringLiteral("M"));
    frmCat_CuentasSumasData& change = form<frmCat_CuentasSumasData>();
    // Tag carries the key of the range chosen, "3", the one shown in column 0 of the second item.
    EXPECT_EQ(change.Tag, QStringLiteral("3"));
    EXPECT_EQ(change.Desde->maskedText(), QStringLiteral("6-2-01-01-001"));
    EXPECT_EQ(change.Hasta->maskedText(), QStringLiteral("6-2-01-01-999"));
    change.Hasta->setMaskedText(QStringLiteral("6-2-01-01-004"));
    // Cleared so the overlap message shown earlier does not count against this save.
    dialogs.clear();
    mark();
    change.btActualizar_Click();
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    // A change uses Opcion '05' with the key in @IdTabla and the owning account, and sends the
    // codes without separators.
    EXPECT_EQ(sentSinceMark().value(0),
              QStringLiteral("Exec juvSetContaCuentas @Opcion='05',@IdTabla=3,@IdCuenta='800000000',"
                             "@Desde='620101001',@Hasta='620101004',@IdUsuario='admin'"));
    EXPECT_EQ(items(ranges), (QStringList{"6-1-01-01-001..6-1-01-01-999", "6-2-01-01-001..6-2-01-01-004"}));
}

TEST_F(CuentasSumas, DeletingAsksAndNeedsASelectedRange)
{
    frmCat_Cuentas& list = openList();
    frmCat_CuentasSumas& ranges = openRanges(list, QStringLiteral("800000000"));
    // With no item selected, both "M" and "E" must do nothing at all.
    ranges.lvData->setCurrentItem(nullptr);
    mark();
    ranges.Toolbar1->click(QStringLiteral("M"));
    ranges.Toolbar1->click(QStringLiteral("E"));
    EXPECT_TRUE(dialogs.shown().empty()) << "no range chosen: nothing happens";
    EXPECT_FALSE(isLoaded<frmCat_CuentasSumasData>());

    ranges.lvData->setCurrentItem(ranges.lvData->topLevelItem(0));
    // The answer is queued before the click; on "No" the question is shown, nothing is sent and
    // both ranges remain.
    dialogs.answer(Answer::No);
    ranges.Toolbar1->click(QStringLiteral("E"));
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text, QStringLiteral("Desea eliminar el rango seleccionado?"));
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Eliminar?"));
    EXPECT_EQ(dialogs.messages()[0].icon, Icon::Question);
    EXPECT_TRUE(sentSinceMark().isEmpty());
    EXPECT_EQ(items(ranges).size(), 2);

    dialogs.answer(Answer::Yes);
    ranges.Toolbar1->click(QStringLiteral("E"));
    // On "Yes" the range with key 2, the first item, is deleted and the list is reloaded from the
    // database.
    EXPECT_EQ(sentSinceMark(), (QStringList{QStringLiteral("Exec juvSetContaCuentas @Opcion='06', @IdTabla=2"),
                                            QStringLiteral("Exec juvGetContaCuentas @Opcion='04', @IdCuenta='800000000'")}));
    EXPECT_EQ(items(ranges), QStringList{"6-2-01-01-001..6-2-01-01-999"});

    // A range deleted meanwhile elsewhere: the refusal is shown, the list stays.
    direct(QStringLiteral("Exec juvSetContaCuentas @Opcion='06', @IdTabla=3"));
    ranges.lvData->setCurrentItem(ranges.lvData->topLevelItem(0));
    dialogs.clear();
    dialogs.answer(Answer::Yes);
    ranges.Toolbar1->click(QStringLiteral("E"));
    // The two messages are the question and the database's refusal; the list still shows its one
    // item.
    ASSERT_EQ(dialogs.messages().size(), 2u);
    EXPECT_EQ(dialogs.messages()[1].text, QStringLiteral("El rango 3 no existe."));
    EXPECT_EQ(items(ranges).size(), 1);
}

} // namespace

TEST_F(CuentasSumas, F1InAFieldPicksAnAccountThroughTheLookup)
{
    frmCat_Cuentas& list = openList();
    frmCat_CuentasSumas& ranges = openRanges(list, QStringLiteral("800000000"));
    ranges.Toolbar1->click(QStringLiteral("N"));
    ASSERT_TRUE(isLoaded<frmCat_CuentasSumasData>());
    frmCat_CuentasSumasData& data = form<frmCat_CuentasSumasData>();
    data.Desde->setFocus();
    QTest::keyClick(data.Desde, Qt::Key_F1);
    ASSERT_TRUE(isLoaded<zCuentasConta>());
    EXPECT_TRUE(data.isEnabled()) << "the ranges form stays usable";
    zCuentasConta& lookup = form<zCuentasConta>();
    int row = 0;
    // Row 0 is the header, so row stays 0 when no code matches; the loop stops at the first match.
    for (int r = 1; r < lookup.vsData->rows() && row == 0; ++r)
        if (lookup.vsData->textMatrix(r, 1) == QStringLiteral("6-1-01-01-001"))
            row = r;
    ASSERT_GT(row, 0);
    lookup.vsData->setRow(row);
    // Enter on the chosen row closes the lookup and puts the code into Desde; Hasta is left
    // untouched, still all '_'.
    QTest::keyClick(lookup.vsData, Qt::Key_Return);
    EXPECT_FALSE(isLoaded<zCuentasConta>());
    EXPECT_EQ(data.Desde->maskedText(), QStringLiteral("6-1-01-01-001"));
    EXPECT_TRUE(data.Hasta->maskedText().startsWith(QLatin1Char('_')));
}
