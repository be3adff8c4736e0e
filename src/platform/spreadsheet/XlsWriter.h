#pragma once

#include <QHash>
#include <QString>

#include <vector>

// Our own .xls writer: one sheet in a BIFF8 workbook inside a compound file,
// as the older spreadsheet programs read it.
namespace platform::spreadsheet {

class XlsSheet {
public:
    static constexpr int kMaxRows = 65536;
    static constexpr int kMaxColumns = 256;

    // Cells are numbered from 0. A later value for the same cell replaces the
    // earlier one. Number formats: "#,##0.00" (the built-in one), "0", "0.00",
    // "#,##0", or any other format text; empty = general.
    void setText(int row, int column, const QString& text, bool bold = false);
    void setNumber(int row, int column, double value, const QString& format = QString(), bool bold = false);

    int rowCount() const { return rows_; }
    int columnCount() const { return columns_; }

    // Writes the file; column widths follow the contents. False with *error
    // set when the sheet is past 65,536 rows or 256 columns or the file cannot
    // be written (nothing is left behind then).
    [[nodiscard]] bool save(const QString& path, QString* error) const;

    // The bytes of the Workbook stream and of the whole file (tests).
    QByteArray workbookStream() const;
    static QByteArray compoundFile(const QByteArray& workbook);

private:
    struct Cell {
        int row;
        int column;
        bool number;
        bool bold;
        double value;
        int text;   // strings_ index
        int format; // formats_ index, -1 = general
    };
    int formatIndex(const QString& format);

    std::vector<Cell> cells_;
    QHash<qint64, size_t> cellAt_;
    std::vector<QString> strings_;
    QHash<QString, int> stringIndex_;
    std::vector<QString> formats_;
    int rows_ = 0;
    int columns_ = 0;
    bool tooLarge_ = false;
};

} // namespace platform::spreadsheet
