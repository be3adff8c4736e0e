/*
 * Backs a spreadsheet-like grid with a Qt table view. GridModel keeps, per row, a list of texts, a
 * row header and lazily allocated per-cell marks (check state, bold), plus column headers,
 * per-column check flags and alignments; columns are only added or removed at the end. Grid shows
 * that model with a fixed row 0 and column 0 mapped onto the view's headers, so its public
 * coordinates are one more than the model's and (0, 0) is no cell. Rows can be built apart in a
 * GridRows store and moved in or out as a whole, each time with a single insert or remove
 * notification. A delegate formats chosen columns as amounts.
 */
#include "Grid.h"

#include "platform/locale/Locale.h"

#include <QEvent>
#include <QFont>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace platform::ui {

// ---- The store ------------------------------------------------------------------------

const GridRow::Mark* GridRow::mark(int column) const
{
    // Cells never marked have no entry, so a null result means no check state and no bold set.
    return marks && column >= 0 && column < static_cast<int>(marks->size()) ? &(*marks)[static_cast<size_t>(column)]
                                                                            : nullptr;
}

// Allocates the mark vector on first use and grows it up to column, so only the marked prefix of a
// row costs memory; the returned reference is valid until the vector grows again.
GridRow::Mark& GridRow::markFor(int column)
{
    if (!marks)
        marks = std::make_unique<std::vector<Mark>>();
    if (column >= static_cast<int>(marks->size()))
        marks->resize(static_cast<size_t>(column) + 1);
    return (*marks)[static_cast<size_t>(column)];
}

void GridRows::append(const QStringList& texts)
{
    QVariantList values;
    values.reserve(texts.size());
    for (const QString& text : texts)
        values.append(text);
    // Each text goes in as a QVariant string; the row starts with an empty header and no marks.
    rows_.push_back(GridRow{std::move(values), {}, {}});
}

void GridRows::append(QList<QVariantList>&& rows)
{
    rows_.reserve(rows_.size() + static_cast<size_t>(rows.size()));
    for (QVariantList& values : rows)
        rows_.push_back(GridRow{std::move(values), {}, {}});
    // The source list is left empty: its value lists were moved out.
    rows.clear();
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columnHeaders_.size());
}

QString GridModel::text(int row, int column) const
{
    // A column past the row's stored texts reads as an empty string, as value() gives an invalid
    // variant.
    return rows_[static_cast<size_t>(row)].texts.value(column).toString();
}

void GridModel::setText(int row, int column, const QString& text)
{
    QVariantList& texts = rows_[static_cast<size_t>(row)].texts;
    // Pads the row with empty texts so a cell past its end can be written; for example, writing
    // column 3 of a row with one text appends three blanks.
    while (texts.size() <= column)
        texts.append(QString());
    texts[column] = text;
    cellChanged(row, column, {Qt::DisplayRole, Qt::EditRole});
}

void GridModel::cellChanged(int row, int column, const QList<int>& roles)
{
    const QModelIndex i = index(row, column);
    emit dataChanged(i, i, roles);
}

bool GridModel::checkColumn(int column) const
{
    return column >= 0 && column < static_cast<int>(checkColumns_.size()) && checkColumns_[static_cast<size_t>(column)];
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const GridRow& r = row(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return r.texts.value(index.column()).toString();
    case Qt::CheckStateRole: {
        const GridRow::Mark* m = r.mark(index.column());
        // A negative check means no state was set on this cell; the column's default then applies,
        // so a check column reads Unchecked and other columns read nothing.
        if (m && m->check >= 0)
            return static_cast<int>(m->check);
        return checkColumn(index.column()) ? QVariant(static_cast<int>(Qt::Unchecked)) : QVariant();
    }
    case Qt::FontRole: {
        const GridRow::Mark* m = r.mark(index.column());
        if (!m || !m->bold)
            return {};
        QFont bold; // only the weight is set: the rest is the view's
        bold.setBold(true);
        return bold;
    }
    case Qt::TextAlignmentRole:
        if (index.column() < static_cast<int>(alignments_.size())
            && alignments_[static_cast<size_t>(index.column())] != Qt::Alignment())
            return static_cast<int>(alignments_[static_cast<size_t>(index.column())].toInt());
        return {};
    default:
        return {};
    }
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // The user ticks the boxes of a check column; nothing else is written
    // through the view.
    if (role != Qt::CheckStateRole || !checkIndex(index, CheckIndexOption::IndexIsValid)
        || !checkColumn(index.column()))
        return false;
    // Anything but Checked, a partial state included, is stored as Unchecked.
    row(index.row()).markFor(index.column()).check =
        static_cast<signed char>(value.toInt() == Qt::Checked ? Qt::Checked : Qt::Unchecked);
    cellChanged(index.row(), index.column(), {Qt::CheckStateRole});
    return true;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    // The fixed row and column are blank until written, never numbered.
    if (orientation == Qt::Horizontal)
        return columnHeaders_.value(section);
    // Out-of-range sections give an empty string.
    return section >= 0 && section < rowCount() ? row(section).header : QString();
}

