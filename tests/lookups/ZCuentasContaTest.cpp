/*
 * Tests the account lookup dialog zCuentasConta: the SQL text it builds for each query type and
 * filter, opening it from a caller's field, filtering, sorting and type-ahead, and writing the
 * picked code back into the caller's field through its mask. Each fixture test starts from globals
 * reset in SetUp (connection string, account format and length, return mode and mask) and reaches
 * the dialog through form<zCuentasConta>(). Callers connect a field with InstalarConsultaCuentas
 * and then press F1 or double-click it, or open the dialog at once with AbrirConsultaCuentas.
 * sent() counts issued statements and dialogs collects any error messages shown.
 */
#include "../shell/ShellFixture.h"

#include "lookups/Consultas.h"
#include "lookups/zCuentasConta.h"

#include "platform/ui/Keys.h"
#include "support/Wait.h"

#include <QApplication>
#include <QHeaderView>
#include <QRegularExpression>
#include <QStyleOption>
#include <QTest>
#include <QVBoxLayout>

using namespace platform::ui;

namespace {

// A caller with two account fields, as the report and catalogue forms have.
class frmLlamador : public Form {
public:
    // Both fields take their mask from the global ContaFormatoCuentas, so the fixture must set it
    // before any caller is built.
    frmLlamador()
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(Desde = new MaskedEdit(this));
        layout->addWidget(Hasta = new MaskedEdit(this));
        Desde->setMask(ContaFormatoCuentas);
        Hasta->setMask(ContaFormatoCuentas);
    }
    MaskedEdit* Desde;
    MaskedEdit* Hasta;
};

// Used as a second, separate caller window next to frmLlamador.
class frmOtroLlamador : public frmLlamador {};

// A caller whose Enter moves to the next field, as the edit forms do.
class frmLlamadorConTeclas : public frmLlamador {
public:
    // The last test relies on this so that one Enter in Desde moves the focus to Hasta after a
    // pick.
    frmLlamadorConTeclas() { installKeyPreview(this); }
};

} // namespace

class AccountLookup : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // FilterKeysAndAFailedQuery later points this at a missing file to make the next query
        // fail.
        CadenaConexion = ArmarCadenaConexion(company);
        // The format holds 1+1+2+2+3 = 9 digit places, which matches ContaLargoCuentas and the 9
        // that the first fixture test expects once the separators are stripped.
        ContaFormatoCuentas = QStringLiteral("#-#-##-##-###");
        ContaLargoCuentas = 9;
        // Cleared so a return mode or mask set by one test, such as "med", cannot carry into the
        // next.
        TipoRetorno.clear();
        MascaraRetorno.clear();
    }

    // Every call returns the dialog that is currently loaded, so tests call it again after each
    // reopen.
    zCuentasConta& lookup() { return form<zCuentasConta>(); }

    // Presses F1 in a field.
    static void f1(QWidget* field) { QTest::keyClick(field, Qt::Key_F1); }

    // The first data row whose code column is not "Error".
    int firstAccountRow()
    {
        // Row 0 is the header, so the scan starts at 1, and 0 means no row was found, which
        // callers reject with ASSERT_GT.
        for (int r = 1; r < lookup().vsData->rows(); ++r)
            if (lookup().vsData->textMatrix(r, 1) != QStringLiteral("Error"))
                return r;
        return 0;
    }
};

