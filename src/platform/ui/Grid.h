#pragma once

#include <QString>
#include <QTableWidget>

#include <vector>

namespace platform::ui {

// Data rows made ready for a grid off the interface thread: their cells are
// built where the rows are read (a cell belongs to no thread until a grid
// takes it), so that the grid takes a long list without per-row work.
class GridRows {
public:
    GridRows() = default;
    ~GridRows();
    GridRows(GridRows&& other) noexcept;
    GridRows& operator=(GridRows&& other) noexcept;
    GridRows(const GridRows&) = delete;
    GridRows& operator=(const GridRows&) = delete;

    // A row with its texts from column 1.
    void append(const QStringList& texts);
    qsizetype size() const { return static_cast<qsizetype>(rows_.size()); }

private:
    friend class Grid;
    void clear();
    std::vector<std::vector<QTableWidgetItem*>> rows_;
};

// Grid numbered as the forms number it: row 0 is the fixed header row (the
// horizontal header), column 0 the fixed, narrow, blank column (the vertical
// header); data rows and columns count from 1. Cell (r, c) with r, c >= 1 is
// table cell (r - 1, c - 1). Read-only, whole-row selection; every grid has
// the same row height.
class Grid : public QTableWidget {
    Q_OBJECT
public:
    explicit Grid(QWidget* parent = nullptr);

    // Counting the header row; never fewer than 1.
    int rows() const;
    void setRows(int rows);
    // Counting column 0; never fewer than 1.
    int cols() const;
    void setCols(int cols);

    // Outside the grid, and at the corner cell (0, 0), the text is empty and
    // a write does nothing.
    QString textMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);

    // The current data row and column; 0 when there is none.
    int row() const;
    int col() const;
    // A number that is not a data row leaves no current row.
    void setRow(int row);

    // Check box cells (data cells only), shown read-only: a click does not toggle them.
    bool cellChecked(int row, int col) const;
    void setCellChecked(int row, int col, bool checked);

    // Removes a data row; other numbers do nothing.
    void removeItem(int row);
    // Moves data row `from` to position `to`, the rows between shifting by one.
    void moveRow(int from, int to);

    // Replaces the data rows: row r gets rows[r - 1], its texts from column 1.
    void setDataRows(const QList<QStringList>& rows);
    // The same with rows made ready beforehand; the grid takes their cells.
    void setPreparedRows(GridRows&& rows);

    // Columns fit their contents (header included), as they are shown.
    void autoSize();

    // Room for every column whole, up to nine tenths of the screen's width.
    QSize minimumSizeHint() const override;

    // An amount column shows its numbers as "##,##0.00"; textMatrix still gives
    // the value as it was put in, and a text that is no number is shown as is.
    void setAmountColumn(int col, bool amount);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyRowHeight();
    bool isCell(int row, int col) const;
    QTableWidgetItem* cellItem(int row, int col) const;
    void blankHeaders(Qt::Orientation orientation, int first, int last);

    class AmountDelegate;
    AmountDelegate* amounts_;
};

} // namespace platform::ui
