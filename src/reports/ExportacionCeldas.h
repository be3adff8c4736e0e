#pragma once

#include "platform/db/Recordset.h"
#include "platform/spreadsheet/Workbook.h"

#include <QString>

#include <functional>
#include <memory>

class QHBoxLayout;
class QLabel;
class QProgressBar;

namespace platform::ui {
class Form;
}

// The books' export to an ".xlsx" workbook written cell by cell. The caller
// says what the workbook holds; ExportarCeldas does the rest: the save
// dialog, the statement on the shared connection, the progress on the form,
// the sheet's row limit, saving and the messages.
struct ExportacionCeldas {
    // The form that exports: disabled while rows are written, its bar `pbExp`
    // and label `lblExport` showing the progress.
    platform::ui::Form* Formulario = nullptr;
    QProgressBar* pbExp = nullptr;
    QLabel* lblExport = nullptr;

    // Proposed in the save dialog ("Diario "); ".xlsx" is appended to the
    // name the user gives.
    QString NombrePropuesto;
    QString Sentencia;

    // The sheet row of the first record; each further record takes the next.
    int PrimeraFila = 2;
    // An empty answer: "No hay registros para exportar" and no file when set,
    // else a workbook with what Preparar wrote.
    bool RechazarVacio = true;

    // Before the first record: heading rows, column formats, bold and merged
    // ranges, column widths (CellWorkbook applies them to every cell on save).
    std::function<void(platform::spreadsheet::CellWorkbook& libro)> Preparar;
    // One record, the recordset standing on it, into sheet row `fila` (the
    // first record is the one at PrimeraFila).
    std::function<void(platform::spreadsheet::CellWorkbook& libro, int fila, const platform::db::Recordset& rs)>
        EscribirFila;
};

// A text field of the record into cell (fila, columna) as a text, even one
// that reads like a date or a number; Null leaves the cell empty.
void EscribirTexto(platform::spreadsheet::CellWorkbook& libro, int fila, int columna, const platform::db::Recordset& rs,
                   const QString& campo);

// What an export came to.
enum class ResultadoExportacion { Cancelada, Vacia, Rechazada, Fallida, Generada };

// Runs the export:
// 1. the save dialog ("Excel 2007 Workbook (*.xlsx)", the proposed name);
//    Cancel ends it with no message, no file and no statement sent;
// 2. the statement on the shared connection (AbrirConexion, client cursor,
//    no time-out); an empty answer as RechazarVacio says;
// 3. an answer that would run past the sheet's last row is refused with a
//    message before anything is written;
// 4. the progress bar's maximum becomes the record count (1 for none, the
//    bar staying empty); after each record
//    the bar and the label ("##,##0" of the count done + " de " + "##,##0" of
//    the total) move, the form staying disabled and the window repainting;
//    a long export shows a dialog whose "Cancelar" stops it with no file and
//    no message (Cancelada);
// 5. the workbook is saved and "Archivo Generado" shown (title "Info").
// A failure of the database, of a record or of the file is shown with
// MsgError; nothing is left written and the form is enabled again.
ResultadoExportacion ExportarCeldas(const ExportacionCeldas& exportacion);

// The progress of writing `total` records on a form: the form disabled while
// it lasts (enabled again, with its focus, when it ends), the bar `pbExp`
// and the counter `lblExport` moving after each record, and the window
// repainted now and then so it keeps up. Any of the three may be null. A long
// run shows a dialog whose "Cancelar" the writer reads with Cancelada().
class AvanceExportacion {
public:
    AvanceExportacion(platform::ui::Form* formulario, QProgressBar* pbExp, QLabel* lblExport, qint64 total);
    ~AvanceExportacion();
    AvanceExportacion(const AvanceExportacion&) = delete;
    AvanceExportacion& operator=(const AvanceExportacion&) = delete;

    // `hechos` records of the total are written.
    void Avanzar(qint64 hechos);
    // The user asked to stop: the writer writes no file.
    bool Cancelada() const;

private:
    struct Estado;
    std::unique_ptr<Estado> estado_;
};

// The progress label's text: "1,234 de 5,000".
QString TextoAvance(qint64 hechos, qint64 total);

// The progress row of a form that exports: the label "Avance Export.", the
// bar `pbExp` and the counter `lblExport` ("x de xxxxx" until an export runs).
QHBoxLayout* FilaAvance(QWidget* form, QProgressBar*& pbExp, QLabel*& lblExport);
