/*
 * Tests Grid, a table whose cells are addressed the way the list forms address them: row 0 is the
 * header, column 0 the fixed column, and data cell (r, c) is model index (r-1, c-1). Row 0 reads
 * and writes horizontal header section c-1, and column 0 reads and writes vertical header section
 * r-1. The fixture builds a header plus three data rows and columns holding "r<row>c<col>". Tests
 * cover bounds and resizing, the current row and whole-row selection, read-only cells, amount
 * columns that the delegate formats while textMatrix keeps the raw text, autoSize, rows that move
 * with their marks, and bulk loads that tell the view once.
 */
#include "platform/ui/Grid.h"

#include <QFont>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTest>
#include <gtest/gtest.h>

#include <climits>
#include <utility>

using platform::ui::Grid;

namespace {

// A grid as the list forms build it: header row plus three data rows, the
// fixed column plus three data columns.
class GridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // rows() and cols() count the fixed header row and column, so 4 gives three data rows and
        // three data columns.
        grid.setCols(4);
        grid.setRows(4);
        grid.setTextMatrix(0, 1, QStringLiteral("Cuenta"));
        grid.setTextMatrix(0, 2, QStringLiteral("Descripcion"));
        grid.setTextMatrix(0, 3, QStringLiteral("Saldo"));
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 3; ++c)
                grid.setTextMatrix(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
    }

    // What the grid shows in a cell, as its delegate renders it.
    QString shown(int row, int col)
    {
        // Maps the 1-based cell to its model index and asks the delegate for displayText in the
        // grid's locale, which is the text that gets painted; any other delegate type yields a
        // string that fails the comparison.
        const QModelIndex index = grid.model()->index(row - 1, col - 1);
        auto* delegate = qobject_cast<QStyledItemDelegate*>(grid.itemDelegateForIndex(index));
        return delegate ? delegate->displayText(index.data(), grid.locale()) : QStringLiteral("<no delegate>");
    }

    Grid grid;
};

TEST_F(GridTest, RowZeroIsTheHeaderAndColumnZeroTheFixedColumn)
{
    EXPECT_EQ(grid.rows(), 4);
    EXPECT_EQ(grid.cols(), 4);
    // rowCount and columnCount give data counts only: 3, against the 4 that rows() and cols()
    // report.
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.columnCount(), 3);

    EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Descripcion"));
    EXPECT_EQ(grid.model()->index(0, 0).data().toString(), QStringLiteral("r1c1"));
    EXPECT_EQ(grid.model()->index(2, 1).data().toString(), QStringLiteral("r3c2"));

    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c)
            EXPECT_EQ(grid.textMatrix(r, c), QStringLiteral("r%1c%2").arg(r).arg(c));
    EXPECT_EQ(grid.textMatrix(0, 3), QStringLiteral("Saldo"));

    grid.setTextMatrix(2, 0, QStringLiteral("*"));
    EXPECT_EQ(grid.textMatrix(2, 0), QStringLiteral("*"));
    // Column 0 of grid row 2 is vertical header section 1.
    EXPECT_EQ(grid.model()->headerData(1, Qt::Vertical).toString(), QStringLiteral("*"));
}

TEST_F(GridTest, FixedRowAndColumnStartBlankNotNumbered)
{
    grid.setRows(6);
    grid.setCols(6); // sections added after the first fill
    for (int r = 1; r < grid.rows(); ++r) {
        // A default header numbers its sections; here the fixed cells must stay empty.
        EXPECT_EQ(grid.textMatrix(r, 0), QString()) << r;
        EXPECT_EQ(grid.model()->headerData(r - 1, Qt::Vertical).toString(), QString()) << r;
    }
    for (int c = 4; c < grid.cols(); ++c) {
        EXPECT_EQ(grid.textMatrix(0, c), QString()) << c;
        EXPECT_EQ(grid.model()->headerData(c - 1, Qt::Horizontal).toString(), QString()) << c;
    }

    // A row inserted through the model directly bypasses setRows, yet its header is blank too.
    grid.model()->insertRow(0); // rows added through Qt's own calls stay blank too
    EXPECT_EQ(grid.model()->headerData(0, Qt::Vertical).toString(), QString());
}

