/*
 * Writes .xlsx workbooks through libxlsxwriter in two ways. writePastedText turns tab- and
 * line-separated text into one sheet of numbers and strings, and openInNewWorkbook does this into
 * a temporary file that it hands to the desktop. CellWorkbook gathers cells, column formats, bold
 * and merged ranges and autofit requests in memory, interning texts in a hash table. save() sorts
 * the cells into row order and streams them in the writer's constant-memory mode, sizing autofit
 * columns as it goes. It writes to a scratch file and copies that into a QSaveFile, so the target
 * is only replaced when everything succeeded.
 */
#include "Workbook.h"

#include <cmath>

#include "platform/locale/Locale.h"
#include "platform/ui/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <limits>

namespace platform::spreadsheet {

namespace {

// A cell holds at most 32,767 characters; libxlsxwriter refuses the whole
// workbook for a longer one. A surrogate pair is never split.
QByteArray cellText(const QString& text)
{
    constexpr qsizetype kMax = 32767;
    if (text.size() <= kMax)
        return text.toUtf8();
    // Example: with 40,000 characters and a high surrogate at index 32,766, the cut is 32,766, so
    // that surrogate's low half is dropped along with it.
    const qsizetype cut = text[kMax - 1].isHighSurrogate() ? kMax - 1 : kMax;
    return QStringView(text).left(cut).toUtf8();
}

} // namespace

bool writePastedText(const QString& path, const QString& text, QString* error)
{
    // The writer takes the path as a UTF-8 C string in the platform's own separators.
    const QByteArray file = QDir::toNativeSeparators(path).toUtf8();
    lxw_workbook* workbook = workbook_new(file.constData());
    if (!workbook) {
        if (error)
            *error = QStringLiteral("No se puede crear el archivo %1").arg(path);
        return false;
    }
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);

    QString normalized = text;
    // Both CR LF and a lone CR become "\n" before splitting, so "a\r\nb\rc" gives three rows.
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList rows = normalized.split(QLatin1Char('\n'));
    if (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast(); // the line end after the last row
    lxw_error status = LXW_NO_ERROR;
    // Both loops stop at the first failed write; the workbook is still closed below.
    for (int r = 0; r < rows.size() && status == LXW_NO_ERROR; ++r) {
        const QStringList cells = rows[r].split(QLatin1Char('\t'));
        for (int c = 0; c < cells.size() && status == LXW_NO_ERROR; ++c) {
            // Empty cells are skipped but still take their column, so "a\t\tb" leaves column B
            // empty and puts b in column C.
            if (cells[c].isEmpty())
                continue;
            // A cell that shownNumber reads as a number is written as one; any other is written as
            // a string cut down by cellText.
            if (const auto n = shownNumber(cells[c]))
                status = worksheet_write_number(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c), *n,
                                                nullptr);
            else
                status = worksheet_write_string(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c),
                                                cellText(cells[c]).constData(), nullptr);
        }
    }
    // Closing is needed even after a failed write, to free the workbook; status keeps the first
    // error.
    const lxw_error closed = workbook_close(workbook);
    if (status == LXW_NO_ERROR)
        status = closed;
    if (status != LXW_NO_ERROR) {
        QFile::remove(path); // the close wrote a workbook short of cells
        if (error)
            *error = QStringLiteral("No se puede escribir el archivo %1: %2")
                         .arg(path, QString::fromUtf8(lxw_strerror(status)));
        return false;
    }
    return true;
}

