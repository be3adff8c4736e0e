/*
 * Builds the costed stock report as a fixed landscape layout. The page header holds the corporate
 * heading, the range and currency lines and the column titles. Each record gets one detail row,
 * the report footer holds the grand total of the cost column, and a page footer closes each page.
 * ReportStart sets up the page and resets the row colour, and each detail row then alternates its
 * background through AlternarFondo.
 */
#include "arInventario.h"

#include "ColumnasReporte.h"

#include "reports/ReportFrame.h"

using namespace platform::reportkit;

namespace {
// Landscape Letter with margins of 360: 15120 twips of printable width.
constexpr int kAncho = 15120;
} // namespace

arInventario::arInventario()
{
    PageHeader = addPageHeader(QStringLiteral("PageHeader"), 1750);
    const EncabezadoReporte encabezado = AgregarEncabezado(*PageHeader, QStringLiteral("INVENTARIO CONTABLE CON COSTO"), kAncho);
    LogCorp = encabezado.LogCorp;
    NomCorp = encabezado.NomCorp;
    lReporte = encabezado.lReporte;
    // Left 1440 and width kAncho - 2880 = 12240 leave 1440 on each side, which centres the line on
    // the 15120 page.
    lRango = PageHeader->addLabel(QStringLiteral("lRango"), QString(), {1440, 720, kAncho - 2880, 240});
    lMoneda = PageHeader->addLabel(QStringLiteral("lMoneda"), QStringLiteral("DATOS EXPRESADOS EN MONEDA LOCAL"),
                                   {1440, 980, kAncho - 2880, 240});
    for (Label* l : {lRango, lMoneda})
        l->Alignment = Alignment::Center;
    // Design text only; nothing of this report reads it, so it never prints.
    Exported = PageHeader->addLabel(QStringLiteral("Exported"), QStringLiteral("0"), {kAncho - 300, 0, 300, 240});
    Exported->Visible = false;

    Detail = addDetail(QStringLiteral("Detail"), 250);
    const ColumnasAgregadas columnas = AgregarColumnas(*PageHeader, 1450, *Detail,
                                                       {
                                                           {"IdArticulo", "Codigo", 0, 1300, nullptr},
                                                           {"IdPresentacion", "SKU", 1350, 800, nullptr},
                                                           {"Articulo", "Articulo", 2200, 3600, nullptr},
                                                           {"Presentacion", "Presentación", 5850, 1900, nullptr},
                                                           {"Proveedor", "Proveedor", 7800, 2700, nullptr},
                                                           {"Saldo", "Saldo", 10550, 1400, "#,##0.00"},
                                                           {"Costo_U", "Costo Unitario", 12000, 1500, "#,##0.0000"},
                                                           {"Costo", "Costo Total", 13550, 1570, "#,##0.0000"},
                                                       });
    // This list must keep the same order and count as the column list above. Field i from
    // AgregarColumnas goes to the member at position i, so adding a column means adding its member
    // here in the same place.
    Field** campos[] = {&IdArticulo, &IdPresentacion, &Articulo, &Presentacion, &Proveedor, &Saldo, &Costo_U, &Costo};
    for (std::size_t i = 0; i < columnas.campos.size(); ++i)
        *campos[i] = columnas.campos[i];
    // The line sits just under the headings at 1450 and inside the 1750-high header.
    PageHeader->addLine(QStringLiteral("Linea1"), 0, 1720, kAncho, 1720);
    dcRepo = addDataControl(QStringLiteral("dcRepo"));

    ReportFooter = addReportFooter(QStringLiteral("ReportFooter"), 400);
    ReportFooter->addLine(QStringLiteral("Linea2"), 12000, 30, kAncho, 30);
    Label* total = ReportFooter->addLabel(QStringLiteral("lCostoTotal"), QStringLiteral("Costo Total"),
                                          {10550, 70, 1400, 240});
    total->Font.Bold = true;
    // Starts under Costo Unitario at 12000 and ends at 12000 + 3120 = 15120, the right edge of
    // Costo Total. It sums the Costo field over the whole report and shows 2 decimals where the
    // rows show 4.
    CostoTotal = ReportFooter->addField(QStringLiteral("CostoTotal"), QStringLiteral("Costo"), {12000, 70, 3120, 240});
    CostoTotal->SummaryType = SummaryType::GrandTotal;
    CostoTotal->OutputFormat = QStringLiteral("#,##0.00");
    CostoTotal->Alignment = Alignment::Right;
    CostoTotal->Font.Bold = true;

    PageFooter = addPageFooter(QStringLiteral("PageFooter"), 600);
    AgregarPieDePagina(*PageFooter, kAncho);
}

void arInventario::ActiveReport_ReportStart()
{
    ConfigurarPagina(*this, Orientation::Landscape, 360, 360);
    // The colour starts as none at all, so the first row turns white.
    Detail->BackColor = QColor();
}

void arInventario::Detail_BeforePrint() { AlternarFondo(*Detail); }
