#pragma once

#include "platform/reportkit/Report.h"

#include <initializer_list>
#include <vector>

// A column of a stock layout: its field, bound to the column of the same name,
// and its heading (none when null).
struct ColumnaReporte {
    const char* campo;
    const char* titulo;
    int izquierda, ancho;
    const char* formato; // null: as is; "#..." numbers, right-aligned
};

// The headings (bold, 8 points, named "l" + field) at `arriba` in `titulos`
// and the fields (8 points) in `detalle`, in the order given; a column
// without a heading gets a null label.
struct ColumnasAgregadas {
    std::vector<platform::reportkit::Label*> titulos;
    std::vector<platform::reportkit::Field*> campos;
};
ColumnasAgregadas AgregarColumnas(platform::reportkit::Section& titulos, int arriba,
                                  platform::reportkit::Section& detalle, std::initializer_list<ColumnaReporte> columnas);