bool openInNewWorkbook(const QString& text, QString* path, QString* error)
{
    // QTemporaryFile replaces the XXXXXX with characters that make the name unique in the system's
    // temporary folder.
    QTemporaryFile temp(QDir::temp().filePath(QStringLiteral("orvanta-XXXXXX.xlsx")));
    if (!temp.open()) {
        if (error)
            *error = QStringLiteral("No se puede crear un archivo temporal: %1").arg(temp.errorString());
        return false;
    }
    const QString file = temp.fileName();
    // Closed but not removed, so the writer can create the file at that name itself while temp
    // still owns it.
    temp.close();
    if (!writePastedText(file, text, error))
        return false; // removed with `temp`
    temp.setAutoRemove(false); // the spreadsheet program reads it after we return
    if (path)
        *path = file;
    QString reason;
    // When the desktop cannot open it, the workbook is kept all the same, and its path goes both
    // to path and into the message.
    if (!ui::dialogs().openWithDesktop(file, &reason)) {
        if (error)
            *error = QStringLiteral("%1\nEl libro quedó guardado en %2").arg(reason, file);
        return false;
    }
    return true;
}

} // namespace platform::spreadsheet

namespace platform::spreadsheet {

namespace {

// The number of ASCII digits text[at, at + n) reads, -1 when one is no digit.
int digits(QStringView text, qsizetype at, qsizetype n)
{
    // Accumulates the decimal value, so digits("0815", 0, 4) reads 815; any non-digit in the span
    // gives -1.
    int value = 0;
    for (qsizetype i = at; i < at + n; ++i) {
        const char16_t ch = text[i].unicode();
        if (ch < u'0' || ch > u'9')
            return -1;
        value = value * 10 + (ch - u'0');
    }
    return value;
}

// "yyyy-MM-dd", "yyyy-MM-dd HH:mm", "yyyy-MM-dd HH:mm:ss" and that with one to
// three digits of fraction. The time is read as written, a wall-clock time:
// no time zone is asked, so none can shift it or refuse it.
std::optional<lxw_datetime> isoDate(QStringView t)
{
    const qsizetype n = t.size();
    // Accepted lengths: 10 for a date alone, 16 with minutes, 19 with seconds, and 21 to 23 with
    // one to three digits of fraction.
    if (n != 10 && n != 16 && n != 19 && (n < 21 || n > 23))
        return std::nullopt;
    if (t[4] != u'-' || t[7] != u'-')
        return std::nullopt;
    const int year = digits(t, 0, 4);
    const int month = digits(t, 5, 2);
    const int day = digits(t, 8, 2);
    // QDate::isValid refuses impossible days such as month 13 or February 30.
    if (year < 0 || month < 0 || day < 0 || !QDate::isValid(year, month, day))
        return std::nullopt;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int msec = 0;
    if (n > 10) {
        // Only a space may separate date and time, so a 'T' is refused.
        if (t[10] != u' ' || t[13] != u':' || (n > 16 && t[16] != u':') || (n > 19 && t[19] != u'.'))
            return std::nullopt;
        hour = digits(t, 11, 2);
        minute = digits(t, 14, 2);
        if (n > 16)
            second = digits(t, 17, 2);
        if (n > 19) {
            msec = digits(t, 20, n - 20); // ".5" is 500 ms
            // Scales the fraction to milliseconds by its digit count: ".25" (n 22) reads 25, times
            // 10, 250 ms.
            msec = msec < 0 ? -1 : msec * (n == 21 ? 100 : n == 22 ? 10 : 1);
        }
        // QTime::isValid bounds each field, so hour 24 or minute 60 is refused.
        if (hour < 0 || minute < 0 || second < 0 || msec < 0 || !QTime::isValid(hour, minute, second, msec))
            return std::nullopt;
    }
    lxw_datetime d{};
    d.year = year;
    d.month = month;
    d.day = day;
    d.hour = hour;
    d.min = minute;
    // Milliseconds go into the seconds as a fraction: 7 s and 250 ms give 7.25.
    d.sec = second + msec / 1000.0;
    return d;
}

lxw_datetime toLxw(const QDateTime& dt)
{
    // Takes dt's date and time fields as they stand in dt's own time spec, with no conversion.
    lxw_datetime d{};
    d.year = dt.date().year();
    d.month = dt.date().month();
    d.day = dt.date().day();
    d.hour = dt.time().hour();
    d.min = dt.time().minute();
    d.sec = dt.time().second() + dt.time().msec() / 1000.0;
    return d;
}

// The serial number the writer gives a date (the 1900 date system).
double serial(lxw_datetime d)
{
    return lxw_datetime_to_excel_date_epoch(&d, LXW_FALSE);
}

// Characters of a UTF-8 text as a QString counts them.
int utf16Length(QByteArrayView utf8)
{
    // Counts each byte that is not a 10xxxxxx continuation byte, plus one more for a four-byte
    // lead: é (C3 A9) counts 1, and a four-byte character counts 2.
    int n = 0;
    for (const char ch : utf8) {
        const auto byte = static_cast<unsigned char>(ch);
        n += (byte & 0xC0) != 0x80;
        n += byte >= 0xF0; // a surrogate pair
    }
    return n;
}

// Characters a number takes as shown, for the column widths.
int numberWidth(double number, const QString& format)
{
    // Decimals are the zeros right after the format's first point: "#,##0.00" gives 2 and "0.0#"
    // gives 1.
    const qsizetype point = format.indexOf(QLatin1Char('.'));
    int decimals = 0;
    if (point >= 0)
        while (point + 1 + decimals < format.size() && format[point + 1 + decimals] == QLatin1Char('0'))
            ++decimals;
    QString shown = format.isEmpty() ? numberToText(number)
                                     : processLocale().toString(number, 'f', decimals);
    // Group separators count only when the format has a comma; an underscore in the format adds
    // one character.
    if (!format.contains(QLatin1Char(',')))
        shown.remove(processLocale().groupSeparator());
    return static_cast<int>(shown.size()) + (format.contains(QLatin1Char('_')) ? 1 : 0);
}

} // namespace

quint32 CellWorkbook::Texts::add(const QByteArray& utf8)
{
    // Grows before the table would become more than half full, so a probe always reaches an empty
    // slot and ends.
    if ((starts_.size() + 1) * 2 > slots_.size())
        grow();
    // The mask works only because grow keeps the size a power of two, from 64 up.
    const size_t mask = slots_.size() - 1;
    for (size_t i = qHashBits(utf8.constData(), size_t(utf8.size())) & mask;; i = (i + 1) & mask) {
        const quint32 slot = slots_[i];
        // A slot holds a text's index plus one, with 0 marking it empty. A new text is appended
        // with a NUL after it, which lets its stored bytes go to C functions as a string.
        if (slot == 0) {
            starts_.push_back(bytes_.size());
            bytes_.append(utf8.constData(), size_t(utf8.size()));
            bytes_.push_back('\0');
            slots_[i] = quint32(starts_.size());
            return quint32(starts_.size() - 1);
        }
        // An equal text already stored returns its index, so a repeated string is kept once.
        if (at(slot - 1) == QByteArrayView(utf8))
            return slot - 1;
    }
}

void CellWorkbook::Texts::grow()
{
    // Rehashes every stored text into a table twice as large, with at least 64 slots; texts keep
    // their indexes and only their slots move.
    std::vector<quint32> table(std::max<size_t>(64, slots_.size() * 2), 0);
    const size_t mask = table.size() - 1;
    for (quint32 k = 0; k < starts_.size(); ++k) {
        const QByteArrayView text = at(k);
        size_t i = qHashBits(text.data(), size_t(text.size())) & mask;
        while (table[i] != 0)
            i = (i + 1) & mask;
        table[i] = k + 1;
    }
    slots_.swap(table);
}

CellWorkbook::Range CellWorkbook::normalized(int row1, int column1, int row2, int column2)
{
    // Puts the lower row and column first: (5, 4, 2, 1) becomes rows 2 to 5 and columns 1 to 4.
    return {std::min(row1, row2), std::min(column1, column2), std::max(row1, row2), std::max(column1, column2)};
}

bool CellWorkbook::inSheet(int row, int column)
{
    // The maxima grow even for a cell out of range, which later makes save refuse the workbook. A
    // row or column below 1 is dropped without raising them.
    maxRow_ = std::max(maxRow_, row);
    maxColumn_ = std::max(maxColumn_, column);
    return row >= 1 && column >= 1 && row <= kMaxRows && column <= kMaxColumns; // else refused by save()
}

void CellWorkbook::setText(int row, int column, const QString& text)
{
    if (!inSheet(row, column))
        return;
    Cell cell{quint32(row), quint16(column), Cell::Kind::Text, {}};
    // Interned, so cells with the same text share one stored copy.
    cell.text = texts_.add(cellText(text));
    cells_.push_back(cell);
}

void CellWorkbook::setNumber(int row, int column, double value)
{
    if (!inSheet(row, column))
        return;
    // A cell holds no NaN or infinity; as in the .xls writer, such a value is 0.
    cells_.push_back({quint32(row), quint16(column), Cell::Kind::Number, {std::isfinite(value) ? value : 0.0}});
}

void CellWorkbook::setDateTime(int row, int column, const QDateTime& value)
{
    // An invalid date-time is dropped before inSheet, so it does not count toward the sheet's
    // extent.
    if (!value.isValid() || !inSheet(row, column))
        return;
    cells_.push_back({quint32(row), quint16(column), Cell::Kind::Date, {serial(toLxw(value))}});
}

void CellWorkbook::setValue(int row, int column, const QVariant& value)
{
    // A null value writes nothing, which leaves any earlier write to the cell in place.
    if (!value.isValid() || value.isNull())
        return;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        setNumber(row, column, value.toDouble());
        return;
    case QMetaType::QDate:
        // A date alone becomes that day at midnight.
        setDateTime(row, column, QDateTime(value.toDate(), QTime(0, 0)));
        return;
    case QMetaType::QDateTime:
        setDateTime(row, column, value.toDateTime());
        return;
    default:
        break;
    }
    const QString text = value.toString();
    // A text in one of isoDate's forms becomes a date cell holding its serial number; any other
    // text stays text.
    if (const auto date = isoDate(text)) {
        if (inSheet(row, column))
            cells_.push_back({quint32(row), quint16(column), Cell::Kind::Date, {serial(*date)}});
    } else {
        setText(row, column, text);
    }
}

