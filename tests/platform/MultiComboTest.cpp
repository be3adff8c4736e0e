/*
 * Tests MultiCombo, a combo box whose rows are added as semicolon-separated text and split into
 * columns. Rows are picked with setRow, a mouse click in the popup or the keyboard. text(row,
 * column) reads any cell, columnText reads a cell of the current row, and rowChanged reports each
 * real change. Hidden columns are stored on the combo and must also hold in its popup QTreeView.
 * The fixture helpers call reset before filling, so each fill starts from an empty list with no
 * hidden columns.
 */
#include "platform/ui/MultiCombo.h"

#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <utility>

using platform::ui::MultiCombo;

namespace {

// Holds one combo per test, plus helpers that fill it the ways the client fills its lists.
class MultiComboTest : public ::testing::Test {
protected:
    // As a two-column list of names and codes is filled: hidden code, an
    // "all" row first.
    void fillNamesAndCodes()
    {
        // Column 1 is hidden before any row is added, so the hidden flag must survive the column
        // being created later.
        combo.reset();
        combo.setColumnHidden(1, true);
        combo.addItem(QStringLiteral("Todos;0"));
        combo.addItem(QStringLiteral("Caja;1101"));
        combo.addItem(QStringLiteral("Bancos;1102"));
    }

    // As the connection list is filled: six columns, 1 to 5 hidden before any
    // row exists.
    void fillConnections()
    {
        // Columns 1 to 5 are hidden before any row exists, which tests that hiding works for
        // columns the model does not have yet.
        combo.reset();
        for (int column = 1; column <= 5; ++column)
            combo.setColumnHidden(column, true);
        combo.addItem(QStringLiteral("Demo;/data/demo.db;OrvantaOne;;;0"));
        combo.addItem(QStringLiteral("Central;srv01;OrvantaOne;http://a;http://b;1"));
        // Picks the first row, so the connection tests start with a current row.
        combo.setRow(0);
    }

    // The tests dereference this, so they expect the combo's view to be a QTreeView; qobject_cast
    // would otherwise give null.
    QTreeView* popup() { return qobject_cast<QTreeView*>(combo.view()); }

