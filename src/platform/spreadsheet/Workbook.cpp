#include "Workbook.h"

#include "platform/ui/Dialogs.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryFile>

#include <xlsxwriter.h>

namespace platform::spreadsheet {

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
                                                cells[c].toUtf8().constData(), nullptr);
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
    return true;
}

bool openInNewWorkbook(const QString& text, QString* path, QString* error)
{
    QTemporaryFile temp(QDir::temp().filePath(QStringLiteral("orvanta-XXXXXX.xlsx")));
    temp.setAutoRemove(false); // the spreadsheet program reads it after we return
    if (!temp.open()) {
        if (error)
            *error = QStringLiteral("No se puede crear un archivo temporal: %1").arg(temp.errorString());
        return false;
    }
    const QString file = temp.fileName();
    temp.close();
    if (path)
        *path = file;
    if (!writePastedText(file, text, error))
        return false;
    QString reason;
    if (!ui::dialogs().openWithDesktop(file, &reason)) {
        if (error)
            *error = QStringLiteral("%1\nEl libro quedó guardado en %2").arg(reason, file);
        return false;
    }
    return true;
}

} // namespace platform::spreadsheet
