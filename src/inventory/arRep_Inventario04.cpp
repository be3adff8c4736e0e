/*
 * Builds the portrait valued-stock report. Each warehouse gets one banded row with its code, name
 * and value. The report footer shows the grand total of the values under a rule.
 */
#include "arRep_Inventario04.h"

#include "ColumnasReporte.h"

#include "reports/ReportFrame.h"

using namespace platform::reportkit;

namespace {
// Portrait Letter with side margins of 450 and 270.
constexpr int kAncho = 11520;
} // namespace

arRep_Inventario04::arRep_Inventario04()
{
    PageHeader = addPageHeader(QStringLiteral("PageHeader"), 1300);
    const EncabezadoReporte encabezado = AgregarEncabezado(*PageHeader, QStringLiteral("INVENTARIO VALORIZADO POR BODEGA"));
    LogCorp = encabezado.LogCorp;
    NomCorp = encabezado.NomCorp;
    lReporte = encabezado.lReporte;
    Detail = addDetail(QStringLiteral("Detail"), 260);
    const ColumnasAgregadas columnas = AgregarColumnas(*PageHeader, 1020, *Detail,
                                                       {
                                                           {"IDBODEGA", "BODEGA", 0, 1200, nullptr},
                                                           {"NOMBRE", "NOMBRE", 1300, 6000, nullptr},
                                                           {"VALORIZADO", "VALORIZADO", 7400, 2600, "#,##0.0000"},
                                                       });
    IDBODEGA = columnas.campos[0];
    NOMBRE = columnas.campos[1];
    // The columns end at 7400 + 2600 = 10000, short of kAncho, so the right part of the page stays
    // empty.
    VALORIZADO = columnas.campos[2];
    dcRepo = addDataControl(QStringLiteral("dcRepo"));

    ReportFooter = addReportFooter(QStringLiteral("ReportFooter"), 400);
    // The rule spans exactly the VALORIZADO column, from 7400 to 10000.
    ReportFooter->addLine(QStringLiteral("Linea1"), 7400, 30, 10000, 30);
    ReportFooter->addLabel(QStringLiteral("lTotal"), QStringLiteral("TOTAL:"), {6000, 80, 1300, 240})->Font.Bold = true;
    // GrandTotal of VALORIZADO over all rows, shown with 2 decimals while the rows show 4.
    Total = ReportFooter->addField(QStringLiteral("Total"), QStringLiteral("VALORIZADO"), {7400, 80, 2600, 240});
    Total->SummaryType = SummaryType::GrandTotal;
    Total->OutputFormat = QStringLiteral("#,##0.00");
    Total->Alignment = Alignment::Right;
    Total->Font.Bold = true;

    PageFooter = addPageFooter(QStringLiteral("PageFooter"), 600);
    AgregarPieDePagina(*PageFooter, kAncho);
}

void arRep_Inventario04::ActiveReport_ReportStart()
{
    // Left margin 450 and right margin 270, as kAncho assumes.
    ConfigurarPagina(*this, Orientation::Portrait, 450, 270, 720);
    // No colour yet: the first row turns white.
    Detail->BackColor = QColor();
}

// Called before each row prints, to swap its background.
void arRep_Inventario04::Detail_BeforePrint() { AlternarFondo(*Detail); }
