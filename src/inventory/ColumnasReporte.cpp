#include "ColumnasReporte.h"

using namespace platform::reportkit;

ColumnasAgregadas AgregarColumnas(Section& titulos, int arriba, Section& detalle,
                                  std::initializer_list<ColumnaReporte> columnas)
{
    ColumnasAgregadas out;
    for (const ColumnaReporte& c : columnas) {
        Label* l = nullptr;
        if (c.titulo) {
            l = titulos.addLabel(QStringLiteral("l") + QLatin1String(c.campo), QString::fromUtf8(c.titulo),
                                 {c.izquierda, arriba, c.ancho, 240});
            l->Font.Bold = true;
            l->Font.Size = 8;
        }
        Field* f = detalle.addField(QLatin1String(c.campo), QLatin1String(c.campo), {c.izquierda, 0, c.ancho, 240});
        f->Font.Size = 8;
        if (c.formato)
            f->OutputFormat = QLatin1String(c.formato);
        if (c.formato && c.formato[0] == '#') {
            f->Alignment = Alignment::Right;
            if (l)
                l->Alignment = Alignment::Right;
        }
        out.titulos.push_back(l);
        out.campos.push_back(f);
    }
    return out;
}