TEST_F(GridTest, CellsOutsideTheGridReadEmptyAndIgnoreWrites)
{
    // The corner (0,0), negatives, one past the end (4) and the int extremes all lie outside the
    // addressable cells.
    const std::pair<int, int> cells[] = {{0, 0},  {-1, 1}, {1, -1},       {4, 1},
                                         {1, 4},  {4, 4},  {INT_MAX, 1},  {1, INT_MAX},
                                         {INT_MIN, INT_MIN}};
    for (const auto& [r, c] : cells) {
        grid.setTextMatrix(r, c, QStringLiteral("x"));
        EXPECT_EQ(grid.textMatrix(r, c), QString()) << r << "," << c;
    }
    EXPECT_EQ(grid.rows(), 4);
    EXPECT_EQ(grid.cols(), 4);

    // A new grid is 1×1, only the corner, so it has no data cell and no header cell to read.
    Grid empty;
    EXPECT_EQ(empty.rows(), 1);
    EXPECT_EQ(empty.cols(), 1);
    EXPECT_EQ(empty.textMatrix(1, 1), QString());
    EXPECT_EQ(empty.textMatrix(0, 1), QString());
}

TEST_F(GridTest, RowAndColumnCountsKeepTheFixedOnes)
{
    // Only the header row is left, and its texts survive.
    grid.setRows(1); // emptied to its header row
    EXPECT_EQ(grid.rows(), 1);
    EXPECT_EQ(grid.textMatrix(0, 1), QStringLiteral("Cuenta"));

    for (int bad : {0, -3, INT_MIN}) {
        // Counts below 1 clamp to the fixed row or column.
        grid.setRows(bad);
        grid.setCols(bad);
        EXPECT_EQ(grid.rows(), 1) << bad;
        EXPECT_EQ(grid.cols(), 1) << bad;
    }
}

TEST_F(GridTest, ShrinkingDropsRowsAndGrowingGivesEmptyCells)
{
    grid.setRows(3);
    // Growing back will not bring back the text of the dropped row 3.
    EXPECT_EQ(grid.textMatrix(3, 1), QString());
    grid.setRows(5); // one row appended, as the forms add a row
    EXPECT_EQ(grid.rows(), 5);
    EXPECT_EQ(grid.textMatrix(2, 1), QStringLiteral("r2c1"));
    for (int r : {3, 4})
        for (int c = 0; c < grid.cols(); ++c)
            EXPECT_EQ(grid.textMatrix(r, c), QString()) << r << "," << c;
    grid.setTextMatrix(4, 2, QStringLiteral("nuevo"));
    EXPECT_EQ(grid.textMatrix(4, 2), QStringLiteral("nuevo"));
}

TEST_F(GridTest, CurrentRowCountsFromOneAndSelectsTheWholeRow)
{
    EXPECT_EQ(grid.row(), 0);
    EXPECT_EQ(grid.col(), 0);

    // Selecting row 2 makes column 1 current and selects model row 1 across all three data
    // columns: 3 indexes.
    grid.setRow(2);
    EXPECT_EQ(grid.row(), 2);
    EXPECT_EQ(grid.col(), 1);
    EXPECT_TRUE(grid.selectionModel()->isRowSelected(1, {}));
    EXPECT_EQ(grid.selectionModel()->selectedIndexes().size(), 3);

    grid.setRow(3);
    EXPECT_EQ(grid.row(), 3);
    EXPECT_FALSE(grid.selectionModel()->isRowSelected(1, {}));
    EXPECT_TRUE(grid.selectionModel()->isRowSelected(2, {}));
}

TEST_F(GridTest, ANumberThatIsNoDataRowLeavesNoCurrentRow)
{
    for (int bad : {0, -1, 4, 99, INT_MAX, INT_MIN}) {
        grid.setRow(2);
        // 0, one past the last data row (4) and the extremes all clear both the current row and
        // the selection.
        grid.setRow(bad);
        EXPECT_EQ(grid.row(), 0) << bad;
        EXPECT_TRUE(grid.selectionModel()->selectedIndexes().isEmpty()) << bad;
    }
    Grid empty;
    empty.setCols(3);
    // With no data rows, even row 1 is out of range.
    empty.setRow(1);
    EXPECT_EQ(empty.row(), 0);
}

TEST_F(GridTest, AClickMakesTheRowCurrentAndCellsStayReadOnly)
{
    grid.resize(400, 300);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    // Model index (1,2) is grid row 2, column 3.
    const QRect cell = grid.visualRect(grid.model()->index(1, 2)); // row 2, column 3
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(grid.row(), 2);
    EXPECT_EQ(grid.col(), 3);
    EXPECT_EQ(grid.selectionModel()->selectedIndexes().size(), 3) << "whole-row selection";

    // A double click, F2, typing and Return are the usual ways to open an editor; none opens one,
    // and the text is unchanged.
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    QTest::keyClick(grid.viewport(), Qt::Key_F2);
    QTest::keyClicks(grid.viewport(), QStringLiteral("zz"));
    QTest::keyClick(grid.viewport(), Qt::Key_Return);
    for (const QLineEdit* editor : grid.findChildren<QLineEdit*>())
        EXPECT_FALSE(editor->isVisible()) << "an editor opened";
    EXPECT_EQ(grid.textMatrix(2, 3), QStringLiteral("r2c3"));
}

