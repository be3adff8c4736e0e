#include "Workbook.h"

#include <cmath>

#include "platform/locale/Locale.h"
#include "platform/ui/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <algorithm>

namespace platform::spreadsheet {

namespace {

// A cell holds at most 32,767 characters; libxlsxwriter refuses the whole
// workbook for a longer one. A surrogate pair is never split.
QByteArray cellText(const QString& text)
{
    constexpr qsizetype kMax = 32767;
    if (text.size() <= kMax)
        return text.toUtf8();
    const qsizetype cut = text[kMax - 1].isHighSurrogate() ? kMax - 1 : kMax;
    return QStringView(text).left(cut).toUtf8();
}

} // namespace

std::optional<double> pastedNumber(const QString& text)
{
    static const QRegularExpression number(
        QStringLiteral(R"(^-?(0|[1-9]\d*|[1-9]\d{0,2}(,\d{3})+)(\.\d+)?$|^-?\.\d+$)"));
    const QString t = text.trimmed();
    if (!number.match(t).hasMatch())
        return std::nullopt;
    QString plain = t;
    plain.remove(QLatin1Char(','));
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

bool writePastedText(const QString& path, const QString& text, QString* error)
{
    const QByteArray file = QDir::toNativeSeparators(path).toUtf8();
    lxw_workbook* workbook = workbook_new(file.constData());
    if (!workbook) {
        if (error)
            *error = QStringLiteral("No se puede crear el archivo %1").arg(path);
        return false;
    }
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);

    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList rows = normalized.split(QLatin1Char('\n'));
    if (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast(); // the line end after the last row
    lxw_error status = LXW_NO_ERROR;
    for (int r = 0; r < rows.size() && status == LXW_NO_ERROR; ++r) {
        const QStringList cells = rows[r].split(QLatin1Char('\t'));
        for (int c = 0; c < cells.size() && status == LXW_NO_ERROR; ++c) {
            if (cells[c].isEmpty())
                continue;
            if (const auto n = pastedNumber(cells[c]))
                status = worksheet_write_number(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c), *n,
                                                nullptr);
            else
                status = worksheet_write_string(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c),
                                                cellText(cells[c]).constData(), nullptr);
        }
    }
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
    QTemporaryFile temp(QDir::temp().filePath(QStringLiteral("orvanta-XXXXXX.xlsx")));
    if (!temp.open()) {
        if (error)
            *error = QStringLiteral("No se puede crear un archivo temporal: %1").arg(temp.errorString());
        return false;
    }
    const QString file = temp.fileName();
    temp.close();
    if (!writePastedText(file, text, error))
        return false; // removed with `temp`
    temp.setAutoRemove(false); // the spreadsheet program reads it after we return
    if (path)
        *path = file;
    QString reason;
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

std::optional<QDateTime> isoDate(const QString& text)
{
    static const QRegularExpression iso(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}( \d{2}:\d{2}(:\d{2}(\.\d{1,3})?)?)?$)"));
    if (!iso.match(text).hasMatch())
        return std::nullopt;
    // "zzz" takes exactly three digits: ".5" is ".500".
    QString padded = text;
    if (const qsizetype point = text.indexOf(QLatin1Char('.')); point >= 0)
        padded += QString(3 - (text.size() - point - 1), QLatin1Char('0'));
    for (const char* f : {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
        const QDateTime dt = QDateTime::fromString(padded, QString::fromLatin1(f));
        if (dt.isValid())
            return dt;
    }
    return std::nullopt;
}

// Characters a value takes as shown, for the column widths.
int shownWidth(const QString& text, double number, bool isNumber, bool isDate, const QString& format)
{
    if (isDate)
        return format.isEmpty() ? 19 : 10;
    if (!isNumber)
        return static_cast<int>(text.size());
    const qsizetype point = format.indexOf(QLatin1Char('.'));
    int decimals = 0;
    if (point >= 0)
        while (point + 1 + decimals < format.size() && format[point + 1 + decimals] == QLatin1Char('0'))
            ++decimals;
    QString shown = format.isEmpty() ? numberToText(number)
                                     : processLocale().toString(number, 'f', decimals);
    if (!format.contains(QLatin1Char(',')))
        shown.remove(processLocale().groupSeparator());
    return static_cast<int>(shown.size()) + (format.contains(QLatin1Char('_')) ? 1 : 0);
}

lxw_datetime toLxw(const QDateTime& dt)
{
    lxw_datetime d{};
    d.year = dt.date().year();
    d.month = dt.date().month();
    d.day = dt.date().day();
    d.hour = dt.time().hour();
    d.min = dt.time().minute();
    d.sec = dt.time().second() + dt.time().msec() / 1000.0;
    return d;
}

} // namespace