// The type selects the option code (1 to '03', 2 to '05', 3 to '09'). The filter is passed
// verbatim, trailing space and non-ASCII letters included, except that a single quote is doubled:
// o'brien becomes o''brien.
TEST(AccountLookupStatements, OneTextPerQueryType)
{
    struct Case {
        int tipo;
        const char* filtro;
        const char* sql;
    };
    const Case cases[] = {
        {1, "", "Exec juvGetContaCuentas @Opcion='03', @Cuenta=''"},
        {2, "", "Exec juvGetContaCuentas @Opcion='05', @Cuenta=''"},
        {3, "", "Exec juvGetContaCuentas @Opcion='09', @Cuenta=''"},
        {3, "11", "Exec juvGetContaCuentas @Opcion='09', @Cuenta='11'"},
        {1, "caja Ñ ", "Exec juvGetContaCuentas @Opcion='03', @Cuenta='caja Ñ '"},
        {2, "o'brien", "Exec juvGetContaCuentas @Opcion='05', @Cuenta='o''brien'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zCuentasConta::Sentencia(c.tipo, QString::fromUtf8(c.filtro)), QString::fromUtf8(c.sql));
}

TEST_F(AccountLookup, OpensLoadedAndPicksIntoTheCallersFieldThroughTheMask)
{
    frmLlamador& caller = form<frmLlamador>();
    caller.Show();
    InstalarConsultaCuentas(caller, *caller.Desde, 2, true);
    caller.Desde->setFocus();
    // Another window was active last: the pick must still go back to the caller.
    frmOtroLlamador& other = form<frmOtroLlamador>();
    other.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    f1(caller.Desde);
    ASSERT_TRUE(isLoaded<zCuentasConta>());
    // Type 2 was installed, so option '05' must be sent exactly once when the dialog opens.
    EXPECT_EQ(sent(QStringLiteral("Exec juvGetContaCuentas @Opcion='05', @Cuenta=''")), 1);
    EXPECT_FALSE(caller.isEnabled()) << "this caller disables itself";
    const int r = firstAccountRow();
    ASSERT_GT(r, 0) << "the demo chart lists accounts";
    const QString shown = lookup().vsData->textMatrix(r, 1);
    // A shown code such as 1-1-01-01-000 leaves 9 digits once the format is removed.
    EXPECT_EQ(QuitarFormato(shown).size(), 9);

    // Double-clicking the header picks nothing, not even with a current row.
    lookup().vsData->setRow(r);
    // The header needs real geometry before a click position can be computed from it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&lookup()));
    QHeaderView* header = lookup().vsData->horizontalHeader();
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {},
                       QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
    EXPECT_TRUE(isLoaded<zCuentasConta>());
    // The field is still empty: its masked text starts with the '_' placeholder.
    EXPECT_TRUE(caller.Desde->maskedText().startsWith(QLatin1Char('_'))) << caller.Desde->maskedText().toStdString();
    EXPECT_FALSE(caller.isEnabled());

    // Enter on a row picks it, and the caller gets the focus back.
    const int picked = firstAccountRow();
    const QString code = lookup().vsData->textMatrix(picked, 1);
    lookup().vsData->setRow(picked);
    // Return on the grid picks the current row and closes the dialog.
    QTest::keyClick(lookup().vsData, Qt::Key_Return);
    EXPECT_FALSE(isLoaded<zCuentasConta>());
    EXPECT_EQ(caller.Desde->maskedText(), code);
    EXPECT_TRUE(caller.isEnabled());
    EXPECT_TRUE(QTest::qWaitForWindowActive(&caller));
    QWidget* focus = QApplication::focusWidget();
    // The focus may sit on the caller itself or on any of its children.
    EXPECT_TRUE(focus == &caller || caller.isAncestorOf(focus)) << (focus ? focus->metaObject()->className() : "none");
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(AccountLookup, FilterKeysAndAFailedQuery)
{
    frmLlamador& caller = form<frmLlamador>();
    // Opens the dialog at once with type 3 and does not disable the caller.
    AbrirConsultaCuentas(caller, *caller.Desde, 3, false);
    zCuentasConta& l = lookup();
    const auto codes = [&l] {
        QStringList out;
        for (int r = 1; r < l.vsData->rows(); ++r)
            out << l.vsData->textMatrix(r, 1);
        return out;
    };
    // The full list is kept as the reference for the filtered results below.
    const QStringList all = codes();

    // A code prefix: the demo chart's 40 accounts under 1-1.
    l.txtFiltro->setText(QStringLiteral("11"));
    QTest::keyClick(l.txtFiltro, Qt::Key_Return);
    EXPECT_EQ(sent(QStringLiteral("Exec juvGetContaCuentas @Opcion='09', @Cuenta='11'")), 1);
    // The prefix result must equal, in the same order, the subset of the full list that starts
    // with 1-1-.
    const QStringList underOneOne = all.filter(QRegularExpression(QStringLiteral("^1-1-")));
    EXPECT_EQ(underOneOne.size(), 40);
    EXPECT_EQ(codes(), underOneOne);
    // Part of a name, in any case.
    l.txtFiltro->setText(QStringLiteral("caja"));
    QTest::keyClick(l.txtFiltro, Qt::Key_Return);
    EXPECT_EQ(codes(), (QStringList{"1-1-01-01-000", "1-1-01-01-001", "1-1-01-01-002", "1-1-01-01-003"}));
    QTest::keyClick(l.txtFiltro, Qt::Key_Escape);
    EXPECT_TRUE(isLoaded<zCuentasConta>()) << "Escape in the filter does nothing";

    // Nothing matches: an empty grid, Down keeps the focus in the filter.
    l.txtFiltro->setText(QStringLiteral("zzzz' no existe"));
    QTest::keyClick(l.txtFiltro, Qt::Key_Return);
    EXPECT_TRUE(dialogs.messages().empty()) << "a quote cannot break the statement";
    // A single row means only the header is left.
    EXPECT_EQ(l.vsData->rows(), 1);
    // The dialog must be the active window before keyboard focus and key events behave as they
    // would for a user.
    l.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&l));
    l.txtFiltro->setFocus();
    ASSERT_TRUE(l.txtFiltro->hasFocus());
    QTest::keyClick(l.txtFiltro, Qt::Key_Down);
    EXPECT_TRUE(l.txtFiltro->hasFocus());
    // With no data rows there is no current row, so Return picks nothing and the dialog stays
    // open.
    QTest::keyClick(l.vsData, Qt::Key_Return);
    EXPECT_TRUE(isLoaded<zCuentasConta>()) << "no current row: nothing picked";

    // With rows, Down moves to the grid's first row.
    l.txtFiltro->clear();
    QTest::keyClick(l.txtFiltro, Qt::Key_Return);
    ASSERT_GT(l.vsData->rows(), 1);
    l.Show();
    l.txtFiltro->setFocus();
    QTest::keyClick(l.txtFiltro, Qt::Key_Down);
    EXPECT_EQ(l.vsData->row(), 1);

    // A failed statement is shown and the dialog stays usable.
    CadenaConexion = ArmarCadenaConexion(dir.filePath(QStringLiteral("gone/x.sqlite")));
    dialogs.clear();
    l.FiltrarCuentas();
    EXPECT_FALSE(dialogs.messages().empty());
    EXPECT_TRUE(isLoaded<zCuentasConta>());
}

TEST_F(AccountLookup, SecondFieldRetargetsAndTheLastOpenerWins)
{
    frmLlamador& caller = form<frmLlamador>();
    caller.Show();
    InstalarConsultaCuentas(caller, *caller.Desde, 1, false);
    // Both fields share one lookup. The field that opened it last is the one that receives the
    // pick.
    InstalarConsultaCuentas(caller, *caller.Hasta, 1, false);
    f1(caller.Desde);
    ASSERT_TRUE(isLoaded<zCuentasConta>());
    EXPECT_TRUE(caller.isEnabled()) << "this caller stays usable";
    QTest::mouseDClick(caller.Hasta, Qt::LeftButton); // a double-click opens it too
    // The open dialog is retargeted to Hasta without running the type 1 query a second time.
    EXPECT_EQ(sent(QStringLiteral("@Opcion='03'")), 1) << "the open lookup keeps its list";

    const int r = firstAccountRow();
    ASSERT_GT(r, 0);
    const QString picked = lookup().vsData->textMatrix(r, 1);
    lookup().vsData->setRow(r);
    lookup().Seleccionar();
    EXPECT_TRUE(caller.Desde->maskedText().startsWith(QLatin1Char('_')));
    EXPECT_EQ(caller.Hasta->maskedText(), picked);

    // Two callers in a row: the second one receives the pick.
    frmOtroLlamador& other = form<frmOtroLlamador>();
    AbrirConsultaCuentas(caller, *caller.Desde, 1, false);
    // The second opener, which also disables itself, takes over the open dialog, and the first
    // caller gets nothing.
    AbrirConsultaCuentas(other, *other.Desde, 1, true);
    lookup().vsData->setRow(firstAccountRow());
    lookup().Seleccionar();
    // A picked code starts with a digit, not the '_' placeholder.
    EXPECT_NE(other.Desde->maskedText().front(), QLatin1Char('_'));
    EXPECT_TRUE(caller.Desde->maskedText().startsWith(QLatin1Char('_')));
    EXPECT_TRUE(other.isEnabled());
}

TEST_F(AccountLookup, CloseWithoutPickOrWithAnotherModeWritesNothing)
{
    frmLlamador& caller = form<frmLlamador>();
    // Opened with disabling, so closing the dialog without a pick must enable the caller again.
    AbrirConsultaCuentas(caller, *caller.Desde, 1, true);
    lookup().close();
    EXPECT_FALSE(isLoaded<zCuentasConta>());
    EXPECT_TRUE(caller.isEnabled());
    EXPECT_TRUE(caller.Desde->maskedText().startsWith(QLatin1Char('_')));

    AbrirConsultaCuentas(caller, *caller.Desde, 1, false);
    // This return mode is not the one the dialog writes for, so the pick closes the dialog and
    // leaves the field empty.
    TipoRetorno = QStringLiteral("med"); // compared exactly
    lookup().vsData->setRow(firstAccountRow());
    lookup().Seleccionar();
    EXPECT_FALSE(isLoaded<zCuentasConta>());
    EXPECT_TRUE(caller.Desde->maskedText().startsWith(QLatin1Char('_')));
}

TEST_F(AccountLookup, CallerClosedWhileTheLookupIsOpen)
{
    frmLlamador& caller = form<frmLlamador>();
    AbrirConsultaCuentas(caller, *caller.Desde, 1, false);
    // Deleting the caller clears the global return mask, so the pick that follows has no target.
    delete &caller;
    EXPECT_TRUE(MascaraRetorno.isNull());
    lookup().vsData->setRow(firstAccountRow());
    lookup().Seleccionar(); // writes nowhere, re-enables nothing, does not crash
    EXPECT_FALSE(isLoaded<zCuentasConta>());
}

TEST_F(AccountLookup, HeaderClickSortsAndTypingJumps)
{
    frmLlamador& caller = form<frmLlamador>();
    AbrirConsultaCuentas(caller, *caller.Desde, 1, false);
    Grid* grid = lookup().vsData;
    ASSERT_GT(grid->rows(), 3);
    lookup().Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&lookup()));
    QHeaderView* header = grid->horizontalHeader();
    // Header section 1 is the name column, which textMatrix addresses as column 2.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2)); // "Descripcion"
    QStringList names;
    for (int r = 1; r < grid->rows(); ++r)
        names << grid->textMatrix(r, 2);
    // As people sort names: capitals and accents do not come first.
    ASSERT_FALSE(names.isEmpty());
    EXPECT_EQ(names.first(), QStringLiteral("Acreedores Varios"));
    EXPECT_EQ(names.last(), QStringLiteral("Ventas Netas"));
    // Each run is checked as a contiguous slice from its first name. For example, Papelería comes
    // before PASIVO because case and accents are ignored when comparing.
    const QStringList runs[] = {
        {QStringLiteral("Acreedores Varios"), QStringLiteral("Acreedores Varios"), QStringLiteral("ACTIVO"),
         QStringLiteral("Activo Corriente")},
        {QStringLiteral("Papelería y Útiles"), QStringLiteral("PASIVO"), QStringLiteral("Pasivo Corriente"),
         QStringLiteral("Pasivo No Corriente"), QStringLiteral("PATRIMONIO"), QStringLiteral("Pérdidas Acumuladas"),
         QStringLiteral("Personal Administrativo")},
        {QStringLiteral("Prestaciones por Pagar"), QStringLiteral("Préstamo Bancario a Corto Plazo"),
         QStringLiteral("Préstamo Hipotecario"), QStringLiteral("Préstamos a Corto Plazo")},
    };
    for (const QStringList& run : runs)
        EXPECT_EQ(names.mid(names.indexOf(run.first()), run.size()), run);

    // Type-ahead in the name column: the first name starting with the letters.
    const QString target = names[names.size() / 2];
    grid->setFocus();
    // Putting the current cell in the name column makes keyboardSearch match names rather than
    // codes.
    grid->setCurrentCell(0, 1);
    grid->keyboardSearch(target.left(3));
    EXPECT_TRUE(grid->textMatrix(grid->row(), 2).startsWith(target.left(3)));
}