    MultiCombo combo;
};

// One cell row: the row's text, a column number, and the text that cell must give.
struct CellCase {
    const char* row;
    int column;
    const char* text;
};

// Names a failing row by its text and column.
void PrintTo(const CellCase& c, std::ostream* os)
{
    *os << "row \"" << c.row << "\" column " << c.column;
}

class MultiComboCells : public ::testing::TestWithParam<CellCase> {};

TEST_P(MultiComboCells, SplitsTheRowTextAtSemicolons)
{
    MultiCombo combo;
    combo.reset();
    // The first row has four parts, so the model has four columns, and column 3 exists for the
    // shorter rows that follow.
    combo.addItem(QStringLiteral("Wide;row;with;four")); // the list has four columns
    combo.addItem(QString::fromUtf8(GetParam().row));
    EXPECT_EQ(combo.text(1, GetParam().column), QString::fromUtf8(GetParam().text));
}

// Missing or empty parts give an empty cell. "a;b;c;d;e" widens the list to five columns, so
// column 4 gives "e".
INSTANTIATE_TEST_SUITE_P(Table, MultiComboCells,
                         ::testing::Values(CellCase{"Name;CODE", 0, "Name"}, CellCase{"Name;CODE", 1, "CODE"},
                                           CellCase{"Name", 1, ""}, CellCase{"Name;", 1, ""},
                                           CellCase{";CODE", 0, ""}, CellCase{"a;b", 3, ""},
                                           CellCase{"Año;Ñ", 0, "Año"}, CellCase{"a;b;c;d;e", 4, "e"},
                                           CellCase{"", 0, ""}));

TEST_F(MultiComboTest, FillingLeavesNoCurrentRowAndSendsNoSignal)
{
    // The spy is created before filling, so any signal emitted while rows are added would be
    // counted.
    QSignalSpy changed(&combo, &MultiCombo::rowChanged);
    fillNamesAndCodes();

    EXPECT_EQ(combo.rowCount(), 3);
    EXPECT_EQ(combo.row(), -1);
    EXPECT_EQ(combo.currentText(), QString());
    EXPECT_EQ(combo.columnText(0), QString());
    EXPECT_EQ(changed.count(), 0);
}

// The spy is created after filling, so it counts only what setRow emits.
TEST_F(MultiComboTest, SettingTheRowShowsColumnZeroAndSignalsOnce)
{
    fillNamesAndCodes();
    QSignalSpy changed(&combo, &MultiCombo::rowChanged);

    combo.setRow(1);

    EXPECT_EQ(combo.row(), 1);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Caja"));
    EXPECT_EQ(combo.columnText(1), QStringLiteral("1101"));
    ASSERT_EQ(changed.count(), 1);
    // The signal's first argument is the new row number.
    EXPECT_EQ(changed.at(0).at(0).toInt(), 1);

    // Picking the row that is already current must not emit again.
    combo.setRow(1); // no change, no signal
    EXPECT_EQ(changed.count(), 1);
}

// Hidden columns hide only from display: columnText and text still return the path, the URLs and
// the flag.
TEST_F(MultiComboTest, ConnectionListKeepsEveryColumnAndShowsOnlyTheName)
{
    fillConnections();

    EXPECT_EQ(combo.row(), 0);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Demo"));
    EXPECT_EQ(combo.columnText(1), QStringLiteral("/data/demo.db"));
    EXPECT_EQ(combo.columnText(5), QStringLiteral("0"));
    EXPECT_EQ(combo.text(1, 3), QStringLiteral("http://a"));
    EXPECT_EQ(combo.text(1, 5), QStringLiteral("1"));

    // Hidden before the columns existed: still hidden in the popup.
    EXPECT_FALSE(popup()->isColumnHidden(0));
    for (int column = 1; column <= 5; ++column)
        EXPECT_TRUE(popup()->isColumnHidden(column)) << column;
}

// reset empties the rows, clears Tag and turns the frame off. Because a row was current, it emits
// rowChanged(-1) once. It also forgets hidden columns, so column 1 of the next fill is visible.
TEST_F(MultiComboTest, ResetEmptiesEverythingAndForgetsHiddenColumns)
{
    fillConnections();
    combo.Tag = QStringLiteral("7");
    QSignalSpy changed(&combo, &MultiCombo::rowChanged);

    combo.reset();

    EXPECT_EQ(combo.rowCount(), 0);
    EXPECT_EQ(combo.row(), -1);
    EXPECT_EQ(combo.currentText(), QString());
    EXPECT_EQ(combo.Tag, QString());
    EXPECT_FALSE(combo.hasFrame());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), -1);

    combo.addItem(QStringLiteral("Uno;1"));
    EXPECT_FALSE(combo.isColumnHidden(1));
    EXPECT_FALSE(popup()->isColumnHidden(1));
    // The model keeps no columns from the earlier six-column fill: a two-part row gives two
    // columns.
    EXPECT_EQ(combo.text(0, 2), QString()) << "columns of the earlier fill must be gone";
    EXPECT_EQ(combo.model()->columnCount(), 2);
}

// Unhiding a column must reach the popup too, not just the combo's own stored flag.
TEST_F(MultiComboTest, ShowingAHiddenColumnAgainPutsItInThePopup)
{
    fillNamesAndCodes();
    ASSERT_TRUE(popup()->isColumnHidden(1));
    combo.setColumnHidden(1, false);
    EXPECT_FALSE(combo.isColumnHidden(1));
    EXPECT_FALSE(popup()->isColumnHidden(1));
}

