#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>

#include <optional>
#include <string>
#include <vector>

// Workbooks handed to the desktop's spreadsheet program.
namespace platform::spreadsheet {

// Writes tab-separated text (rows ended by CR, LF or CRLF) into the first sheet
// of a new .xlsx file, cell by cell from A1, as a paste would lay it out: a
// cell that shownNumber reads as a number is written as one, the rest as text.
// Returns false and sets *error when the file cannot be written (nothing is
// left then).
[[nodiscard]] bool writePastedText(const QString& path, const QString& text, QString* error);

// Puts the text into a new temporary workbook and hands it to the desktop's
// spreadsheet program, as pasting into a new workbook left open. *path is the
// file written; on failure *error says why (when the workbook was written but
// could not be opened, it stays at *path and the error says so).
[[nodiscard]] bool openInNewWorkbook(const QString& text, QString* path, QString* error);

// A workbook written cell by cell (.xlsx). Cells are kept until save(), so
// that column formats, bold ranges and widths from the contents (this
// libxlsxwriter has no autofit) apply to everything written. Rows and
// columns are numbered from 1, as the sheet shows them ("A1" is 1, 1).
// Cells may be written in any order; a later value for a cell replaces the
// earlier one. A report of 100,000 lines holds about a million cells, so a
// cell takes 16 bytes and a text repeated in many cells is kept once.
class CellWorkbook {
public:
    static constexpr int kMaxRows = 1048576;
    static constexpr int kMaxColumns = 16384;

    void setText(int row, int column, const QString& text);
    void setNumber(int row, int column, double value);
    void setDateTime(int row, int column, const QDateTime& value);
    // A value as a recordset gives it: numbers as numbers, dates (also ISO
    // date texts "yyyy-MM-dd" and "yyyy-MM-dd HH:mm:ss") as dates, Null as an
    // empty cell, anything else as text.
    void setValue(int row, int column, const QVariant& value);

    // Number format of every cell of the columns ("#,##0.00_);(#,##0.00)",
    // "[$-409]d/mmm/yy;@").
    void setColumnFormat(int firstColumn, int lastColumn, const QString& numberFormat);
    // Ranges are given by two opposite corners, in either order.
    void setBold(int firstRow, int firstColumn, int lastRow, int lastColumn);
    // The range shows the value of its top left cell.
    void merge(int firstRow, int firstColumn, int lastRow, int lastColumn);
    // Columns as wide as their longest shown value.
    void autofit(int firstColumn, int lastColumn);

    // Writes the file; an existing one is replaced only by the complete
    // workbook and keeps its permissions. Texts are cut to a cell's 32,767
    // characters. False with *error set when a cell lies past the sheet's
    // limits or the file cannot be written (the old file is left as it was).
    [[nodiscard]] bool save(const QString& path, QString* error) const;

private:
    struct Cell {
        enum class Kind : quint8 { Text, Number, Date };
        quint32 row;
        quint16 column; // up to 16,384
        Kind kind;
        union {
            double number; // a date's serial number too
            quint32 text;  // in texts_
        };
        quint64 place() const { return (quint64(row) << 16) | column; }
    };
    static_assert(sizeof(Cell) == 16);

    // Each distinct text once, as UTF-8 already cut to what a cell holds and
    // ended by a NUL for the writer.
    class Texts {
    public:
        quint32 add(const QByteArray& utf8);
        QByteArrayView at(quint32 index) const
        {
            const quint64 end = index + 1 < starts_.size() ? starts_[index + 1] - 1 : bytes_.size() - 1;
            return QByteArrayView(bytes_.data() + starts_[index], qsizetype(end - starts_[index]));
        }

    private:
        void grow();
        std::string bytes_;
        std::vector<quint64> starts_;
        std::vector<quint32> slots_; // open addressing: index + 1, 0 = free
    };

    struct Range {
        int firstRow, firstColumn, lastRow, lastColumn;
        bool contains(int r, int c) const
        {
            return r >= firstRow && r <= lastRow && c >= firstColumn && c <= lastColumn;
        }
    };
    static Range normalized(int row1, int column1, int row2, int column2);
    bool inSheet(int row, int column);

    std::vector<Cell> cells_; // in the order written
    Texts texts_;
    QHash<int, QString> columnFormats_;
    std::vector<Range> bold_;
    std::vector<Range> merged_;
    std::vector<std::pair<int, int>> autofit_;
    int maxRow_ = 0;
    int maxColumn_ = 0;
};

} // namespace platform::spreadsheet