void CellWorkbook::put(Cell cell)
{
    maxRow_ = std::max(maxRow_, cell.row);
    maxColumn_ = std::max(maxColumn_, cell.column);
    if (cell.row < 1 || cell.column < 1 || cell.row > kMaxRows || cell.column > kMaxColumns)
        return; // refused by save()
    const qint64 key = (static_cast<qint64>(cell.row) << 20) | cell.column;
    if (const auto at = cellAt_.constFind(key); at != cellAt_.constEnd()) {
        cells_[*at] = std::move(cell);
        return;
    }
    cellAt_.insert(key, cells_.size());
    cells_.push_back(std::move(cell));
}

void CellWorkbook::setText(int row, int column, const QString& text)
{
    put({row, column, Cell::Kind::Text, 0, text, {}});
}

void CellWorkbook::setNumber(int row, int column, double value)
{
    // A cell holds no NaN or infinity; as in the .xls writer, such a value is 0.
    put({row, column, Cell::Kind::Number, std::isfinite(value) ? value : 0.0, {}, {}});
}

void CellWorkbook::setDateTime(int row, int column, const QDateTime& value)
{
    if (!value.isValid())
        return;
    put({row, column, Cell::Kind::Date, 0, {}, value});
}

void CellWorkbook::setValue(int row, int column, const QVariant& value)
{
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
        setDateTime(row, column, QDateTime(value.toDate(), QTime(0, 0)));
        return;
    case QMetaType::QDateTime:
        setDateTime(row, column, value.toDateTime());
        return;
    default:
        break;
    }
    const QString text = value.toString();
    if (const auto date = isoDate(text))
        setDateTime(row, column, *date);
    else
        setText(row, column, text);
}

void CellWorkbook::setColumnFormat(int firstColumn, int lastColumn, const QString& numberFormat)
{
    for (int c = firstColumn; c <= lastColumn; ++c)
        columnFormats_.insert(c, numberFormat);
}

void CellWorkbook::setBold(int firstRow, int firstColumn, int lastRow, int lastColumn)
{
    bold_.push_back({firstRow, firstColumn, lastRow, lastColumn});
}

void CellWorkbook::merge(int firstRow, int firstColumn, int lastRow, int lastColumn)
{
    merged_.push_back({firstRow, firstColumn, lastRow, lastColumn});
}

void CellWorkbook::autofit(int firstColumn, int lastColumn)
{
    autofit_.emplace_back(firstColumn, lastColumn);
}