TEST_F(AccountLookup, ThePickLeavesTheFocusInTheFieldSoOneEnterGoesOn)
{
    // Runs once with the caller disabled while the dialog is open and once without. The caller is
    // deleted at the end of each pass.
    for (const bool disables : {true, false}) {
        frmLlamadorConTeclas& caller = form<frmLlamadorConTeclas>();
        caller.Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&caller));
        InstalarConsultaCuentas(caller, *caller.Desde, 1, disables);
        // The focus starts from a mouse reason, so the frame checked below must come from the
        // later Enter.
        caller.Desde->setFocus(Qt::MouseFocusReason);
        f1(caller.Desde);
        ASSERT_TRUE(isLoaded<zCuentasConta>());
        lookup().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&lookup()));
        const int r = firstAccountRow();
        ASSERT_GT(r, 0);
        lookup().vsData->setRow(r);
        QTest::keyClick(lookup().vsData, Qt::Key_Return);
        ASSERT_FALSE(isLoaded<zCuentasConta>());
        EXPECT_EQ(caller.focusWidget(), caller.Desde) << "disabled: " << disables;
        // The form's own focus widget is checked at once, while the application focus may take up
        // to 5000 ms to follow the window activation.
        ASSERT_TRUE(testing_support::waitUntil([&] { return QApplication::focusWidget() == caller.Desde; }, 5000))
            << "disabled: " << disables;

        QTest::keyClick(caller.Desde, Qt::Key_Return);
        EXPECT_TRUE(caller.Hasta->hasFocus()) << "one Enter moves on; disabled: " << disables;
        QStyleOption option;
        option.initFrom(caller.Hasta);
        // initFrom copies the widget's state, so this flag shows that the focus arrived by
        // keyboard and the focus frame is drawn.
        EXPECT_TRUE(option.state & QStyle::State_KeyboardFocusChange) << "the focus frame is drawn";
        delete &caller;
    }
}
