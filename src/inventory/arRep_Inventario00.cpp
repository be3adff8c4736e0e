/*
 * Fills in the stock-by-warehouse report on top of LayoutPorBodega. It adds range labels in the
 * report header, batch columns under each warehouse group header and a per-warehouse subtotal
 * footer. The report footer holds the grand total and a sub-report listing the warehouses picked
 * for the run. Configurar chooses between costed, uncosted and count-sheet output by visibility
 * alone. ReportStart builds a new warehouse list from the report id in Tag each time the report
 * runs.
 */
#include "arRep_Inventario00.h"

#include "ColumnasReporte.h"

#include "shell/FuncionesDB.h"

#include "platform/db/Statements.h"

using namespace platform::reportkit;
using platform::db::textValue;

namespace {
// Landscape Letter with side margins of 720 and 360.
constexpr int kAncho = 14400;
// Height of one warehouse line; the sub-report frame and its detail row share it.
constexpr int kLinea = 250;
// The report footer's own height; the list of warehouses starts at its end.
constexpr int kPie = 600;
} // namespace

arRep_Inventario00::arRep_Inventario00() : LayoutPorBodega(1300, kAncho)
{
    lRango1 = ReportHeader->addLabel(QStringLiteral("lRango1"), QString(), {1440, 720, kAncho - 2880, 240});
    lRango2 = ReportHeader->addLabel(QStringLiteral("lRango2"), QString(), {1440, 980, kAncho - 2880, 240});
    const ColumnasAgregadas columnas = AgregarColumnas(*ghBodega, 280, *Detail,
                                                       {
                                                           {"IdBodega", "BODEGA", 0, 700, nullptr},
                                                           {"Bodega", nullptr, 720, 1600, nullptr},
                                                           {"IDARTICULO", "CODIGO", 2340, 1100, nullptr},
                                                           {"ARTICULO", "ARTICULO", 3460, 2500, nullptr},
                                                           {"PRESENTACION", "PRESENTACION", 5980, 1900, nullptr},
                                                           {"LOTE", "LOTE", 7900, 1000, nullptr},
                                                           {"FPROD", "F. PROD.", 8920, 1050, "dd-mmm-yyyy"},
                                                           {"FVEN", "F. VENC.", 9990, 1050, "dd-mmm-yyyy"},
                                                           {"CANTIDAD_P", "CANTIDAD", 11060, 1100, "#,##0.0000"},
                                                           {"COSTO_P", "COSTO", 12180, 1000, "#,##0.00"},
                                                           {"TOTAL_P", "TOTAL", 13200, 1200, "#,##0.00"},
                                                       });
    // Indices follow the list above: 8 is CANTIDAD_P, 9 is COSTO_P and 10 is TOTAL_P, so inserting
    // a column before them shifts all three.
    CANTIDAD_P = columnas.campos[8];
    COSTO_P = columnas.campos[9];
    TOTAL_P = columnas.campos[10];
    lCantidad = columnas.titulos[8];
    lCosto = columnas.titulos[9];
    lTotal = columnas.titulos[10];
    // Writing line for the counted quantity, at y 230 in the 250-high row, running from the
    // quantity column at 11060 to 13000.
    lCuenta = Detail->addLine(QStringLiteral("lCuenta"), 11060, 230, 13000, 230);
    lCuenta->Visible = false;

    gfBodega = addGroupFooter(QStringLiteral("gfBodega"), ghBodega, 300);
    lTotalBodega = gfBodega->addLabel(QStringLiteral("lTotalBodega"), QStringLiteral("TOTAL"), {6380, 30, 700, 240});
    gfIdBodega = gfBodega->addField(QStringLiteral("gfIdBodega"), QStringLiteral("IDBODEGA"), {7100, 30, 800, 240});
    gfNombre = gfBodega->addField(QStringLiteral("gfNombre"), QStringLiteral("BODEGA"), {7900, 30, 3100, 240});
    // 12180 + 2220 = 14400, so the sum spans the cost and total columns out to the right edge.
    SumaBodega = gfBodega->addField(QStringLiteral("SumaBodega"), QStringLiteral("TOTAL_P"), {12180, 30, 2220, 240});
    SumaBodega->SummaryType = SummaryType::SubTotal;
    SumaBodega->OutputFormat = QStringLiteral("#,##0.00");
    SumaBodega->Alignment = Alignment::Right;
    lTotalBodega->Font.Bold = true;
    for (Field* f : {gfIdBodega, gfNombre, SumaBodega})
        f->Font.Bold = true;

    ReportFooter = addReportFooter(QStringLiteral("ReportFooter"), kPie);
    lGranTotal = ReportFooter->addLabel(QStringLiteral("lGranTotal"), QStringLiteral("GRAN TOTAL:"), {10000, 30, 2000, 240});
    GranTotal = ReportFooter->addField(QStringLiteral("GranTotal"), QStringLiteral("TOTAL_P"), {12180, 30, 2220, 240});
    GranTotal->SummaryType = SummaryType::GrandTotal;
    GranTotal->OutputFormat = QStringLiteral("#,##0.00");
    GranTotal->Alignment = Alignment::Right;
    lGranTotal->Font.Bold = true;
    GranTotal->Font.Bold = true;
    ReportFooter->addLabel(QStringLiteral("lSeleccionadas"), QStringLiteral("Bodegas seleccionadas para este reporte:"),
                           {0, 330, 5000, 240});
    SubReport1 = ReportFooter->addSubReport(QStringLiteral("SubReport1"), {300, kPie, 6000, kLinea});
    dcRepo = addDataControl(QStringLiteral("dcRepo"));

    PageFooter = addPageFooter(QStringLiteral("PageFooter"), 600);
    AgregarPieDePagina(*PageFooter, kAncho);
}

