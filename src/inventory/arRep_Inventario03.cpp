/*
 * Fills in the free-zone stock report on top of LayoutPorBodega. Each warehouse group header is
 * followed by ten columns, including the customs declaration and batch per row. The two money
 * columns are right-aligned with a Q in front. A group footer sums the row totals per warehouse.
 * There is no report footer, so there is no grand total.
 */
#include "arRep_Inventario03.h"

#include "ColumnasReporte.h"

using namespace platform::reportkit;

namespace {
// Landscape Letter with margins of 720.
constexpr int kAncho = 14400;
// Only SumaBodega uses this. The COSTO and TOTAL columns spell the same format out themselves, so
// a change here does not reach them.
const QString kQuetzales = QStringLiteral("\\Q#,##0.00");
} // namespace

arRep_Inventario03::arRep_Inventario03() : LayoutPorBodega(1000, kAncho)
{
    const ColumnasAgregadas columnas = AgregarColumnas(*ghBodega, 280, *Detail,
                                                       {
                                                           {"IDARTICULO", "CODIGO", 0, 1100, nullptr},
                                                           {"ARTICULO", "ARTICULO", 1120, 2700, nullptr},
                                                           {"DescripcionProveedor", "Descripcion Poliza", 3840, 2200, nullptr},
                                                           {"DUA", "Poliza", 6060, 1200, nullptr},
                                                           {"LOTE", "LOTE", 7280, 1000, nullptr},
                                                           {"FPROD", "F. PROD.", 8300, 1050, "dd-mmm-yyyy"},
                                                           {"FVEN", "F. VENC.", 9370, 1050, "dd-mmm-yyyy"},
                                                           {"CANTIDAD_P", "CANTIDAD", 10440, 1100, "#,##0.0000"},
                                                           {"COSTO", "COSTO", 11560, 1300, "\\Q#,##0.00"},
                                                           {"TOTAL", "TOTAL", 12880, 1520, "\\Q#,##0.00"},
                                                       });
    // These are positions 8 and 9 of the list above; inserting a column before them shifts both.
    COSTO = columnas.campos[8];
    TOTAL = columnas.campos[9];
    // Amounts right-aligned, their currency letter before them.
    for (std::size_t i : {std::size_t(8), std::size_t(9)}) {
        columnas.campos[i]->Alignment = Alignment::Right;
        columnas.titulos[i]->Alignment = Alignment::Right;
    }

    gfBodega = addGroupFooter(QStringLiteral("gfBodega"), ghBodega, 300);
    gfBodega->addLabel(QStringLiteral("lTotalBodega"), QStringLiteral("TOTAL"), {10440, 30, 1100, 240})->Font.Bold = true;
    // 11560 + 2840 = 14400, so the sum sits under COSTO and TOTAL together, out to the right edge.
    SumaBodega = gfBodega->addField(QStringLiteral("SumaBodega"), QStringLiteral("TOTAL"), {11560, 30, 2840, 240});
    SumaBodega->SummaryType = SummaryType::SubTotal;
    SumaBodega->OutputFormat = kQuetzales;
    SumaBodega->Alignment = Alignment::Right;
    SumaBodega->Font.Bold = true;
    dcRepo = addDataControl(QStringLiteral("dcRepo"));

    PageFooter = addPageFooter(QStringLiteral("PageFooter"), 600);
    AgregarPieDePagina(*PageFooter, kAncho);
}

void arRep_Inventario03::ActiveReport_ReportStart()
{
    ConfigurarPagina(*this, Orientation::Landscape, 720, 720);
    // Margins of 720 on both sides leave kAncho, 14400, across the landscape page.
    Excel.ReportStart();
}