bool GridModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return false;
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= columnCount())
            return false;
        columnHeaders_[section] = value.toString();
    } else {
        if (section < 0 || section >= rowCount())
            return false;
        row(section).header = value.toString();
    }
    emit headerDataChanged(orientation, section, section);
    return true;
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    // No column is editable: cells are only written through the model's own setters.
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (checkColumn(index.column()))
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool GridModel::insertRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || row < 0 || row > rowCount() || count < 1)
        return false;
    beginInsertRows({}, row, row + count - 1);
    // The new rows have no texts, header or marks.
    std::vector<GridRow> fresh(static_cast<size_t>(count));
    rows_.insert(rows_.begin() + row, std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
    endInsertRows();
    return true;
}

bool GridModel::removeRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || row < 0 || count < 1 || row + count > rowCount())
        return false;
    beginRemoveRows({}, row, row + count - 1);
    rows_.erase(rows_.begin() + row, rows_.begin() + row + count);
    endRemoveRows();
    return true;
}

bool GridModel::insertColumns(int column, int count, const QModelIndex& parent)
{
    // Columns are only added at the end: a grid's texts keep their columns.
    if (parent.isValid() || column != columnCount() || count < 1)
        return false;
    // A row's texts can reach past the column count, since removeColumns keeps them; cutting them
    // here makes the new columns start blank.
    beginInsertColumns({}, column, column + count - 1);
    // Texts dropped past the old last column do not come back.
    for (GridRow& r : rows_)
        if (r.texts.size() > column)
            r.texts.resize(column);
    for (int i = 0; i < count; ++i)
        columnHeaders_.append(QString());
    endInsertColumns();
    return true;
}

bool GridModel::removeColumns(int column, int count, const QModelIndex& parent)
{
    if (parent.isValid() || column < 0 || count < 1 || column + count != columnCount())
        return false;
    beginRemoveColumns({}, column, column + count - 1);
    // Only the headers shrink; row texts in the dropped columns stay stored but out of view.
    columnHeaders_.resize(column);
    endRemoveColumns();
    return true;
}

bool GridModel::moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                         const QModelIndex& destinationParent, int destinationChild)
{
    // Only single-row moves are accepted; beginMoveRows also refuses a destination equal to the
    // source row or one past it, which would change nothing.
    if (sourceParent.isValid() || destinationParent.isValid() || count != 1 || sourceRow < 0
        || sourceRow >= rowCount() || destinationChild < 0 || destinationChild > rowCount()
        || !beginMoveRows({}, sourceRow, sourceRow, {}, destinationChild))
        return false;
    const auto from = rows_.begin() + sourceRow;
    // Moving down, destinationChild counts rows before the move: with sourceRow 1 and
    // destinationChild 4, the rotate puts the row at index 3. Moving up, sourceRow 3 and
    // destinationChild 1 put it at index 1.
    if (destinationChild > sourceRow)
        std::rotate(from, from + 1, rows_.begin() + destinationChild);
    else
        std::rotate(rows_.begin() + destinationChild, from, from + 1);
    endMoveRows();
    return true;
}

void GridModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= columnCount())
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> byRow(rows_.size());
    for (size_t i = 0; i < byRow.size(); ++i)
        byRow[i] = static_cast<int>(i);
    // A row whose texts stop before the column has no text there and is kept out of the sort.
    const auto written = [&](int r) { return column < rows_[static_cast<size_t>(r)].texts.size(); };
    // Rows with a text come first; rows without one follow in their old order. Example: column
    // texts "b", none, "a" give the order 0, 2, 1 here, and 2, 0, 1 after sorting ascending.
    const auto last = std::stable_partition(byRow.begin(), byRow.end(), written);
    const auto less = [&](int a, int b) {
        const int c = text(a, column).localeAwareCompare(text(b, column));
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    };
    std::stable_sort(byRow.begin(), last, less);

    std::vector<GridRow> sorted;
    sorted.reserve(rows_.size());
    // newRow maps each old row to its place after sorting, so persistent indexes (the current
    // cell, selection) follow their rows; in the example, old row 2 goes to 0, row 0 to 1, row 1
    // to 2.
    std::vector<int> newRow(rows_.size());
    for (size_t i = 0; i < byRow.size(); ++i) {
        sorted.push_back(std::move(rows_[static_cast<size_t>(byRow[i])]));
        newRow[static_cast<size_t>(byRow[i])] = static_cast<int>(i);
    }
    rows_ = std::move(sorted);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& i : before)
        after.append(index(newRow[static_cast<size_t>(i.row())], i.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void GridModel::replaceRows(GridRows&& rows)
{
    // The old rows are removed first, with their own remove notification, and destroyed only when
    // this method returns, after the new rows are in.
    GridRows old = takeRows();
    appendRows(std::move(rows));
}

void GridModel::appendRows(GridRows&& rows)
{
    if (rows.rows_.empty())
        return;
    const int first = rowCount();
    beginInsertRows({}, first, first + static_cast<int>(rows.rows_.size()) - 1);
    if (rows_.empty()) {
        // Into an empty model the whole vector is moved without touching each row; either way the
        // caller's store is left empty.
        rows_ = std::exchange(rows.rows_, {});
    } else {
        rows_.insert(rows_.end(), std::make_move_iterator(rows.rows_.begin()),
                     std::make_move_iterator(rows.rows_.end()));
        rows.rows_.clear();
    }
    // Texts past the last column stay unseen, and go when columns are added.
    endInsertRows();
}

GridRows GridModel::takeRows()
{
    GridRows taken;
    // With no rows, no remove notification is sent and an empty store comes back.
    if (rows_.empty())
        return taken;
    beginRemoveRows({}, 0, rowCount() - 1);
    taken.rows_ = std::exchange(rows_, {});
    endRemoveRows();
    return taken;
}

void GridModel::setCheckColumn(int column, bool checkable)
{
    if (column < 0)
        return;
    // Columns may be flagged before they exist; the flag then takes effect once the column is
    // added.
    if (column >= static_cast<int>(checkColumns_.size()))
        checkColumns_.resize(static_cast<size_t>(column) + 1, false);
    checkColumns_[static_cast<size_t>(column)] = checkable;
    // The views hear of the change only for an existing column with rows in it.
    if (column < columnCount() && rowCount() > 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column), {Qt::CheckStateRole});
}

void GridModel::setColumnAlignment(int column, Qt::Alignment alignment)
{
    if (column < 0)
        return;
    // As with check flags, a column not yet added keeps its alignment for later.
    if (column >= static_cast<int>(alignments_.size()))
        alignments_.resize(static_cast<size_t>(column) + 1);
    alignments_[static_cast<size_t>(column)] = alignment;
    if (column < columnCount() && rowCount() > 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column), {Qt::TextAlignmentRole});
}

// ---- The view -------------------------------------------------------------------------

class Grid::AmountDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        const QString text = value.toString();
        bool isNumber = false;
        // Values are parsed with a point as decimal separator; texts that are not numbers, and
        // infinities or NaN, are shown unchanged.
        const double number = text.toDouble(&isNumber); // a point, as values arrive
        if (!isNumber || !std::isfinite(number))
            return QStyledItemDelegate::displayText(value, locale);
        return formatAmount(number);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Set after the base call, so an amount column is right-aligned whatever alignment the
        // model gives it.
        option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }
};

namespace {

// Design width of the fixed column: 135 twips.
constexpr int FixedColumnWidth = 9;

} // namespace