struct AmountCase {
    const char* value;
    const char* shown;
};

// Lets gtest name a failing case by its value text.
void PrintTo(const AmountCase& c, std::ostream* os)
{
    *os << "value \"" << c.value << "\"";
}

class GridAmounts : public GridTest, public ::testing::WithParamInterface<AmountCase> {};

TEST_P(GridAmounts, ShowsTheFormatAndGivesBackTheValue)
{
    // Only column 3 is an amount column; the same value in column 2 shows how an ordinary column
    // displays it.
    grid.setAmountColumn(3, true);
    const QString value = QString::fromUtf8(GetParam().value);
    grid.setTextMatrix(2, 3, value);
    grid.setTextMatrix(2, 2, value);

    EXPECT_EQ(shown(2, 3), QString::fromUtf8(GetParam().shown));
    EXPECT_EQ(grid.textMatrix(2, 3), value) << "the value as it was put in";
    EXPECT_EQ(shown(2, 2), value) << "other columns show the value as it is";
}

// Numbers round to two decimals with thousands separators: 1234567.891 shows as 1,234,567.89,
// 999.999 rounds up to 1,000.00, and -0.001 shows 0.00 with no sign. Empty text, letters, text
// that already has commas, nan and inf are shown as given.
INSTANTIATE_TEST_SUITE_P(Table, GridAmounts,
                         ::testing::Values(AmountCase{"1234567.891", "1,234,567.89"}, AmountCase{"12.5", "12.50"},
                                           AmountCase{"0", "0.00"}, AmountCase{"-1500", "-1,500.00"},
                                           AmountCase{"-0.001", "0.00"}, AmountCase{"999.999", "1,000.00"},
                                           AmountCase{"", ""}, AmountCase{"abc", "abc"},
                                           AmountCase{"1,234.50", "1,234.50"}, AmountCase{"nan", "nan"},
                                           AmountCase{"inf", "inf"}));

TEST_F(GridTest, AmountColumnCanBeSetBeforeItExistsAndBeUnset)
{
    // Column 5 does not exist yet; once setCols(6) adds it, its texts are formatted, while column
    // 4 is not.
    grid.setAmountColumn(5, true);
    grid.setAmountColumn(0, true); // no such data column: ignored
    grid.setAmountColumn(-2, true);
    grid.setCols(6);
    grid.setTextMatrix(1, 5, QStringLiteral("2500"));
    grid.setTextMatrix(1, 4, QStringLiteral("2500"));
    EXPECT_EQ(shown(1, 5), QStringLiteral("2,500.00"));
    EXPECT_EQ(shown(1, 4), QStringLiteral("2500"));

    grid.setAmountColumn(5, false);
    EXPECT_EQ(shown(1, 5), QStringLiteral("2500"));
}

TEST_F(GridTest, AutoSizeFitsTheShownTexts)
{
    grid.setAmountColumn(3, true);
    const QString longName = QStringLiteral("Cuentas por cobrar a clientes del exterior");
    grid.setTextMatrix(1, 2, longName);
    grid.setTextMatrix(2, 3, QStringLiteral("123456789.5")); // shown wider: 123,456,789.50
    grid.setTextMatrix(0, 1, QStringLiteral("Encabezado bastante largo"));

    // The width of the amount column must fit the formatted text, not the raw value; the header
    // text is measured in the header's font.
    grid.autoSize();

    const QFontMetrics metrics(grid.font());
    EXPECT_GE(grid.columnWidth(1), metrics.horizontalAdvance(longName));
    EXPECT_GE(grid.columnWidth(2), metrics.horizontalAdvance(QStringLiteral("123,456,789.50")));
    EXPECT_GE(grid.columnWidth(0),
              QFontMetrics(grid.horizontalHeader()->font()).horizontalAdvance(QStringLiteral("Encabezado bastante largo")));
}

