#include "Grid.h"

#include "platform/locale/Locale.h"

#include <QEvent>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform::ui {

class Grid::AmountDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        const QString text = value.toString();
        bool isNumber = false;
        const double number = text.toDouble(&isNumber); // a point, as values arrive
        if (!isNumber || !std::isfinite(number))
            return QStyledItemDelegate::displayText(value, locale);
        return formatAmount(number);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }
};

namespace {

// Design width of the fixed column: 135 twips.
constexpr int FixedColumnWidth = 9;

} // namespace

Grid::Grid(QWidget* parent) : QTableWidget(parent), amounts_(new AmountDelegate(this))
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setMinimumWidth(FixedColumnWidth);
    applyRowHeight();

    // Without header items Qt numbers the header sections; the fixed row and
    // column start blank instead.
    connect(model(), &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { blankHeaders(Qt::Vertical, first, last); });
    connect(model(), &QAbstractItemModel::columnsInserted, this,
            [this](const QModelIndex&, int first, int last) { blankHeaders(Qt::Horizontal, first, last); });
}

int Grid::rows() const
{
    return rowCount() + 1;
}

void Grid::setRows(int rows)
{
    setRowCount(rows > 1 ? rows - 1 : 0);
}

int Grid::cols() const
{
    return columnCount() + 1;
}

void Grid::setCols(int cols)
{
    setColumnCount(cols > 1 ? cols - 1 : 0);
}

bool Grid::isCell(int row, int col) const
{
    return row >= 0 && row < rows() && col >= 0 && col < cols() && !(row == 0 && col == 0);
}

QTableWidgetItem* Grid::cellItem(int row, int col) const
{
    if (!isCell(row, col))
        return nullptr;
    if (row == 0)
        return horizontalHeaderItem(col - 1);
    if (col == 0)
        return verticalHeaderItem(row - 1);
    return item(row - 1, col - 1);
}

QString Grid::textMatrix(int row, int col) const
{
    const QTableWidgetItem* cell = cellItem(row, col);
    return cell ? cell->text() : QString();
}

void Grid::setTextMatrix(int row, int col, const QString& text)
{
    if (QTableWidgetItem* cell = cellItem(row, col)) {
        cell->setText(text);
        return;
    }
    if (!isCell(row, col))
        return;
    auto* cell = new QTableWidgetItem(text);
    if (row == 0)
        setHorizontalHeaderItem(col - 1, cell);
    else if (col == 0)
        setVerticalHeaderItem(row - 1, cell);
    else
        setItem(row - 1, col - 1, cell);
}

int Grid::row() const
{
    return currentRow() + 1; // currentRow() is -1 when there is none
}

int Grid::col() const
{
    return currentColumn() + 1;
}

void Grid::setRow(int row)
{
    if (row < 1 || row >= rows() || columnCount() == 0) {
        setCurrentIndex(QModelIndex());
        clearSelection();
        return;
    }
    setCurrentCell(row - 1, currentColumn() >= 0 ? currentColumn() : 0);
}

bool Grid::cellChecked(int row, int col) const
{
    const QTableWidgetItem* cell = row >= 1 && col >= 1 ? cellItem(row, col) : nullptr;
    return cell && cell->checkState() == Qt::Checked;
}

