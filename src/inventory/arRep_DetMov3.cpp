/*
 * Builds the portrait summary of costed movements: codes with descriptions and costs in banded
 * rows. The preview's export is handed to an ExportacionVisor member. Each report event the
 * exporter takes (report start, page start, report end and toolbar click) is forwarded to it
 * unchanged.
 */
#include "arRep_DetMov3.h"

using namespace platform::reportkit;

namespace {
// Portrait Letter with margins of 720: 10800 twips of printable width.
constexpr int kAncho = 10800;
} // namespace

// Excel is built before the body runs, so it receives the report and the section kinds rather than
// the sections, which do not exist yet.
arRep_DetMov3::arRep_DetMov3()
    : Excel(*this, {SectionType::PageHeader, SectionType::PageFooter}, true, QStringLiteral("Resumen de Movimientos"))
{
    PageHeader = addPageHeader(QStringLiteral("PageHeader"), 1500);
    const EncabezadoReporte encabezado = AgregarEncabezado(*PageHeader, QStringLiteral("RESUMEN DE MOVIMIENTOS COSTEADOS"));
    LogCorp = encabezado.LogCorp;
    NomCorp = encabezado.NomCorp;
    lReporte = encabezado.lReporte;
    // 1440 + 7920 = 9360, which leaves 1440 to the right edge at 10800, so the title is centred.
    Titulo2 = PageHeader->addLabel(QStringLiteral("Titulo2"), QString(), {1440, 720, 7920, 240});
    Titulo2->Alignment = Alignment::Center;
    Exported = PageHeader->addLabel(QStringLiteral("Exported"), QStringLiteral("0"), {kAncho - 300, 0, 300, 240});
    Exported->Visible = false;
    AgregarTitulosColumnas(*PageHeader, 1180, 240, 10,
                           {{QStringLiteral("lCodigo"), QStringLiteral("Codigo"), 0, 1200},
                            {QStringLiteral("lDescripcion"), QStringLiteral("Descripcion"), 1300, 6500},
                            {QStringLiteral("lCosto"), QStringLiteral("Costo"), 8000, 2800, true}});
    // The rule sits 50 above the bottom of the 1500-high header, below the headings placed at
    // 1180.
    PageHeader->addLine(QStringLiteral("Linea1"), 0, 1450, kAncho, 1450);

    Detail = addDetail(QStringLiteral("Detail"), 260);
    Codigo = Detail->addField(QStringLiteral("Codigo"), QStringLiteral("Codigo"), {0, 0, 1200, 240});
    Descripcion = Detail->addField(QStringLiteral("Descripcion"), QStringLiteral("Descripcion"), {1300, 0, 6500, 240});
    // Ends at 8000 + 2800 = 10800, flush with the right margin and under the Costo heading.
    Costo = Detail->addField(QStringLiteral("Costo"), QStringLiteral("Costo"), {8000, 0, 2800, 240});
    Costo->OutputFormat = QStringLiteral("#,##0.00");
    Costo->Alignment = Alignment::Right;
    dcRepo = addDataControl(QStringLiteral("dcRepo"));

    PageFooter = addPageFooter(QStringLiteral("PageFooter"), 600);
    AgregarPieDePagina(*PageFooter, kAncho);
}

void arRep_DetMov3::ActiveReport_ReportStart()
{
    ConfigurarPagina(*this, Orientation::Portrait, 720, 720);
    // The colour starts as none at all, so the first row turns white.
    Detail->BackColor = QColor();
    Excel.ReportStart();
}

void arRep_DetMov3::ActiveReport_PageStart() { Excel.PageStart(); }

void arRep_DetMov3::ActiveReport_ReportEnd() { Excel.ReportEnd(); }

void arRep_DetMov3::ActiveReport_ToolbarClick(const Tool& tool) { Excel.ToolbarClick(tool); }

void arRep_DetMov3::Detail_BeforePrint() { AlternarFondo(*Detail); }