TEST_F(GridTest, RowsMoveAndGoWithAllTheirCells)
{
    // A check in row 3 that is followed through the moves below.
    grid.setCellChecked(3, 2, true);
    // Column of first cells, top to bottom.
    const auto firsts = [this] {
        QStringList out;
        for (int r = 1; r < grid.rows(); ++r)
            out << grid.textMatrix(r, 1);
        return out;
    };
    struct Case {
        int from;
        int to;
        QStringList expected;
    };
    // Each move starts from the order the previous one left: moving 3 to 1 puts r3 first and
    // shifts the others down. Rows 0 and 4 are not data rows and move nothing.
    const Case cases[] = {
        {3, 1, {"r3c1", "r1c1", "r2c1"}}, // up, past a row
        {1, 3, {"r1c1", "r2c1", "r3c1"}}, // and back down
        {2, 3, {"r1c1", "r3c1", "r2c1"}},
        {3, 2, {"r1c1", "r2c1", "r3c1"}},
        {0, 2, {"r1c1", "r2c1", "r3c1"}}, // not data rows: nothing moves
        {2, 4, {"r1c1", "r2c1", "r3c1"}},
    };
    for (const Case& c : cases) {
        grid.moveRow(c.from, c.to);
        EXPECT_EQ(firsts(), c.expected) << c.from << "->" << c.to;
    }
    // The order is r1, r2, r3 again, so r3 comes to the top with every cell and its check.
    grid.moveRow(3, 1);
    EXPECT_EQ(grid.textMatrix(1, 3), QStringLiteral("r3c3"));
    EXPECT_TRUE(grid.cellChecked(1, 2)) << "the check box moves with its row";
    EXPECT_FALSE(grid.cellChecked(3, 2));
    EXPECT_TRUE(grid.model()->headerData(0, Qt::Vertical).toString().isEmpty());

    // From r3, r1, r2, removing row 2 drops r1; rows 0 and 9 are ignored, leaving the header plus
    // two rows.
    grid.removeItem(2);
    EXPECT_EQ(firsts(), (QStringList{"r3c1", "r2c1"}));
    grid.removeItem(0);
    grid.removeItem(9);
    EXPECT_EQ(grid.rows(), 3);
}

TEST_F(GridTest, CheckBoxesOnlyInDataCells)
{
    EXPECT_FALSE(grid.cellChecked(1, 1));
    grid.setCellChecked(1, 1, true);
    EXPECT_TRUE(grid.cellChecked(1, 1));
    // Ticking a box leaves the cell's text as it was.
    EXPECT_EQ(grid.textMatrix(1, 1), QStringLiteral("r1c1"));
    grid.setCellChecked(1, 1, false);
    EXPECT_FALSE(grid.cellChecked(1, 1));
    // Header cells and cells past the end take no check.
    for (const auto& [r, c] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{7, 1}, std::pair{1, 7}}) {
        grid.setCellChecked(r, c, true);
        EXPECT_FALSE(grid.cellChecked(r, c)) << r << "," << c;
    }
}

// A long answer goes in as one change: every row is there to read, the view
// is told of all the rows at once and of no cell one by one, and the first
// screenful is painted from it.
TEST_F(GridTest, ALongListIsWholeAndTheViewIsToldOnce)
{
    grid.resize(500, 300);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // A current row set before the load, to show the load clears it.
    grid.setRow(2);
    platform::ui::GridRows rows;
    // Four texts per row against three data columns: the fourth, "sobra", has no column.
    for (int r = 1; r <= 5000; ++r)
        rows.append({QStringLiteral("a%1").arg(r), QStringLiteral("b%1").arg(r), QStringLiteral("c%1").arg(r),
                     QStringLiteral("sobra")});
    int inserted = 0, cellChanges = 0;
    // The load must come as a single rowsInserted covering model rows 0 to 4999.
    QObject::connect(grid.model(), &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int first, int last) {
        ++inserted;
        EXPECT_EQ(first, 0);
        EXPECT_EQ(last, 4999);
    });
    QObject::connect(grid.model(), &QAbstractItemModel::dataChanged, [&] { ++cellChanges; });
    grid.setPreparedRows(std::move(rows));
    EXPECT_EQ(grid.rows(), 5001);
    EXPECT_EQ(grid.cols(), 4) << "texts past the last column are dropped";
    for (int r : {1, 2500, 5000}) {
        EXPECT_EQ(grid.textMatrix(r, 1), QStringLiteral("a%1").arg(r));
        EXPECT_EQ(grid.textMatrix(r, 3), QStringLiteral("c%1").arg(r));
    }
    EXPECT_EQ(grid.textMatrix(0, 1), QStringLiteral("Cuenta"));
    EXPECT_EQ(grid.row(), 0) << "the old current row went with the old rows";
    EXPECT_EQ(inserted, 1);
    EXPECT_EQ(cellChanges, 0) << "no change per cell";

    // The first screenful shows the first rows of the answer.
    grid.repaint();
    const QModelIndex top = grid.indexAt(QPoint(2, 2));
    EXPECT_EQ(top.row(), 0);
    EXPECT_EQ(top.data().toString(), QStringLiteral("a1"));
    // The row near the bottom of the viewport is past 3, so the first screenful holds more than
    // the first few rows.
    EXPECT_GT(grid.rowAt(grid.viewport()->height() - 2), 3);
    // The dropped fourth texts are not kept: the new column is empty.
    grid.setCols(5); // a column added later starts empty
    EXPECT_EQ(grid.textMatrix(1, 4), QString());
}

