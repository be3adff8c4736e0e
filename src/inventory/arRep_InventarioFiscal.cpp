/*
 * Builds the fiscal-warehouse stock report, grouped on the BODEGA field. The dollar and local cost
 * columns are summed per warehouse and over the whole report through the Suma helper. Mostrar
 * shows the preview and watches it as an event filter, so that closing the preview returns to the
 * menu. The filter only observes and passes every event on to the base.
 */
#include "arRep_InventarioFiscal.h"

#include "ColumnasReporte.h"

#include "reports/ReportFrame.h"
#include "shell/OpcionesMenu.h"

#include "platform/reportkit/Preview.h"

#include <QEvent>

using namespace platform::reportkit;

namespace {
// Landscape Letter with margins of 720.
constexpr int kAncho = 14400;

// A sum of `campo` in `banda`, bold, under its column.
Field* Suma(Section& banda, const QString& nombre, const char* campo, SummaryType tipo, int izquierda)
{
    // Fixed width 1900 and top 30, which match the 1900-wide cost columns when the left value is
    // their column start.
    Field* f = banda.addField(nombre, QLatin1String(campo), {izquierda, 30, 1900, 240});
    f->SummaryType = tipo;
    f->OutputFormat = QStringLiteral("#,##0.00");
    f->Alignment = Alignment::Right;
    f->Font.Bold = true;
    return f;
}
} // namespace

arRep_InventarioFiscal::arRep_InventarioFiscal()
{
    PageHeader = addPageHeader(QStringLiteral("PageHeader"), 1000);
    const EncabezadoReporte encabezado =
        AgregarEncabezado(*PageHeader, QStringLiteral("REPORTE DE INVENTARIOS DE BODEGAS FISCALES"), kAncho);
    LogCorp = encabezado.LogCorp;
    NomCorp = encabezado.NomCorp;
    lReporte = encabezado.lReporte;

    // 560 high: the name line is at 0 and the column headings from AgregarColumnas are at 280.
    ghBodega = addGroupHeader(QStringLiteral("ghBodega"), QStringLiteral("BODEGA"), 560);
    ghBodega->addLabel(QStringLiteral("lBodega"), QStringLiteral("BODEGA:"), {0, 0, 900, 240})->Font.Bold = true;
    ghBodega->addField(QStringLiteral("ghBodegaNombre"), QStringLiteral("BODEGA"), {950, 0, 6000, 240})->Font.Bold = true;
    Detail = addDetail(QStringLiteral("Detail"), 260);
    // The returned fields are not kept; the sums bind to their columns by field name instead.
    AgregarColumnas(*ghBodega, 280, *Detail,
                    {
                        {"IDARTICULO", "CODIGO", 0, 1400, nullptr},
                        {"ARTICULO", "ARTICULO", 1450, 4200, nullptr},
                        {"PRESENTACION", "PRESENTACION", 5700, 2300, nullptr},
                        {"CANTIDAD", "CANTIDAD", 8050, 1900, "#,##0.0000"},
                        {"COSTO_US", "COSTO US.", 10000, 1900, "#,##0.00"},
                        {"COSTO_LOCAL", "COSTO LOCAL", 12000, 1900, "#,##0.00"},
                    });

    gfBodega = addGroupFooter(QStringLiteral("gfBodega"), ghBodega, 300);
    gfBodega->addLabel(QStringLiteral("lTotalBodega"), QStringLiteral("TOTAL"), {8050, 30, 1900, 240})->Font.Bold = true;
    SumaUSBodega = Suma(*gfBodega, QStringLiteral("SumaUSBodega"), "COSTO_US", SummaryType::SubTotal, 10000);
    SumaLocalBodega = Suma(*gfBodega, QStringLiteral("SumaLocalBodega"), "COSTO_LOCAL", SummaryType::SubTotal, 12000);
    ReportFooter = addReportFooter(QStringLiteral("ReportFooter"), 300);
    ReportFooter->addLabel(QStringLiteral("lGranTotal"), QStringLiteral("GRAN TOTAL:"), {8050, 30, 1900, 240})->Font.Bold =
        true;
    SumaUS = Suma(*ReportFooter, QStringLiteral("SumaUS"), "COSTO_US", SummaryType::GrandTotal, 10000);
    SumaLocal = Suma(*ReportFooter, QStringLiteral("SumaLocal"), "COSTO_LOCAL", SummaryType::GrandTotal, 12000);
    dcRepo = addDataControl(QStringLiteral("dcRepo"));

    PageFooter = addPageFooter(QStringLiteral("PageFooter"), 600);
    AgregarPieDePagina(*PageFooter, kAncho);
}

void arRep_InventarioFiscal::ActiveReport_ReportStart() { ConfigurarPagina(*this, Orientation::Landscape, 720, 720); }

void arRep_InventarioFiscal::Mostrar()
{
    Show();
    // preview() may return null. In that case no filter is installed, and closing the preview will
    // not bring the menu back.
    if (PreviewWindow* p = preview()) {
        p->installEventFilter(this);
        // vista_ is a QPointer, so it turns null if the preview is destroyed, and the comparison
        // in eventFilter cannot match a stale address.
        vista_ = p;
    }
}

bool arRep_InventarioFiscal::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: a preview being destroyed still sends events here.
    if (event->type() == QEvent::Close && watched == vista_)
        VolverAlMenu();
    // The close is not consumed here; the result is whatever the base filter returns.
    return Report::eventFilter(watched, event);
}