void Grid::setCellChecked(int row, int col, bool checked)
{
    if (row < 1 || col < 1 || !isCell(row, col))
        return;
    if (!cellItem(row, col))
        setTextMatrix(row, col, QString());
    QTableWidgetItem* cell = cellItem(row, col);
    // Shown, never toggled by the user: the grid is read-only, and its owner
    // alone decides what a check means.
    cell->setFlags(cell->flags() & ~(Qt::ItemIsUserCheckable | Qt::ItemIsEditable));
    cell->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void Grid::removeItem(int row)
{
    if (row >= 1 && row < rows())
        removeRow(row - 1);
}

void Grid::moveRow(int from, int to)
{
    if (from < 1 || from >= rows() || to < 1 || to >= rows() || from == to)
        return;
    const int columns = columnCount();
    QList<QTableWidgetItem*> moving;
    for (int c = 0; c < columns; ++c)
        moving << takeItem(from - 1, c);
    QTableWidgetItem* header = takeVerticalHeaderItem(from - 1);
    const int step = to > from ? 1 : -1;
    for (int r = from; r != to; r += step) {
        for (int c = 0; c < columns; ++c)
            setItem(r - 1, c, takeItem(r - 1 + step, c));
        setVerticalHeaderItem(r - 1, takeVerticalHeaderItem(r - 1 + step));
    }
    for (int c = 0; c < columns; ++c)
        setItem(to - 1, c, moving[c]);
    setVerticalHeaderItem(to - 1, header);
}

GridRows::~GridRows()
{
    clear();
}

GridRows::GridRows(GridRows&& other) noexcept : rows_(std::exchange(other.rows_, {})) {}

GridRows& GridRows::operator=(GridRows&& other) noexcept
{
    if (this != &other) {
        clear();
        rows_ = std::exchange(other.rows_, {});
    }
    return *this;
}

void GridRows::append(const QStringList& texts)
{
    std::vector<QTableWidgetItem*> cells;
    cells.reserve(static_cast<size_t>(texts.size()));
    for (const QString& text : texts)
        cells.push_back(new QTableWidgetItem(text));
    rows_.push_back(std::move(cells));
}

void GridRows::clear()
{
    for (auto& cells : rows_)
        for (QTableWidgetItem* cell : cells)
            delete cell;
    rows_.clear();
}

void Grid::setDataRows(const QList<QStringList>& rows)
{
    GridRows cells;
    for (const QStringList& texts : rows)
        cells.append(texts);
    setPreparedRows(std::move(cells));
}

void Grid::setPreparedRows(GridRows&& rows)
{
    GridRows taken = std::move(rows);
    const int count = static_cast<int>(taken.size());
    setRows(1);
    setRows(count + 1);
    const int columns = columnCount();
    {
        // One change for the whole answer instead of one per cell: a list of
        // tens of thousands of rows is on screen at once.
        const QSignalBlocker quiet(model());
        for (int r = 0; r < count; ++r) {
            auto& cells = taken.rows_[static_cast<size_t>(r)];
            const int n = std::min(static_cast<int>(cells.size()), columns);
            for (int c = 0; c < n; ++c)
                setItem(r, c, std::exchange(cells[static_cast<size_t>(c)], nullptr));
        }
    }
    if (count > 0 && columns > 0)
        emit model()->dataChanged(model()->index(0, 0), model()->index(count - 1, columns - 1));
}

void Grid::applyRowHeight()
{
    // Every grid of the program has the same rows: the text with the header's
    // own margins, never lower than a check box needs.
    QStyleOptionViewItem check;
    check.initFrom(this);
    check.features = QStyleOptionViewItem::HasCheckIndicator;
    const int indicator = style()->pixelMetric(QStyle::PM_IndicatorHeight, &check, this);
    const int margins = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, verticalHeader());
    const int height = std::max(fontMetrics().height(), indicator) + margins;
    verticalHeader()->setMinimumSectionSize(height);
    verticalHeader()->setDefaultSectionSize(height);
}

void Grid::changeEvent(QEvent* event)
{
    QTableWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        applyRowHeight();
}

void Grid::autoSize()
{
    resizeColumnsToContents();
    updateGeometry(); // the form's minimum size follows the columns
}

QSize Grid::minimumSizeHint() const
{
    QSize hint = QTableWidget::minimumSizeHint();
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
    setItemDelegateForColumn(col - 1, amount ? amounts_ : nullptr);
}

void Grid::blankHeaders(Qt::Orientation orientation, int first, int last)
{
    for (int section = first; section <= last; ++section) {
        if (orientation == Qt::Vertical) {
            if (!verticalHeaderItem(section))
                setVerticalHeaderItem(section, new QTableWidgetItem);
        } else if (!horizontalHeaderItem(section)) {
            setHorizontalHeaderItem(section, new QTableWidgetItem);
        }
    }
}

} // namespace platform::ui