bool CellWorkbook::save(const QString& path, QString* error) const
{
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
    QTemporaryFile scratch(path + QStringLiteral(".XXXXXX"));
    if (!out.open(QIODevice::WriteOnly) || !scratch.open()) {
        if (error)
            *error = QStringLiteral("No se puede crear el archivo %1: %2")
                         .arg(path, out.isOpen() ? scratch.errorString() : out.errorString());
        return false;
    }
    scratch.close();
    const QByteArray file = QDir::toNativeSeparators(scratch.fileName()).toUtf8();
    lxw_workbook* workbook = workbook_new(file.constData());
    if (!workbook) {
        if (error)
            *error = QStringLiteral("No se puede crear el archivo %1").arg(path);
        return false;
    }
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);

    auto isBold = [this](int r, int c) {
        return std::any_of(bold_.begin(), bold_.end(), [&](const Range& b) { return b.contains(r, c); });
    };
    QHash<QString, lxw_format*> formats;
    auto formatFor = [&](int r, int c, bool date) -> lxw_format* {
        QString numberFormat = columnFormats_.value(c);
        if (date && numberFormat.isEmpty())
            numberFormat = QStringLiteral("yyyy-mm-dd hh:mm:ss");
        const bool bold = isBold(r, c);
        if (numberFormat.isEmpty() && !bold)
            return nullptr;
        const QString key = numberFormat + (bold ? QStringLiteral("\x01") : QString());
        if (lxw_format* f = formats.value(key))
            return f;
        lxw_format* f = workbook_add_format(workbook);
        if (!numberFormat.isEmpty())
            format_set_num_format(f, numberFormat.toUtf8().constData());
        if (bold)
            format_set_bold(f);
        formats.insert(key, f);
        return f;
    };

    std::vector<const Cell*> sorted;
    sorted.reserve(cells_.size());
    for (const Cell& c : cells_)
        sorted.push_back(&c);
    std::sort(sorted.begin(), sorted.end(), [](const Cell* a, const Cell* b) {
        return a->row != b->row ? a->row < b->row : a->column < b->column;
    });
    QHash<int, int> widths;
    lxw_error status = LXW_NO_ERROR;
    for (const Cell* c : sorted) {
        if (status != LXW_NO_ERROR)
            break;
        const auto r = static_cast<lxw_row_t>(c->row - 1);
        const auto col = static_cast<lxw_col_t>(c->column - 1);
        const bool isMergedTail = std::any_of(merged_.begin(), merged_.end(), [&](const Range& m) {
            return m.contains(c->row, c->column) && !(c->row == m.firstRow && c->column == m.firstColumn);
        });
        if (isMergedTail)
            continue;
        lxw_format* format = formatFor(c->row, c->column, c->kind == Cell::Kind::Date);
        switch (c->kind) {
        case Cell::Kind::Text:
            status = worksheet_write_string(sheet, r, col, cellText(c->text).constData(), format);
            break;
        case Cell::Kind::Number: status = worksheet_write_number(sheet, r, col, c->number, format); break;
        case Cell::Kind::Date: {
            lxw_datetime d = toLxw(c->date);
            status = worksheet_write_datetime(sheet, r, col, &d, format);
            break;
        }
        }
        const bool inMerge = std::any_of(merged_.begin(), merged_.end(),
                                         [&](const Range& m) { return m.contains(c->row, c->column); });
        if (!inMerge) {
            const int w = shownWidth(c->text, c->number, c->kind == Cell::Kind::Number, c->kind == Cell::Kind::Date,
                                     columnFormats_.value(c->column));
            widths[c->column] = std::max(widths.value(c->column), w);
        }
    }
    for (const Range& m : merged_) {
        if (status != LXW_NO_ERROR)
            break;
        const auto first = cellAt_.constFind((static_cast<qint64>(m.firstRow) << 20) | m.firstColumn);
        const Cell* c = first == cellAt_.constEnd() ? nullptr : &cells_[*first];
        lxw_format* format = formatFor(m.firstRow, m.firstColumn, false);
        status = worksheet_merge_range(sheet, static_cast<lxw_row_t>(m.firstRow - 1),
                                       static_cast<lxw_col_t>(m.firstColumn - 1), static_cast<lxw_row_t>(m.lastRow - 1),
                                       static_cast<lxw_col_t>(m.lastColumn - 1),
                                       c && c->kind == Cell::Kind::Text ? cellText(c->text).constData() : "", format);
        if (status == LXW_NO_ERROR && c && c->kind == Cell::Kind::Number)
            status = worksheet_write_number(sheet, static_cast<lxw_row_t>(m.firstRow - 1),
                                            static_cast<lxw_col_t>(m.firstColumn - 1), c->number, format);
    }
    for (const auto& [first, last] : autofit_) {
        for (int c = first; c <= last && status == LXW_NO_ERROR; ++c) {
            const int chars = widths.value(c);
            if (chars == 0)
                continue;
            status = worksheet_set_column(sheet, static_cast<lxw_col_t>(c - 1), static_cast<lxw_col_t>(c - 1),
                                          std::min(255.0, chars + 1.5), nullptr);
        }
    }
    const lxw_error closed = workbook_close(workbook);
    if (status == LXW_NO_ERROR)
        status = closed;
    if (status != LXW_NO_ERROR) {
        if (error)
            *error = QStringLiteral("No se puede escribir el archivo %1: %2")
                         .arg(path, QString::fromUtf8(lxw_strerror(status)));
        return false;
    }
    QFile in(scratch.fileName());
    bool copied = in.open(QIODevice::ReadOnly);
    while (copied && !in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        copied = !chunk.isEmpty() && out.write(chunk) == chunk.size();
    }
    if (!copied || !out.commit()) {
        if (error)
            *error = QStringLiteral("No se puede escribir el archivo %1: %2")
                         .arg(path, in.error() != QFileDevice::NoError ? in.errorString() : out.errorString());
        return false;
    }
    return true;
}

} // namespace platform::spreadsheet
