#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>
#include <QVariant>

class QTreeWidget;
class QWidget;

namespace platform::db {
class Recordset;
}
namespace platform::ui {
class Grid;
class MultiCombo;
}

// Pieces the ledger's catalogue forms share.

// A date and time as the catalogues show it, "dd-MMM-yyyy HH:MM:SS AMPM"
// ("05-Mar-2025 02:07:09 PM"); Null gives an empty text, a value that is no
// date is shown as it came.
QString FechaHoraCatalogo(const QVariant& Valor);

// The picture of a catalogue button: 'A' add, 'M' modify, 'E' delete.
QIcon IconoCatalogo(char Tipo);

// A grid with its header row and the narrow blank column 0.
platform::ui::Grid* NuevoGridCatalogo(QWidget* parent, const QStringList& Encabezados);

// A list in report view: the code as the item's text, the name as its first sub-item.
QTreeWidget* NuevaListaCatalogo(QWidget* parent, const QStringList& Encabezados);

