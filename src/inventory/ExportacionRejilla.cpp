/*
 * Moves tabular data into and out of a grid. EnlazarRejilla fills a grid from a recordset, and
 * GuardarRejillaExcel writes the grid's visible columns to an .xls file. Before writing, the
 * caller may let Llenar fill the grid and may list in Formatos the grid columns to write as
 * numbers.
 */
#include "ExportacionRejilla.h"

#include "shell/Funciones.h"

#include "platform/db/Recordset.h"
#include "platform/spreadsheet/XlsWriter.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"

using platform::ui::Grid;

void EnlazarRejilla(Grid& rejilla, platform::db::Recordset& rs)
{
    const QStringList& campos = rs.columns();
    // Grid column 0 is left free, so recordset column c lands in grid column c + 1 and row 0 holds
    // the names.
    rejilla.setCols(int(campos.size()) + 1);
    for (int c = 0; c < campos.size(); ++c)
        rejilla.setTextMatrix(0, c + 1, campos[c]);
    QList<QStringList> datos;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        QStringList textos;
        for (int c = 0; c < rs.fieldCount(); ++c)
            textos.append(rs.field(c).isNull() ? QString() : rs.field(c).toString());
        datos.append(textos);
    }
    rejilla.setDataRows(datos);
}

bool GuardarRejillaExcel(Grid& rejilla, const ExportacionRejilla& exportacion)
{
    const std::optional<QString> elegido = platform::ui::dialogs().saveFile(
        QStringLiteral("Guardar como"), exportacion.NombrePropuesto, QStringLiteral("Excel Workbook (*.xls)"));
    if (!elegido) {
        MsgError(QStringLiteral("Se canceló la exportación: no se guardó ningún archivo."));
        return false;
    }
    // Llenar runs only once a file is chosen. If it fails, the export stops without a message from
    // here.
    if (exportacion.Llenar && !exportacion.Llenar(rejilla))
        return false;
    platform::spreadsheet::XlsSheet hoja;
    int columna = 0;
    // Grid column 0 is never written, and columna counts only the columns written, so skipped
    // hidden columns leave no gap in the sheet.
    for (int c = 1; c < rejilla.cols(); ++c) {
        if (rejilla.isColumnHidden(c - 1))
            continue;
        hoja.setText(0, columna, rejilla.textMatrix(0, c), true);
        const auto formato = exportacion.Formatos.constFind(c);
        for (int r = 1; r < rejilla.rows(); ++r) {
            const QString texto = rejilla.textMatrix(r, c);
            // Blank cells of a numeric column are written as text rather than passed to
            // ValorNumerico.
            if (formato != exportacion.Formatos.constEnd() && !texto.trimmed().isEmpty())
                hoja.setNumber(r, columna, ValorNumerico(texto), *formato);
            else
                hoja.setText(r, columna, texto);
        }
        ++columna;
    }
    QString error;
    if (!hoja.save(*elegido + QStringLiteral(".xls"), &error)) {
        MsgError(error);
        return false;
    }
    return true;
}
