/*
 * Saves a grid as an ".xls" sheet: the file name is asked first, then Llenar may fill the grid,
 * then the header row and every data row of the chosen columns are written under an
 * AvanceExportacion whose Cancelada is read after each row.
 */
#include "ExportacionRejilla.h"

#include "ExportacionCeldas.h"
#include "shell/Funciones.h"

#include "platform/spreadsheet/XlsWriter.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"

using platform::ui::Grid;

bool GuardarRejillaExcel(Grid& rejilla, const ExportacionRejilla& exportacion)
{
    const std::optional<QString> elegido = platform::ui::dialogs().saveFile(
        QStringLiteral("Guardar como"), exportacion.NombrePropuesto, QStringLiteral("Excel Workbook (*.xls)"));
    if (!elegido) {
        // The user's own choice, told as such and not as an error.
        MsgInfo(QStringLiteral("Se canceló la exportación: no se guardó ningún archivo."));
        return false;
    }
    // A false from Llenar ends the export here with no message of its own, and the chosen file is
    // never written.
    if (exportacion.Llenar && !exportacion.Llenar(rejilla))
        return false;
    platform::spreadsheet::XlsSheet hoja;
    QList<int> columnas;
    // Grid column 0 is never exported; sheet column i takes grid column columnas[i], so Formatos
    // is keyed by grid column while the sheet columns close up.
    for (int c = 1; c < rejilla.cols(); ++c)
        if (!rejilla.isColumnHidden(c - 1))
            columnas.append(c);
    for (int i = 0; i < columnas.size(); ++i)
        hoja.setText(0, i, rejilla.textMatrix(0, columnas[i]), true);
    QString error;
    bool guardado = false;
    {
        // The form comes back before any message speaks for it.
        AvanceExportacion avance(exportacion.Formulario, exportacion.pbExp, exportacion.lblExport,
                                 rejilla.rows() - 1);
        for (int r = 1; r < rejilla.rows(); ++r) {
            for (int i = 0; i < columnas.size(); ++i) {
                const QString texto = rejilla.textMatrix(r, columnas[i]);
                const auto formato = exportacion.Formatos.constFind(columnas[i]);
                // A blank cell of a formatted column is written as text, so ValorNumerico is never
                // given a blank.
                if (formato != exportacion.Formatos.constEnd() && !texto.trimmed().isEmpty())
                    hoja.setNumber(r, i, ValorNumerico(texto), *formato);
                else
                    hoja.setText(r, i, texto);
            }
            // Grid row r is the r-th data row: with rows() of 5 the total is 4 and r runs from 1
            // to 4.
            avance.Avanzar(r);
            if (avance.Cancelada())
                return false; // stopped by the user: no file, no message
        }
        guardado = hoja.save(*elegido + QStringLiteral(".xls"), &error);
    }
    if (!guardado) {
        MsgError(error);
        return false;
    }
    return true;
}