void arRep_Inventario00::Configurar(bool costos, bool conteo)
{
    // Worked cases: costos true and conteo false shows everything except the writing line. Costos
    // false hides only the cost controls. Conteo true hides the costs and the quantity and shows
    // the line, whatever costos is.
    for (Control* c : std::initializer_list<Control*>{lCosto, lTotal, COSTO_P, TOTAL_P, lTotalBodega, gfIdBodega,
                                                      gfNombre, SumaBodega, lGranTotal, GranTotal})
        c->Visible = costos && !conteo;
    lCantidad->Visible = !conteo;
    CANTIDAD_P->Visible = !conteo;
    lCuenta->Visible = conteo;
}

void arRep_Inventario00::ActiveReport_ReportStart()
{
    // Landscape with a left margin of 720 and a right margin of 360, matching kAncho.
    ConfigurarPagina(*this, Orientation::Landscape, 720, 360, 720);
    // There is no colour to start with, so the first row AlternarFondo handles turns white.
    Detail->BackColor = QColor();
    Excel.ReportStart();
    // A new sub-report is built on every run, with its query taken from the current Tag.
    auto bodegas = std::make_unique<arSys_BodegasSel>();
    bodegas->dcRepo->ConnectionString = CadenaConexion;
    // Tag, passed through textValue, fills the @IDREPORTE parameter of the procedure call.
    bodegas->dcRepo->Source = QStringLiteral("Exec juvGetBodegas @OPCION='I', @IDREPORTE='") + textValue(Tag)
        + QStringLiteral("'");
    SubReport1->Object = std::move(bodegas);
}

void arRep_Inventario00::Detail_BeforePrint() { AlternarFondo(*Detail); }

// Only a detail row: one Bodega field per record, 6000 wide to match the SubReport1 frame.
arSys_BodegasSel::arSys_BodegasSel()
{
    Detail = addDetail(QStringLiteral("Detail"), kLinea);
    Bodega = Detail->addField(QStringLiteral("Bodega"), QStringLiteral("Bodega"), {0, 0, 6000, 240});
    dcRepo = addDataControl(QStringLiteral("dcRepo"));
}