// Out-of-range numbers clear the selection instead of being clamped or ignored.
TEST_F(MultiComboTest, NumbersOutsideTheListGiveNoRowAndEmptyTexts)
{
    fillNamesAndCodes();
    for (int bad : {-1, -7, 3, 100}) {
        // Row 2 is picked first, so each bad number is tested against a real current row that it
        // must clear.
        combo.setRow(2);
        combo.setRow(bad);
        EXPECT_EQ(combo.row(), -1) << bad;
        EXPECT_EQ(combo.columnText(0), QString()) << bad;
        EXPECT_EQ(combo.currentText(), QString()) << bad;
    }
    combo.setRow(0);
    for (int bad : {-1, 2, 1000})
        EXPECT_EQ(combo.columnText(bad), QString()) << bad;

    // The extreme values check that out-of-range cells give an empty string rather than reading
    // outside the list.
    const std::pair<int, int> cells[] = {{-1, 0}, {0, -1}, {3, 0}, {0, 2}, {INT_MAX, INT_MAX}, {INT_MIN, 0}};
    for (const auto& [row, column] : cells)
        EXPECT_EQ(combo.text(row, column), QString()) << row << "," << column;

    // A negative column is ignored, so it never reports as hidden.
    combo.setColumnHidden(-1, true); // ignored
    EXPECT_FALSE(combo.isColumnHidden(-1));

    // An empty combo has no row 0, so setRow(0) leaves no current row.
    MultiCombo empty;
    empty.setRow(0);
    EXPECT_EQ(empty.row(), -1);
    EXPECT_EQ(empty.columnText(0), QString());
}

// The combo is made narrower than its texts, yet the popup must still show each visible column
// whole. A click anywhere in a row, even on the second column, must pick that row and emit once.
TEST_F(MultiComboTest, PopupShowsEveryVisibleColumnAndAClickPicksTheRow)
{
    combo.reset();
    combo.setColumnHidden(2, true);
    combo.addItem(QStringLiteral("Cuenta de caja general;1101;x"));
    combo.addItem(QStringLiteral("Bancos;1102 cuenta corriente en moneda local;y"));
    combo.addItem(QStringLiteral("Clientes;1103;z"));
    // 80 pixels is narrower than the long name and code, which forces the popup to size itself
    // from its columns rather than from the combo.
    combo.resize(80, combo.sizeHint().height()); // narrower than the columns
    combo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));
    QSignalSpy changed(&combo, &MultiCombo::rowChanged);

    combo.showPopup();
    QTreeView* list = popup();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));

    // Both visible columns fit whole in the popup.
    const QFontMetrics metrics(list->font());
    // Each column's widest cell is measured in the popup's own font. The column must be at least
    // that wide and must end inside the viewport.
    for (int column : {0, 1}) {
        EXPECT_FALSE(list->isColumnHidden(column));
        int widest = 0;
        for (int row = 0; row < combo.rowCount(); ++row)
            widest = std::max(widest, metrics.horizontalAdvance(combo.text(row, column)));
        EXPECT_GE(list->columnWidth(column), widest) << "column " << column << " is cut";
        EXPECT_LE(list->columnViewportPosition(column) + widest, list->viewport()->width())
            << "column " << column << " runs past the popup";
    }
    EXPECT_TRUE(list->isColumnHidden(2));

    // A click on the code column picks the row just as a click on the name.
    const QRect cell = list->visualRect(list->model()->index(2, 1));
    // An invalid rectangle would mean the cell is not laid out, and the click below would land
    // nowhere.
    ASSERT_TRUE(cell.isValid());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());

    EXPECT_EQ(combo.row(), 2);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Clientes"));
    EXPECT_EQ(combo.columnText(1), QStringLiteral("1103"));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 2);
}

// The Down key moves from row 0 to row 1 and emits rowChanged once with the new row.
TEST_F(MultiComboTest, KeyboardChangesTheRowWithASignal)
{
    fillNamesAndCodes();
    combo.setRow(0);
    QSignalSpy changed(&combo, &MultiCombo::rowChanged);

    QTest::keyClick(&combo, Qt::Key_Down);

    EXPECT_EQ(combo.row(), 1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 1);
}

} // namespace
