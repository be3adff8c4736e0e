#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <QTableView>

#include <memory>
#include <vector>

namespace platform::ui {

// One data row of a grid: its texts from column 1 (each value stands for its
// text), the text of its fixed column, and the marks (check boxes, bold) of
// the few cells that have any.
struct GridRow {
    struct Mark {
        signed char check = -1; // -1: no check box; else a Qt::CheckState
        bool bold = false;
    };
    QVariantList texts;
    QString header;
    std::unique_ptr<std::vector<Mark>> marks;

    const Mark* mark(int column) const;
    Mark& markFor(int column);
};

// Data rows made ready for a grid off the interface thread: a plain store
// that the grid takes whole, so that a long list reaches the screen without
// work per row or per cell where the user waits.
class GridRows {
public:
    // A row with its texts from column 1.
    void append(const QStringList& texts);
    // Rows whose values are their texts, taken as they are.
    void append(QList<QVariantList>&& rows);
    qsizetype size() const { return static_cast<qsizetype>(rows_.size()); }
    void reserve(qsizetype rows) { rows_.reserve(static_cast<size_t>(rows)); }

private:
    friend class GridModel;
    std::vector<GridRow> rows_;
};

// The cells of a grid in one store, in Qt's numbering (from 0) for the view.
class GridModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool insertRows(int row, int count, const QModelIndex& parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;
    bool insertColumns(int column, int count, const QModelIndex& parent = {}) override;
    bool removeColumns(int column, int count, const QModelIndex& parent = {}) override;
    bool moveRows(const QModelIndex& sourceParent, int sourceRow, int count, const QModelIndex& destinationParent,
                  int destinationChild) override;
    // As people sort names (the user's collation); cells never written go last.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Replaces every row with these, taken whole: the view hears of it once.
    void replaceRows(GridRows&& rows);
    // These after the last row, the view told once.
    void appendRows(GridRows&& rows);
    // Every row out of the grid, whole.
    GridRows takeRows();

    QString text(int row, int column) const;
    void setText(int row, int column, const QString& text);
    const GridRow& row(int row) const { return rows_[static_cast<size_t>(row)]; }
    GridRow& row(int row) { return rows_[static_cast<size_t>(row)]; }
    void cellChanged(int row, int column, const QList<int>& roles);

    void setCheckColumn(int column, bool checkable);
    void setColumnAlignment(int column, Qt::Alignment alignment);

private:
    bool checkColumn(int column) const;

    std::vector<GridRow> rows_;
    QStringList columnHeaders_;
    std::vector<bool> checkColumns_;
    std::vector<Qt::Alignment> alignments_;
};

// Grid numbered as the forms number it: row 0 is the fixed header row (the
// horizontal header), column 0 the fixed, narrow, blank column (the vertical
// header); data rows and columns count from 1. Cell (r, c) with r, c >= 1 is
// the model's cell (r - 1, c - 1). Read-only, whole-row selection; every grid
// has the same row height.
class Grid : public QTableView {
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

    // In Qt's numbering (from 0, -1 for none), as the view's own calls count.
    int rowCount() const;
    int columnCount() const;
    int currentRow() const;
    int currentColumn() const;
    void setCurrentCell(int row, int column);

    // Check box cells (data cells only). Outside a check column a box is shown
    // read-only: a click does not toggle it, its owner alone decides.
    bool cellChecked(int row, int col) const;
    void setCellChecked(int row, int col, bool checked);
    // Every data cell of a check column shows a box the user ticks (click or
    // space), unticked until ticked.
    void setCheckColumn(int col, bool checkable);

    // A data cell in bold.
    bool cellBold(int row, int col) const;
    void setCellBold(int row, int col, bool bold);

    // The data cells of a column aligned so (the header keeps its own).
    void setColumnAlignment(int col, Qt::Alignment alignment);

    // Removes a data row; other numbers do nothing.
    void removeItem(int row);
    // Moves data row `from` to position `to`, the rows between shifting by one.
    void moveRow(int from, int to);

    // Replaces the data rows: row r gets rows[r - 1], its texts from column 1;
    // texts past the last column are dropped.
    void setDataRows(const QList<QStringList>& rows);
    // The same with rows made ready beforehand, taken whole.
    void setPreparedRows(GridRows&& rows);
    // More rows made ready beforehand after the last one (a list that
    // arrives in parts), taken whole.
    void appendPreparedRows(GridRows&& rows);
    // The data rows, taken out whole (to be put back with setPreparedRows).
    GridRows takePreparedRows();

    // Columns fit their contents (header included), as they are shown.
    void autoSize();

    // Room for every column whole, up to nine tenths of the screen's width.
    QSize minimumSizeHint() const override;

    // An amount column shows its numbers as "##,##0.00"; textMatrix still gives
    // the value as it was put in, and a text that is no number is shown as is.
    void setAmountColumn(int col, bool amount);

signals:
    // In the grid's numbering.
    void cellDoubleClicked(int row, int col);
    void currentCellChanged(int row, int col);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyRowHeight();
    bool isCell(int row, int col) const;
    bool isDataCell(int row, int col) const;

    class AmountDelegate;
    GridModel* cells_;
    AmountDelegate* amounts_;
};

} // namespace platform::ui
