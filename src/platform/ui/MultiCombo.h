#pragma once

#include <QComboBox>
#include <QSet>
#include <QString>

class QStandardItemModel;

namespace platform::ui {

// Multi-column drop-down. Rows are added one at a time as a text with ";"
// between the columns; the box shows column 0 of the current row and the popup
// shows every column that is not hidden. Rows and columns count from 0.
class MultiCombo : public QComboBox {
    Q_OBJECT
public:
    explicit MultiCombo(QWidget* parent = nullptr);

    // Flat look, no rows, no columns, none hidden, no current row, empty Tag.
    void reset();

    // Adds a row: "Name;CODE". A column left out reads as an empty text.
    // Never makes a row current, not even the first one.
    void addItem(const QString& row);
    // The same with the columns given apart, for values that may hold a ";".
    void addRow(const QStringList& cells);

    // Also for columns that no row has yet: the setting holds until reset().
    void setColumnHidden(int column, bool hidden);
    bool isColumnHidden(int column) const;

    int rowCount() const;

    // The current row, -1 when there is none.
    int row() const;
    // A number outside the list (-1 included) leaves no current row.
    void setRow(int row);

    // Column of the current row; empty without a current row or such a column.
    QString columnText(int column) const;
    // Any cell; empty outside the list.
    QString text(int row, int column) const;

    QString Tag;

    // Sizes the popup to show the visible columns whole.
    void showPopup() override;

signals:
    // The current row changed, by the user or by code (reset() included).
    void rowChanged(int row);

private:
    void applyHidden(int first, int last);

    QStandardItemModel* model_;
    QSet<int> hidden_;
};

} // namespace platform::ui