// The model and delegate are children of the grid and go with it.
Grid::Grid(QWidget* parent) : QTableView(parent), cells_(new GridModel(this)), amounts_(new AmountDelegate(this))
{
    setModel(cells_);
    // Cells are never edited in place; check boxes are still toggled through setData.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setMinimumWidth(FixedColumnWidth);
    applyRowHeight();
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { emit cellDoubleClicked(i.row() + 1, i.column() + 1); });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& i) { emit currentCellChanged(i.row() + 1, i.column() + 1); });
}

int Grid::rows() const
{
    // The fixed row counts, so an empty model gives 1.
    return cells_->rowCount() + 1;
}

void Grid::setRows(int rows)
{
    // Any value of 1 or less leaves no data rows; setRows(5) keeps 4 model rows.
    const int wanted = rows > 1 ? rows - 1 : 0;
    const int now = cells_->rowCount();
    if (wanted > now)
        cells_->insertRows(now, wanted - now);
    else if (wanted < now)
        cells_->removeRows(wanted, now - wanted);
}

int Grid::cols() const
{
    return cells_->columnCount() + 1;
}

void Grid::setCols(int cols)
{
    // As with rows, the fixed column counts: setCols(3) keeps 2 model columns.
    const int wanted = cols > 1 ? cols - 1 : 0;
    const int now = cells_->columnCount();
    if (wanted > now)
        cells_->insertColumns(now, wanted - now);
    else if (wanted < now)
        cells_->removeColumns(wanted, now - wanted);
}

int Grid::rowCount() const
{
    return cells_->rowCount();
}

int Grid::columnCount() const
{
    return cells_->columnCount();
}

bool Grid::isCell(int row, int col) const
{
    // The corner (0, 0) is no cell; row 0 holds column headers and column 0 holds row headers.
    return row >= 0 && row < rows() && col >= 0 && col < cols() && !(row == 0 && col == 0);
}

bool Grid::isDataCell(int row, int col) const
{
    return row >= 1 && col >= 1 && isCell(row, col);
}

QString Grid::textMatrix(int row, int col) const
{
    if (!isCell(row, col))
        return {};
    // A column header is read through the model's header data, col 1 being model column 0.
    if (row == 0)
        return cells_->headerData(col - 1, Qt::Horizontal).toString();
    if (col == 0)
        return cells_->row(row - 1).header;
    return cells_->text(row - 1, col - 1);
}

void Grid::setTextMatrix(int row, int col, const QString& text)
{
    if (!isCell(row, col))
        return;
    if (row == 0)
        cells_->setHeaderData(col - 1, Qt::Horizontal, text);
    else if (col == 0)
        cells_->setHeaderData(row - 1, Qt::Vertical, text);
    else
        cells_->setText(row - 1, col - 1, text);
}

