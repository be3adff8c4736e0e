/*
 * A combo box whose popup is a headerless tree view showing several columns, with column 0 in the
 * box itself. Rows go into its own QStandardItemModel, the column count growing to the widest row.
 * Hidden columns are kept as a set of numbers apart from the view, and they are put on the view
 * whenever columns appear, so a setting can come before any row. QComboBox's index changes are
 * passed on as rowChanged.
 */
#include "MultiCombo.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTreeView>

namespace platform::ui {

MultiCombo::MultiCombo(QWidget* parent) : QComboBox(parent), model_(new QStandardItemModel(this))
{
    setModel(model_);
    auto* popup = new QTreeView(this);
    popup->setHeaderHidden(true);
    popup->setRootIsDecorated(false);
    popup->setItemsExpandable(false);
    popup->setUniformRowHeights(true);
    popup->setAllColumnsShowFocus(true);
    popup->setSelectionBehavior(QAbstractItemView::SelectRows);
    popup->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setView(popup);
    setModelColumn(0);

    // Columns appear as rows arrive, so hidden columns are applied then.
    connect(model_, &QAbstractItemModel::columnsInserted, this,
            [this](const QModelIndex&, int first, int last) { applyHidden(first, last); });
    // rowChanged carries QComboBox's index, so it is -1 when the list has no current row.
    connect(this, &QComboBox::currentIndexChanged, this, &MultiCombo::rowChanged);
}

void MultiCombo::reset()
{
    setFrame(false);
    hidden_.clear();
    // clear() drops the columns too; hidden_ is already empty, so the columns of later rows come
    // in unhidden.
    model_->clear();
    Tag.clear();
}

void MultiCombo::addItem(const QString& row)
{
    addRow(row.split(QLatin1Char(';')));
}

void MultiCombo::addRow(const QStringList& cells)
{
    // Columns only grow. Example: after "Name;CODE;X", a row "Y" still gets three cells, "Y", ""
    // and "", because value() past the end gives an empty text.
    if (cells.size() > model_->columnCount())
        model_->setColumnCount(cells.size());

    QList<QStandardItem*> items;
    for (int column = 0; column < model_->columnCount(); ++column) {
        auto* item = new QStandardItem(cells.value(column));
        item->setEditable(false);
        items.append(item);
    }

    // QComboBox makes the first row of an empty list current on its own; a
    // filled list must start without a current row, and without a signal.
    const bool wasEmpty = model_->rowCount() == 0;
    // A blocker on nullptr blocks nothing, so only the first row's automatic current-index change
    // is kept silent.
    const QSignalBlocker quiet(wasEmpty ? this : nullptr);
    model_->appendRow(items);
    if (wasEmpty)
        setCurrentIndex(-1);
}

void MultiCombo::setColumnHidden(int column, bool hidden)
{
    if (column < 0)
        return;
    if (hidden)
        hidden_.insert(column);
    else
        hidden_.remove(column);
    // A column the model lacks yet is set when columnsInserted brings it in.
    if (column < model_->columnCount())
        applyHidden(column, column);
}

bool MultiCombo::isColumnHidden(int column) const
{
    return hidden_.contains(column);
}

int MultiCombo::rowCount() const
{
    return model_->rowCount();
}

int MultiCombo::row() const
{
    return currentIndex();
}

void MultiCombo::setRow(int row)
{
    // Any number outside 0..rowCount()-1 becomes -1 (no current row).
    setCurrentIndex(row >= 0 && row < rowCount() ? row : -1);
}

QString MultiCombo::columnText(int column) const
{
    return text(row(), column);
}

QString MultiCombo::text(int row, int column) const
{
    // QStandardItemModel::index() gives an invalid index outside the model.
    return model_->index(row, column).data(Qt::DisplayRole).toString();
}

void MultiCombo::showPopup()
{
    // The view is the QTreeView set in the constructor.
    auto* popup = static_cast<QTreeView*>(view());
    int width = 0;
    for (int column = 0; column < model_->columnCount(); ++column) {
        if (popup->isColumnHidden(column))
            continue;
        popup->resizeColumnToContents(column);
        width += popup->columnWidth(column);
    }
    // Beyond the visible columns' content widths, room for both frame edges and a vertical scroll
    // bar; there is no horizontal bar. Example: columns of 120 and 60, frame 1 and bar 16 give
    // 198.
    width += 2 * popup->frameWidth() + popup->verticalScrollBar()->sizeHint().width();
    popup->setMinimumWidth(width);
    QComboBox::showPopup();
}

void MultiCombo::applyHidden(int first, int last)
{
    auto* popup = static_cast<QTreeView*>(view());
    // Read from hidden_, so the stored setting wins over anything the view held.
    for (int column = first; column <= last; ++column)
        popup->setColumnHidden(column, hidden_.contains(column));
}

} // namespace platform::ui
