#pragma once

#include "reports/ReportFrame.h"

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

// What the stock layouts by warehouse share, `ancho` twips wide: the report
// header (`alto` twips) with logo, company, the title "REPORTE DE
// INVENTARIOS" and the hidden export flag `Exported` ("0"), an empty page
// header, the group per `IDBODEGA` headed "BODEGA:" with the warehouse's code
// and name, the detail band, and the preview's "Excel" tool ("Inventario por
// Bodegas", hiding report header, page header and page footer, and the page
// header again from the second page). A layout's report start calls
// Excel.ReportStart().
class LayoutPorBodega : public platform::reportkit::Report {
public:
    void ActiveReport_PageStart() override;
    void ActiveReport_ReportEnd() override;
    void ActiveReport_ToolbarClick(const platform::reportkit::Tool& tool) override;

    platform::reportkit::Section* ReportHeader;
    platform::reportkit::Section* PageHeader;
    platform::reportkit::Section* ghBodega;
    platform::reportkit::Section* Detail;
    platform::reportkit::Image* LogCorp;
    platform::reportkit::Label* NomCorp;
    platform::reportkit::Label* lReporte;
    platform::reportkit::Label* Exported;

protected:
    LayoutPorBodega(int alto, int ancho);

    ExportacionVisor Excel;
};