int Grid::currentRow() const
{
    // Model coordinates, unlike row() and col().
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

int Grid::currentColumn() const
{
    return currentIndex().isValid() ? currentIndex().column() : -1;
}

void Grid::setCurrentCell(int row, int column)
{
    // Model coordinates; an index outside the model is ignored.
    const QModelIndex i = cells_->index(row, column);
    if (!i.isValid())
        return;
    // The whole row is selected, matching the view's row selection.
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

int Grid::row() const
{
    // With no current cell this gives 0, the fixed row.
    return currentRow() + 1; // -1 when there is none
}

int Grid::col() const
{
    return currentColumn() + 1;
}

void Grid::setRow(int row)
{
    // An out-of-range row, or a grid with no columns, leaves no current cell and no selection.
    if (row < 1 || row >= rows() || columnCount() == 0) {
        setCurrentIndex(QModelIndex());
        clearSelection();
        return;
    }
    // Keeps the current column when there is one, else the first.
    setCurrentCell(row - 1, currentColumn() >= 0 ? currentColumn() : 0);
}

bool Grid::cellChecked(int row, int col) const
{
    if (!isDataCell(row, col))
        return false;
    // Read through data(), so an untouched cell of a check column counts as unchecked.
    const QVariant state = cells_->index(row - 1, col - 1).data(Qt::CheckStateRole);
    return state.isValid() && state.toInt() == Qt::Checked;
}

void Grid::setCellChecked(int row, int col, bool checked)
{
    if (!isDataCell(row, col))
        return;
    // The state is stored even in a column not flagged as a check column, and data() then reports
    // it there too.
    cells_->row(row - 1).markFor(col - 1).check = static_cast<signed char>(checked ? Qt::Checked : Qt::Unchecked);
    cells_->cellChanged(row - 1, col - 1, {Qt::CheckStateRole});
}

void Grid::setCheckColumn(int col, bool checkable)
{
    if (col >= 1)
        cells_->setCheckColumn(col - 1, checkable);
}

bool Grid::cellBold(int row, int col) const
{
    if (!isDataCell(row, col))
        return false;
    const GridRow::Mark* m = cells_->row(row - 1).mark(col - 1);
    return m && m->bold;
}

void Grid::setCellBold(int row, int col, bool bold)
{
    if (!isDataCell(row, col))
        return;
    // Only the marked cell's font weight changes; data() adds nothing for unmarked cells.
    cells_->row(row - 1).markFor(col - 1).bold = bold;
    cells_->cellChanged(row - 1, col - 1, {Qt::FontRole});
}

void Grid::setColumnAlignment(int col, Qt::Alignment alignment)
{
    if (col >= 1)
        cells_->setColumnAlignment(col - 1, alignment);
}

void Grid::removeItem(int row)
{
    if (row >= 1 && row < rows())
        cells_->removeRows(row - 1, 1);
}

void Grid::moveRow(int from, int to)
{
    if (from < 1 || from >= rows() || to < 1 || to >= rows() || from == to)
        return;
    // The model counts the destination before the move: one past it going down.
    cells_->moveRows({}, from - 1, 1, {}, to > from ? to : to - 1);
}

void Grid::setDataRows(const QList<QStringList>& rows)
{
    GridRows store;
    store.reserve(rows.size());
    for (const QStringList& texts : rows)
        store.append(texts);
    setPreparedRows(std::move(store));
}

void Grid::setPreparedRows(GridRows&& rows)
{
    // Replaces every row with one remove and one insert notification.
    cells_->replaceRows(std::move(rows));
}

void Grid::appendPreparedRows(GridRows&& rows)
{
    cells_->appendRows(std::move(rows));
}

// Leaves the grid with no data rows; the headers of the fixed row stay.
GridRows Grid::takePreparedRows()
{
    return cells_->takeRows();
}

void Grid::applyRowHeight()
{
    // Every grid of the program has the same rows: the text with the header's
    // own margins, never lower than a check box needs.
    QStyleOptionViewItem check;
    check.initFrom(this);
    check.features = QStyleOptionViewItem::HasCheckIndicator;
    // The check indicator's height is read with a check box view option so the style measures it
    // as drawn in a cell.
    const int indicator = style()->pixelMetric(QStyle::PM_IndicatorHeight, &check, this);
    const int margins = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, verticalHeader());
    // Every row gets this height, the header's margins included, and none can be made lower.
    const int height = std::max(fontMetrics().height(), indicator) + margins;
    verticalHeader()->setMinimumSectionSize(height);
    verticalHeader()->setDefaultSectionSize(height);
}

void Grid::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    // The row height depends on the font and the style, so it is measured again when either
    // changes.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        applyRowHeight();
}

void Grid::autoSize()
{
    // Widths come from the current contents; rows added later do not widen the columns.
    resizeColumnsToContents();
    updateGeometry(); // the form's minimum size follows the columns
}

QSize Grid::minimumSizeHint() const
{
    QSize hint = QTableView::minimumSizeHint();
    // Wide enough to show every column whole, as far as the screen allows: a
    // form made as small as it goes still shows its last column.
    int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    if (!verticalHeader()->isHidden())
        width += std::max(verticalHeader()->minimumWidth(), verticalHeader()->sizeHint().width());
    for (int c = 0; c < columnCount(); ++c)
        width += isColumnHidden(c) ? 0 : columnWidth(c);
    if (const QScreen* s = screen())
        width = std::min(width, s->availableGeometry().width() * 9 / 10);
    hint.setWidth(std::max(hint.width(), width));
    return hint;
}

void Grid::setAmountColumn(int col, bool amount)
{
    if (col < 1)
        return;
    // A null delegate gives the column back to the view's default delegate.
    setItemDelegateForColumn(col - 1, amount ? amounts_ : nullptr);
}

} // namespace platform::ui
