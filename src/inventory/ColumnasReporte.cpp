/*
 * Builds what the stock layouts share. AgregarColumnas turns a list of column descriptions into
 * heading labels and detail fields. LayoutPorBodega's constructor builds the header, group and
 * detail sections, and its three event overrides only pass page start, report end and toolbar
 * clicks on to its Excel export helper.
 */
#include "ColumnasReporte.h"

using namespace platform::reportkit;

ColumnasAgregadas AgregarColumnas(Section& titulos, int arriba, Section& detalle,
                                  std::initializer_list<ColumnaReporte> columnas)
{
    ColumnasAgregadas out;
    for (const ColumnaReporte& c : columnas) {
        Label* l = nullptr;
        // With no titulo, l stays null but is still pushed, so titulos[i] and campos[i] always
        // describe the same column.
        if (c.titulo) {
            l = AgregarTituloColumna(titulos, arriba, 240, 8,
                                     {QStringLiteral("l") + QLatin1String(c.campo), QString::fromUtf8(c.titulo),
                                      c.izquierda, c.ancho});
        }
        // The field takes campo as both its name and the column it binds, placed at the top of the
        // detail band.
        Field* f = detalle.addField(QLatin1String(c.campo), QLatin1String(c.campo), {c.izquierda, 0, c.ancho, 240});
        f->Font.Size = 8;
        if (c.formato)
            f->OutputFormat = QLatin1String(c.formato);
        // Only a format starting with '#' right-aligns. A format such as "0.00" is applied but
        // stays left-aligned, and so does its heading.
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

LayoutPorBodega::LayoutPorBodega(int alto, int ancho)
    : Excel(*this, {SectionType::ReportHeader, SectionType::PageHeader, SectionType::PageFooter}, true,
            QStringLiteral("Inventario por Bodegas"))
{
    ReportHeader = addReportHeader(QStringLiteral("ReportHeader"), alto);
    const EncabezadoReporte encabezado = AgregarEncabezado(*ReportHeader, QStringLiteral("REPORTE DE INVENTARIOS"), ancho);
    LogCorp = encabezado.LogCorp;
    NomCorp = encabezado.NomCorp;
    lReporte = encabezado.lReporte;
    // Right-aligned to the layout's width: with ancho 11000 the label spans 10700 to 11000.
    Exported = ReportHeader->addLabel(QStringLiteral("Exported"), QStringLiteral("0"), {ancho - 300, 0, 300, 240});
    Exported->Visible = false;
    PageHeader = addPageHeader(QStringLiteral("PageHeader"), 0);
    ghBodega = addGroupHeader(QStringLiteral("ghBodega"), QStringLiteral("IDBODEGA"), 560);
    ghBodega->addLabel(QStringLiteral("lBodega"), QStringLiteral("BODEGA:"), {0, 0, 900, 240})->Font.Bold = true;
    ghBodega->addField(QStringLiteral("ghIdBodega"), QStringLiteral("IDBODEGA"), {950, 0, 900, 240})->Font.Bold = true;
    ghBodega->addField(QStringLiteral("ghNombre"), QStringLiteral("BODEGA"), {1900, 0, 5000, 240})->Font.Bold = true;
    Detail = addDetail(QStringLiteral("Detail"), 260);
}

void LayoutPorBodega::ActiveReport_PageStart() { Excel.PageStart(); }

void LayoutPorBodega::ActiveReport_ReportEnd() { Excel.ReportEnd(); }

void LayoutPorBodega::ActiveReport_ToolbarClick(const Tool& tool) { Excel.ToolbarClick(tool); }
