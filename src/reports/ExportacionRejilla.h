#pragma once

#include <QMap>
#include <QString>

#include <functional>

class QLabel;
class QProgressBar;

namespace platform::ui {
class Form;
class Grid;
}

// The grid file export: a form saves a grid as an ".xls" workbook. The file
// is asked for first, so a cancel leaves the grid and the disk untouched;
// then `Llenar` fills the grid (false: it failed and said why), and the
// header row and the data rows of the shown columns are written, the columns
// of `Formatos` as numbers with their number format. While the rows are
// written the form shows the progress as the books' export does.
struct ExportacionRejilla {
    QString NombrePropuesto;
    std::function<bool(platform::ui::Grid&)> Llenar;
    QMap<int, QString> Formatos;
    platform::ui::Form* Formulario = nullptr;
    QProgressBar* pbExp = nullptr;
    QLabel* lblExport = nullptr;
};

// Runs it on `rejilla`; true when the file was written. A cancelled dialog
// and a failure are shown with MsgError.
bool GuardarRejillaExcel(platform::ui::Grid& rejilla, const ExportacionRejilla& exportacion);