// Marks live beside the texts: bold cells, aligned columns and the boxes of a
// check column, which the user alone ticks; they go with their row.
TEST_F(GridTest, MarksShowAndTravelWithTheirRow)
{
    grid.setCellBold(2, 1, true);
    grid.setColumnAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    grid.setCheckColumn(2, true);
    // Reads one role of a 1-based cell.
    const auto at = [this](int r, int c, int role) { return grid.model()->index(r - 1, c - 1).data(role); };

    EXPECT_TRUE(at(2, 1, Qt::FontRole).value<QFont>().bold());
    // Only the marked cell carries a font; the others leave the role empty and use the grid's.
    EXPECT_FALSE(at(1, 1, Qt::FontRole).isValid()) << "other cells keep the grid's font";
    EXPECT_EQ(at(3, 3, Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_FALSE(at(3, 2, Qt::TextAlignmentRole).isValid());
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(at(r, 2, Qt::CheckStateRole).toInt(), int(Qt::Unchecked)) << r;
    EXPECT_FALSE(at(1, 1, Qt::CheckStateRole).isValid()) << "no box outside the check column";
    // Model column 1 is grid column 2, the check column, and only it takes a check; no cell takes
    // an edit.
    EXPECT_TRUE(grid.model()->flags(grid.model()->index(0, 1)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(grid.model()->flags(grid.model()->index(0, 0)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(grid.model()->setData(grid.model()->index(0, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_FALSE(grid.model()->setData(grid.model()->index(0, 1), QStringLiteral("x"), Qt::EditRole));

    grid.resize(400, 300);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // setCurrentCell takes model coordinates: (2,1) is grid row 3, column 2, the cell that Space
    // ticks.
    grid.setCurrentCell(2, 1);
    QTest::keyClick(&grid, Qt::Key_Space);
    EXPECT_TRUE(grid.cellChecked(3, 2)) << "the space bar ticks";

    // Swaps rows 1 and 2, so r2 and its bold go to the top and r3 stays third.
    grid.moveRow(2, 1);
    EXPECT_TRUE(grid.cellBold(1, 1));
    EXPECT_FALSE(grid.cellBold(2, 1));
    // Descending by first text gives r3, r2, r1, so r3's check moves to row 1, r2's bold to row 2,
    // and r3, which was current, is now row 1.
    grid.model()->sort(0, Qt::DescendingOrder); // r3, r2, r1
    EXPECT_EQ(grid.textMatrix(1, 1), QStringLiteral("r3c1"));
    EXPECT_TRUE(grid.cellChecked(1, 2));
    EXPECT_TRUE(grid.cellBold(2, 1));
    EXPECT_EQ(grid.row(), 1) << "the current row follows its row";
}

TEST_F(GridTest, DataRowsReplaceTheOldOnesAndKeepTheHeader)
{
    // A short row leaves its later cells empty and an empty row gives a blank row, so there are
    // three data rows under the kept header.
    grid.setDataRows({{"a1", "a2"}, {"b1"}, {}});
    EXPECT_EQ(grid.rows(), 4);
    EXPECT_EQ(grid.textMatrix(0, 1), QStringLiteral("Cuenta"));
    EXPECT_EQ(grid.textMatrix(1, 2), QStringLiteral("a2"));
    EXPECT_EQ(grid.textMatrix(2, 1), QStringLiteral("b1"));
    EXPECT_TRUE(grid.textMatrix(2, 2).isEmpty()) << "no text left from the old rows";
    EXPECT_TRUE(grid.textMatrix(1, 3).isEmpty());
    grid.setDataRows({});
    EXPECT_EQ(grid.rows(), 1);
}

} // namespace
