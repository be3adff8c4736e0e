#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

namespace testing_support {

// The standard output of one of the readers beside this file (Debian's
// interpreter, which has openpyxl; another python3 may come first in PATH);
// empty when it fails.
inline QByteArray runXlsxReader(const char* script, const QString& path)
{
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(ORVANTA_TEST_SUPPORT_DIR "/") + QLatin1String(script), path});
    if (!reader.waitForFinished(120000) || reader.exitCode() != 0)
        return {};
    return reader.readAllStandardOutput();
}

// The first sheet of an .xlsx file as read by an independent reader: rows of
// [type, value] cells, type "n" for numbers and "s" for texts. Empty on failure.
inline QJsonArray readXlsx(const QString& path)
{
    return QJsonDocument::fromJson(runXlsxReader("read_xlsx.py", path)).array();
}

// The first sheet with what a reader sees of each cell, from
// read_xlsx_cells.py: {"rows": rows of cells [type, value, number format,
// bold] ("n", "s", or "d" with an ISO value; null for an empty cell),
// "widths": column widths, "merged": merged ranges}. Empty on failure.
inline QJsonObject readXlsxCells(const QString& path)
{
    return QJsonDocument::fromJson(runXlsxReader("read_xlsx_cells.py", path)).object();
}
// One cell of readXlsxCells' rows, numbered from 1 as the sheet shows them;
// empty when there is no such cell.
inline QJsonArray cellOf(const QJsonObject& book, int row, int column)
{
    const QJsonArray rows = book[QStringLiteral("rows")].toArray();
    if (row < 1 || row > rows.size())
        return {};
    const QJsonArray cells = rows[row - 1].toArray();
    if (column < 1 || column > cells.size())
        return {};
    return cells[column - 1].toArray();
}

} // namespace testing_support
