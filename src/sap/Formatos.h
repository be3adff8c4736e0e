#pragma once

#include <QString>

namespace platform::ui {
class Grid;
}

// How the SAP adjustment grids show their fields, every field read as text.

// A number with grouped thousands and at most `decimales` decimals, trailing
// zeros dropped ("#,###.##": 1234.5 -> "1,234.5", 1234 -> "1,234"). A text
// that is no number is shown as it came; an empty one stays empty.
QString NumeroSinCeros(const QString& Valor, int decimales);

// The cells of a data column show their numbers against the right edge.
void AlinearNumeros(platform::ui::Grid& Rejilla, int Columna);

// An ISO date ("yyyy-MM-dd", with or without a time) as "dd/MM/yyyy"; a text
// that is no such date is shown as it came.
QString FechaRejilla(const QString& Valor);
