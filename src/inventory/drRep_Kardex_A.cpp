/*
 * Builds and runs the layout of the costed kardex report on landscape pages, in twips. The report
 * header carries the shared company heading and three centred range lines. Each presentation gets
 * a group header with its description and column titles, each movement gets one detail row, and
 * every page gets a footer. The constructor only builds the layout. At report start the page, zoom
 * and row colour are set, and each detail row alternates its background before it prints. At
 * report end, when the hidden Exported label is not "0", the built pages go to the file named in
 * the hidden fName label and the layout unloads.
 */
#include "drRep_Kardex_A.h"

#include "ColumnasReporte.h"

#include "reports/ReportFrame.h"
#include "shell/Funciones.h"

#include "platform/reportkit/Output.h"
#include "platform/ui/Dialogs.h"

using namespace platform::reportkit;

namespace {
// Landscape Letter with side margins of 360: 15120 twips of printable width.
constexpr int kAncho = 15120;
} // namespace

drRep_Kardex_A::drRep_Kardex_A()
{
    ReportHeader = addReportHeader(QStringLiteral("ReportHeader"), 1500);
    const EncabezadoReporte encabezado =
        AgregarEncabezado(*ReportHeader, QStringLiteral("Kardex de Movimientos Costeado"), kAncho);
    LogCorp = encabezado.LogCorp;
    NomCorp = encabezado.NomCorp;
    lReporte = encabezado.lReporte;
    // These are pointers to the three member pointers, so one loop can assign each member. The
    // lines start at 700 and step 250 down, and each is indented 1440 on both sides, giving 15120
    // - 2880 = 12240 twips of width.
    Label** rangos[] = {&lRango1, &lRango2, &lRango3};
    for (int i = 0; i < 3; ++i) {
        *rangos[i] = ReportHeader->addLabel(QStringLiteral("lRango%1").arg(i + 1), QString(),
                                            {1440, 700 + i * 250, kAncho - 2880, 240});
        (*rangos[i])->Alignment = Alignment::Center;
    }
    // Exported and fName sit hidden at the right edge and carry data rather than printed text: the
    // export flag and the file path read at report end.
    Exported = ReportHeader->addLabel(QStringLiteral("Exported"), QStringLiteral("0"), {kAncho - 300, 0, 300, 240});
    fName = ReportHeader->addLabel(QStringLiteral("fName"), QString(), {kAncho - 300, 250, 300, 240});
    Exported->Visible = false;
    fName->Visible = false;
    PageHeader = addPageHeader(QStringLiteral("PageHeader"), 0);

    // The group header is keyed on the PRESENTACION field, and its gfPresentacion footer closes
    // the group with a rule.
    ghPresentacion = addGroupHeader(QStringLiteral("ghPresentacion"), QStringLiteral("PRESENTACION"), 560);
    DESCRIPCION = ghPresentacion->addField(QStringLiteral("DESCRIPCION"), QStringLiteral("DESCRIPCION"),
                                           {0, 0, kAncho, 260});
    DESCRIPCION->Font.Bold = true;
    Detail = addDetail(QStringLiteral("Detail"), 240);
    // Each entry gives the field, the title, the left edge, the width and the format. A null title
    // puts no heading over that column, and a null format prints the value as it comes. Widening
    // the TRANSACCION heading, which starts at 2730, to 1950 ends it at 4680, the right edge of
    // MOVIMIENTO (3100 + 1580).
    const ColumnasAgregadas columnas = AgregarColumnas(*ghPresentacion, 280, *Detail,
                    {
                        {"FECHA", "FECHA", 0, 1050, "dd-MMM-yyyy"},
                        {"USUARIO", "USUARIO", 1080, 820, nullptr},
                        {"IDBODEGA", "BODEGA", 1920, 730, nullptr},
                        {"IDMOVIMIENTO", "TRANSACCION", 2730, 350, nullptr},
                        {"MOVIMIENTO", nullptr, 3100, 1580, nullptr},
                        {"NUMERO", "NUMERO", 4700, 780, nullptr},
                        {"LOTE", "LOTE", 5500, 820, nullptr},
                        {"CANTIDAD", "CANTIDAD", 6340, 1000, "#,##0.00"},
                        {"COSTO", "COSTO", 7360, 1000, "#,##0.0000"},
                        {"PESO", "COSTO TRAN.", 8380, 1150, "#,##0.0000"},
                        {"SALDO", "SALDO", 9550, 1000, "#,##0.00"},
                        {"SALDOCOSTO", "SALDO COSTO", 10650, 1250, "#,##0.00"},
                        {"REFNUMERO", "REFERENCIA", 12000, 1100, nullptr},
                        {"NOTAS", "NOTAS", 13160, 1960, nullptr},
                    });
    // The transaction heading spans its code and its name.
    columnas.titulos[3]->Width = 1950;
    // The rule sits at 540, just inside the 560-high header and under the titles placed at 280.
    ghPresentacion->addLine(QStringLiteral("Linea1"), 0, 540, kAncho, 540);
    gfPresentacion = addGroupFooter(QStringLiteral("gfPresentacion"), ghPresentacion, 120);
    gfPresentacion->addLine(QStringLiteral("Linea2"), 0, 60, kAncho, 60);
    ReportFooter = addReportFooter(QStringLiteral("ReportFooter"), 0);
    dcRepo = addDataControl(QStringLiteral("dcRepo"));

    PageFooter = addPageFooter(QStringLiteral("PageFooter"), 600);
    AgregarPieDePagina(*PageFooter, kAncho);
}

void drRep_Kardex_A::ActiveReport_ReportStart()
{
    // The side margin of 360 is the one kAncho assumes; a different side margin would let the
    // columns overrun or fall short of the page.
    ConfigurarPagina(*this, Orientation::Landscape, 360, 720);
    Zoom = 135;
    // The colour starts as none at all, so the first row turns white.
    Detail->BackColor = QColor();
}

void drRep_Kardex_A::ActiveReport_ReportEnd()
{
    // "0" means preview only: nothing is written and the layout stays loaded.
    if (Exported->Caption == QLatin1String("0"))
        return;
    ExcelExport filtro;
    filtro.FileName = fName->Caption;
    try {
        // An export failure is shown as an error, and the layout still unloads below.
        filtro.Export(pages());
        platform::ui::dialogs().message(QStringLiteral("Archivo generado exitosamente"), platform::ui::Icon::Information,
                                        platform::ui::Buttons::Ok, QStringLiteral("Exportar a Excel"));
    } catch (const ExportError& e) {
        MsgError(e.message());
    }
    Unload();
}

// Runs for each detail row before it prints, so the background alternates starting from the colour
// reset at report start.
void drRep_Kardex_A::Detail_BeforePrint() { AlternarFondo(*Detail); }