void CellWorkbook::setColumnFormat(int firstColumn, int lastColumn, const QString& numberFormat)
{
    // A later call for the same column replaces that column's format.
    for (int c = firstColumn; c <= lastColumn; ++c)
        columnFormats_.insert(c, numberFormat);
}

void CellWorkbook::setBold(int firstRow, int firstColumn, int lastRow, int lastColumn)
{
    bold_.push_back(normalized(firstRow, firstColumn, lastRow, lastColumn));
}

void CellWorkbook::merge(int firstRow, int firstColumn, int lastRow, int lastColumn)
{
    merged_.push_back(normalized(firstRow, firstColumn, lastRow, lastColumn));
}

void CellWorkbook::autofit(int firstColumn, int lastColumn)
{
    // Kept as given; save clips each range to columns 1 through the widest column used.
    autofit_.emplace_back(firstColumn, lastColumn);
}

bool CellWorkbook::save(const QString& path, QString* error) const
{
    // maxRow_ and maxColumn_ count every cell that was asked for, even those inSheet dropped, so a
    // single out-of-range write refuses the whole workbook.
    if (maxRow_ > kMaxRows || maxColumn_ > kMaxColumns) {
        if (error)
            *error = QStringLiteral("El libro admite hasta %1 filas y %2 columnas.")
                         .arg(processLocale().toString(kMaxRows), processLocale().toString(kMaxColumns));
        return false;
    }
    // libxlsxwriter writes to a file of its own: a scratch file beside the
    // target, copied into a QSaveFile that replaces the target in one step when
    // complete, keeping its permissions. The target is never removed first.
    QSaveFile out(path);
    // Created beside the target, in its folder; scratch removes the file when it goes out of
    // scope.
    QTemporaryFile scratch(path + QStringLiteral(".XXXXXX"));
    // The message takes the error of whichever file failed to open.
    if (!out.open(QIODevice::WriteOnly) || !scratch.open()) {
        if (error)
            *error = QStringLiteral("No se puede crear el archivo %1: %2")
                         .arg(path, out.isOpen() ? scratch.errorString() : out.errorString());
        return false;
    }
    // Closed so libxlsxwriter can create the file by name; scratch still removes it on return.
    scratch.close();
    const QByteArray file = QDir::toNativeSeparators(scratch.fileName()).toUtf8();
    // Each row goes to disk once the next one starts, so the writer holds one
    // row at a time; rows must then come in order, and a merged range is
    // declared before its first row is left.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* workbook = workbook_new_opt(file.constData(), &options);
    if (!workbook) {
        if (error)
            *error = QStringLiteral("No se puede crear el archivo %1").arg(path);
        return false;
    }
    // Its rows go through a file of the system's temporary folder, which may fail.
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    if (!sheet) {
        // Closed to free the workbook, even though nothing was written.
        workbook_close(workbook);
        if (error)
            *error = QStringLiteral("No se puede crear el archivo %1").arg(path);
        return false;
    }

    QHash<QString, lxw_format*> formats;
    QHash<quint32, lxw_format*> formatOfColumn; // by column, bold and date
    // Returns the format for a cell of column c, or nullptr when the cell has no number format and
    // is not bold. Each (column, bold, date) triple is looked up once, and columns with the same
    // number format and weight share one lxw_format.
    auto formatFor = [&](int c, bool bold, bool date) -> lxw_format* {
        // For example, column 3, bold and date gives (3 << 2) | 2 | 1 = 15.
        const quint32 key = (quint32(c) << 2) | (bold ? 2 : 0) | (date ? 1 : 0);
        if (const auto known = formatOfColumn.constFind(key); known != formatOfColumn.constEnd())
            return *known;
        QString numberFormat = columnFormats_.value(c);
        // A date in a column with no format shows as yyyy-mm-dd hh:mm:ss, the 19 characters
        // assumed for widths below.
        if (date && numberFormat.isEmpty())
            numberFormat = QStringLiteral("yyyy-mm-dd hh:mm:ss");
        lxw_format* f = nullptr;
        if (!numberFormat.isEmpty() || bold) {
            // The added character only tells a bold format from a plain one with the same number
            // format.
            const QString name = numberFormat + (bold ? QStringLiteral("\x01") : QString());
            f = formats.value(name);
            if (!f) {
                f = workbook_add_format(workbook);
                if (!numberFormat.isEmpty())
                    format_set_num_format(f, numberFormat.toUtf8().constData());
                if (bold)
                    format_set_bold(f);
                formats.insert(name, f);
            }
        }
        formatOfColumn.insert(key, f);
        return f;
    };

    // By (row, column); of several writes to a cell the last one stays.
    std::vector<quint32> order(cells_.size());
    for (quint32 i = 0; i < order.size(); ++i)
        order[i] = i;
    // Stable, so writes to one cell stay in call order and the last entry of each run is the
    // latest write.
    std::stable_sort(order.begin(), order.end(),
                     [this](quint32 a, quint32 b) { return cells_[a].place() < cells_[b].place(); });
    size_t kept = 0;
    // Keeps an entry only when the next one is at another place: setText and then setNumber on one
    // cell keeps only the number.
    for (size_t i = 0; i < order.size(); ++i)
        if (i + 1 == order.size() || cells_[order[i + 1]].place() != cells_[order[i]].place())
            order[kept++] = order[i];
    order.resize(kept);

    lxw_error status = LXW_NO_ERROR;
    // One merge outside the sheet fails the whole save: status is set, the row loop never runs,
    // and the workbook is only closed.
    for (const Range& m : merged_)
        if (m.firstRow < 1 || m.firstColumn < 1 || m.lastRow > kMaxRows || m.lastColumn > kMaxColumns)
            status = LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE;
    std::vector<Range> merges = merged_;
    std::stable_sort(merges.begin(), merges.end(),
                     [](const Range& a, const Range& b) { return a.firstRow < b.firstRow; });
    std::vector<Range> bolds = bold_;
    std::stable_sort(bolds.begin(), bolds.end(),
                     [](const Range& a, const Range& b) { return a.firstRow < b.firstRow; });

    // fitted[c] is 1 for each column from 1 to maxColumn_ that some autofit range names.
    std::vector<char> fitted(size_t(maxColumn_) + 1, 0);
    for (const auto& [first, last] : autofit_)
        for (int c = std::max(first, 1); c <= std::min(last, maxColumn_); ++c)
            fitted[size_t(c)] = 1;
    std::vector<int> widths(size_t(maxColumn_) + 1, 0);

    struct OpenMerge {
        Range range;
        lxw_format* format;
    };
    std::vector<OpenMerge> open; // the merged ranges over the row
    std::vector<const Range*> boldHere;
    size_t nextMerge = 0;
    size_t nextBold = 0;
    size_t at = 0;
    int row = 0;
    while (status == LXW_NO_ERROR) {
        // The next row is the earliest of three: the next cell's row, the next merge's first row,
        // and, while a formatted merge is still open below, the row just after this one. Rows
        // therefore come strictly increasing, as constant-memory mode needs.
        int next = std::numeric_limits<int>::max();
        if (at < order.size())
            next = int(cells_[order[at]].row);
        if (nextMerge < merges.size())
            next = std::min(next, merges[nextMerge].firstRow);
        for (const OpenMerge& m : open)
            if (m.format && m.range.lastRow > row)
                next = std::min(next, row + 1); // its formatted blanks
        // Nothing is left in any of the three sources, so the sheet is done.
        if (next == std::numeric_limits<int>::max())
            break;
        row = next;
        const auto r = static_cast<lxw_row_t>(row - 1);
        // Merges and bold ranges that ended above this row drop out; bold ranges starting at or
        // above this row join.
        std::erase_if(open, [row](const OpenMerge& m) { return m.range.lastRow < row; });
        std::erase_if(boldHere, [row](const Range* b) { return b->lastRow < row; });
        for (; nextBold < bolds.size() && bolds[nextBold].firstRow <= row; ++nextBold)
            if (bolds[nextBold].lastRow >= row)
                boldHere.push_back(&bolds[nextBold]);
        auto isBold = [&](int c) {
            return std::any_of(boldHere.begin(), boldHere.end(), [&](const Range* b) { return b->contains(row, c); });
        };
        // order[at, end) are the cells of this row.
        size_t end = at;
        while (end < order.size() && int(cells_[order[end]].row) == row)
            ++end;

        for (; nextMerge < merges.size() && merges[nextMerge].firstRow == row && status == LXW_NO_ERROR; ++nextMerge) {
            const Range& m = merges[nextMerge];
            // Declared with no value and no format: it writes nothing then.
            status = worksheet_merge_range(sheet, r, static_cast<lxw_col_t>(m.firstColumn - 1),
                                           static_cast<lxw_row_t>(m.lastRow - 1),
                                           static_cast<lxw_col_t>(m.lastColumn - 1), "", nullptr);
            // Looks among this row's cells for one in the merge's first column; a date there gives
            // the merge a date format.
            const auto first = std::lower_bound(order.begin() + qsizetype(at), order.begin() + qsizetype(end),
                                                m.firstColumn,
                                                [this](quint32 i, int c) { return int(cells_[i].column) < c; });
            const bool date = first != order.begin() + qsizetype(end) && int(cells_[*first].column) == m.firstColumn
                && cells_[*first].kind == Cell::Kind::Date;
            open.push_back({m, formatFor(m.firstColumn, isBold(m.firstColumn), date)});
        }
        // A merged range's cells take the format of its first one; the first
        // cell's own value, written below, replaces its blank.
        for (const OpenMerge& m : open) {
            if (!m.format)
                continue;
            // Every cell of the merge gets a formatted blank in each row the merge covers.
            for (int c = m.range.firstColumn; c <= m.range.lastColumn && status == LXW_NO_ERROR; ++c)
                status = worksheet_write_blank(sheet, r, static_cast<lxw_col_t>(c - 1), m.format);
        }
        for (; at < end && status == LXW_NO_ERROR; ++at) {
            const Cell& c = cells_[order[at]];
            const int column = c.column;
            bool inMerge = false;
            bool mergedTail = false;
            for (const OpenMerge& m : open) {
                if (m.range.contains(row, column)) {
                    inMerge = true;
                    mergedTail = mergedTail || row != m.range.firstRow || column != m.range.firstColumn;
                }
            }
            // A value inside a merge, other than in its top-left cell, is not written.
            if (mergedTail)
                continue;
            const auto col = static_cast<lxw_col_t>(column - 1);
            const bool date = c.kind == Cell::Kind::Date;
            lxw_format* format = formatFor(column, isBold(column), date);
            switch (c.kind) {
            case Cell::Kind::Text:
                status = worksheet_write_string(sheet, r, col, texts_.at(c.text).data(), format);
                break;
            case Cell::Kind::Number:
            case Cell::Kind::Date: status = worksheet_write_number(sheet, r, col, c.number, format); break;
            }
            // Merged cells and columns outside every autofit range take no part in the widths.
            if (inMerge || !fitted[size_t(column)])
                continue;
            int shown = 0;
            switch (c.kind) {
            case Cell::Kind::Text: shown = utf16Length(texts_.at(c.text)); break;
            case Cell::Kind::Number: shown = numberWidth(c.number, columnFormats_.value(column)); break;
            // A date counts 19 characters with the default format and 10 with a column's own
            // format.
            case Cell::Kind::Date: shown = columnFormats_.value(column).isEmpty() ? 19 : 10; break;
            }
            widths[size_t(column)] = std::max(widths[size_t(column)], shown);
        }
        at = end;
    }
    for (const auto& [first, last] : autofit_) {
        for (int c = first; c <= last && status == LXW_NO_ERROR; ++c) {
            const int chars = c >= 1 && c <= maxColumn_ ? widths[size_t(c)] : 0;
            if (chars == 0)
                continue;
            // The width is the widest content plus 1.5, capped at 255: 20 characters give 21.5.
            status = worksheet_set_column(sheet, static_cast<lxw_col_t>(c - 1), static_cast<lxw_col_t>(c - 1),
                                          std::min(255.0, chars + 1.5), nullptr);
        }
    }
    // Closed even after a failure, to free the writer; the first error is the one reported.
    const lxw_error closed = workbook_close(workbook);
    if (status == LXW_NO_ERROR)
        status = closed;
    // On failure the QSaveFile is never committed, so the target is left as it was.
    if (status != LXW_NO_ERROR) {
        if (error)
            *error = QStringLiteral("No se puede escribir el archivo %1: %2")
                         .arg(path, QString::fromUtf8(lxw_strerror(status)));
        return false;
    }
    QFile in(scratch.fileName());
    bool copied = in.open(QIODevice::ReadOnly);
    while (copied && !in.atEnd()) {
        // Copied in 1 MiB chunks; an empty read before the end, or a short write, stops the copy.
        const QByteArray chunk = in.read(1 << 20);
        copied = !chunk.isEmpty() && out.write(chunk) == chunk.size();
    }
    // commit() replaces the target only now, once the whole copy is written.
    if (!copied || !out.commit()) {
        if (error)
            *error = QStringLiteral("No se puede escribir el archivo %1: %2")
                         .arg(path, in.error() != QFileDevice::NoError ? in.errorString() : out.errorString());
        return false;
    }
    return true;
}

} // namespace platform::spreadsheet
