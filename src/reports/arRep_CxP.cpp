/*
 * Holds the bands shared by the payables layouts: a centred header with the logo, the company and
 * four lines, a white detail band, the page footer and a report footer with the grand total of
 * Saldo. The construction order is set: this constructor adds the header, the derived constructor
 * calls agregarDetalle and adds its own bands, and terminar comes last. Each run restores the
 * detail's white background so the banding starts the same way every time.
 */
#include "arRep_CxP.h"

#include "ReportFrame.h"

using namespace platform::reportkit;

arRep_CxP::arRep_CxP()
{
    ReportHeader = addReportHeader(QStringLiteral("ReportHeader"), 1500);
    const EncabezadoReporte encabezado = AgregarLogoYEmpresa(*ReportHeader, kAncho);
    LogCorp = encabezado.LogCorp;
    NomCorp = encabezado.NomCorp;
    // Pointers to the members, so the loop can store each label it creates.
    Label** lineas[] = {&lLinea1, &lLinea2, &lLinea3, &lLinea4};
    for (int i = 0; i < 4; ++i) {
        // The lines stack 260 apart from top 400, at 400, 660, 920 and 1180. The last one ends at
        // 1430, inside the 1500-high header, and each is 15120 - 2880 = 12240 wide.
        Label* l = ReportHeader->addLabel(QStringLiteral("lLinea%1").arg(i + 1), QString(),
                                          {1440, 400 + i * 260, kAncho - 2880, 250});
        l->Alignment = Alignment::Center;
        // Only the first line is bold and at 11 points; the other three use 10.
        l->Font.Bold = i == 0;
        l->Font.Size = i == 0 ? 11 : 10;
        *lineas[i] = l;
    }
    dcRepo = addDataControl(QStringLiteral("dcRepo"));
}

Section* arRep_CxP::agregarDetalle(int alto)
{
    // Sets the Detail member that ActiveReport_ReportStart and Detail_BeforePrint use, so every
    // layout must call this before a run.
    Detail = addDetail(QStringLiteral("Detail"), alto);
    Detail->BackColor = White;
    return Detail;
}

Field* arRep_CxP::saldoEntreLineas(Section& band, const QString& nombre, int izquierda, int ancho)
{
    // The rule sits at 30, the field from 70 to 310, and the second rule at 330, which fits the
    // 400-high footer bands.
    band.addLine(nombre + QStringLiteral("Arriba"), izquierda, 30, izquierda + ancho, 30);
    Field* f = band.addField(nombre, QStringLiteral("Saldo"), {izquierda, 70, ancho, 240});
    f->OutputFormat = QStringLiteral("#,##0.00");
    f->Alignment = Alignment::Right;
    f->Font.Bold = true;
    band.addLine(nombre + QStringLiteral("Abajo"), izquierda, 330, izquierda + ancho, 330);
    return f;
}

void arRep_CxP::terminar(int izquierdaSaldo, int anchoSaldo)
{
    PageFooter = addPageFooter(QStringLiteral("PageFooter"), 600);
    AgregarPieDePagina(*PageFooter, kAncho);
    ReportFooter = addReportFooter(QStringLiteral("ReportFooter"), 400);
    SaldoTotal = saldoEntreLineas(*ReportFooter, QStringLiteral("SaldoTotal"), izquierdaSaldo, anchoSaldo);
    // GrandTotal sums Saldo over the whole report.
    SaldoTotal->SummaryType = SummaryType::GrandTotal;
}

void arRep_CxP::ActiveReport_ReportStart()
{
    ConfigurarPagina(*this, Orientation::Landscape, 360, 720);
    // The zoom the preview opens at.
    Zoom = 135;
    // The one instance runs again: every run starts from the layout's white,
    // so its first row prints on silver.
    Detail->BackColor = White;
}

void arRep_CxP::Detail_BeforePrint() { AlternarFondo(*Detail); }
