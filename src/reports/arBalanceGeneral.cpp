/*
 * Lays out the financial statements and decides, row by row, what each line shows. Rows are
 * grouped by Grupo, whose heading repeats on a page it runs onto until the Excel tool is clicked.
 * Detail_Format hides the code on T and C rows and bolds T rows. When the hidden lNivel caption
 * reads 5, it bolds summary lines instead, and it hides any amount that LeeComoCero reads as zero.
 * AjustarNivel turns the level typed in a box into a whole number from 1 to 3 or the caller's
 * value, and writes it back.
 */
#include "arBalanceGeneral.h"

#include "shell/Funciones.h"

#include "platform/locale/Locale.h"

#include <QLineEdit>

#include <cmath>

using namespace platform::reportkit;

namespace {
// Portrait Letter with margins of 360: 11520 twips of printable width.
constexpr int kAncho = 11520;
} // namespace

arBalanceGeneral::arBalanceGeneral()
    : Excel(*this,
            {SectionType::ReportHeader, SectionType::PageHeader, SectionType::PageFooter, SectionType::ReportFooter},
            false, QStringLiteral("Balance General"))
{
    // Zero-height report header; it and the zero-height report footer are among the four sections
    // handed to the export.
    ReportHeader = addReportHeader(QStringLiteral("ReportHeader"), 0);
    PageHeader = addPageHeader(QStringLiteral("PageHeader"), 1400);
    const EncabezadoReporte encabezado = AgregarEncabezado(*PageHeader, QStringLiteral("BALANCE GENERAL"), kAncho);
    LogCorp = encabezado.LogCorp;
    NomCorp = encabezado.NomCorp;
    lReporte = encabezado.lReporte;
    lRango = PageHeader->addLabel(QStringLiteral("lRango"), QStringLiteral("AL:"), {1440, 720, 8640, 240});
    lRango2 = PageHeader->addLabel(QStringLiteral("lRango2"), QStringLiteral("DATOS EXPRESADOS EN MONEDA LOCAL"),
                                   {1440, 960, 8640, 240});
    for (Label* l : {lRango, lRango2})
        l->Alignment = Alignment::Center;
    // Hidden label whose caption Detail_Format reads as the level; it starts empty, so until it is
    // set no row gets the level-5 treatment.
    lNivel = PageHeader->addLabel(QStringLiteral("lNivel"), QString(), {kAncho - 600, 0, 300, 240});
    Exported = PageHeader->addLabel(QStringLiteral("Exported"), QStringLiteral("0"), {kAncho - 300, 0, 300, 240});
    lNivel->Visible = false;
    Exported->Visible = false;
    PageHeader->addLine(QStringLiteral("Linea1"), 0, 1340, kAncho, 1340);

    ghCuentas = addGroupHeader(QStringLiteral("ghCuentas"), QStringLiteral("Grupo"), 400);
    // A section that runs onto the next page shows its caption there again.
    ghCuentas->RepeatStyle = RepeatStyle::OnPage;
    GRUPO = ghCuentas->addField(QStringLiteral("GRUPO"), QStringLiteral("GRUPO"), {0, 80, 6000, 280});
    GRUPO->Font.Bold = true;
    GRUPO->Font.Size = 11;

    Detail = addDetail(QStringLiteral("Detail"), 250);
    fIdCuenta = Detail->addField(QStringLiteral("fIdCuenta"), QStringLiteral("IdCuenta"), {0, 0, 1500, 240});
    fCuenta = Detail->addField(QStringLiteral("fCuenta"), QStringLiteral("Cuenta"), {1560, 0, 4200, 240});
    fTotal1 = Detail->addField(QStringLiteral("fTotal1"), QStringLiteral("Total1"), {5800, 0, 1400, 240});
    fTotal3 = Detail->addField(QStringLiteral("fTotal3"), QStringLiteral("Total3"), {7240, 0, 1400, 240});
    fTotal4 = Detail->addField(QStringLiteral("fTotal4"), QStringLiteral("Total4"), {8680, 0, 1400, 240});
    fTotal5 = Detail->addField(QStringLiteral("fTotal5"), QStringLiteral("Total5"), {10120, 0, 1400, 240});
    for (Field* f : {fTotal1, fTotal3, fTotal4, fTotal5}) {
        f->OutputFormat = QStringLiteral("#,##0.00");
        f->Alignment = Alignment::Right;
    }
    for (Field* f : {fIdCuenta, fCuenta, fTotal1, fTotal3, fTotal4, fTotal5})
        f->Font.Size = 9;
    // Hidden row type: "T" marks total rows, and "C" also hides the code.
    fTipo = Detail->addField(QStringLiteral("fTipo"), QStringLiteral("Tipo"), {0, 0, 100, 240});
    fTipo->Visible = false;
    dcRepo = addDataControl(QStringLiteral("dcRepo"));

    gfCuentas = addGroupFooter(QStringLiteral("gfCuentas"), ghCuentas, 200);
    PageFooter = addPageFooter(QStringLiteral("PageFooter"), 600);
    AgregarPieDePagina(*PageFooter, kAncho);
    ReportFooter = addReportFooter(QStringLiteral("ReportFooter"), 0);
}

void arBalanceGeneral::ActiveReport_ReportStart()
{
    ConfigurarPagina(*this, Orientation::Portrait, 360, 720);
    Zoom = 150;
    Excel.ReportStart();
}

void arBalanceGeneral::ActiveReport_ReportEnd() { Excel.ReportEnd(); }

void arBalanceGeneral::ActiveReport_ToolbarClick(const Tool& tool)
{
    // The workbook is one sheet: a section's caption once.
    if (tool.Caption == QLatin1String("Excel"))
        ghCuentas->RepeatStyle = RepeatStyle::None;
    // The repeat style changes before the click is forwarded, so the export sees each group's
    // caption once.
    Excel.ToolbarClick(tool);
}

void arBalanceGeneral::Detail_Format()
{
    fIdCuenta->Text = FormatoCuenta(fIdCuenta->Text);
    const QString tipo = fTipo->Text;
    // T rows hide the code and bold the name and last three totals; C rows hide the code but stay
    // plain.
    const bool total = tipo == QLatin1String("T");
    fIdCuenta->Visible = !total && tipo != QLatin1String("C");
    // The code's weight is reset too: a shared layout keeps what its last row set.
    fIdCuenta->Font.Bold = false;
    // Each flag is set to true or false on every row, so nothing carries over from the previous
    // row.
    for (Field* f : {fCuenta, fTotal3, fTotal4, fTotal5})
        f->Font.Bold = total;
    // An empty or non-numeric caption gives no value and skips the level-5 rule.
    const std::optional<double> nivel = platform::shownNumber(lNivel->Caption.trimmed());
    if (nivel && *nivel == 5) {
        // A summary line has no Total1 but some other total. For example, Total1 "0.00" and Total3
        // "1,500.00" make resumen true, and code, name and totals turn bold, overriding the bold
        // set for T rows.
        const bool resumen = LeeComoCero(fTotal1->Text)
            && !(LeeComoCero(fTotal3->Text) && LeeComoCero(fTotal4->Text) && LeeComoCero(fTotal5->Text));
        for (Field* f : {fIdCuenta, fCuenta, fTotal3, fTotal4, fTotal5})
            f->Font.Bold = resumen;
    }
    // Hiding comes last, after the bold choice that read these texts.
    for (Field* f : {fTotal1, fTotal3, fTotal4, fTotal5})
        f->Visible = !LeeComoCero(f->Text);
}

bool LeeComoCero(const QString& texto)
{
    // Trims, skips one leading sign, then scans. A non-zero digit means not zero, a first dot is
    // allowed, and any other character ends the scan as zero. "-0.00" and "" read as zero, "0.05"
    // does not, and "0.0.1" stops at the second dot and reads as zero.
    const QString t = texto.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        ++i;
    bool punto = false;
    for (; i < t.size(); ++i) {
        const QChar ch = t[i];
        if (ch.isDigit()) {
            if (ch != QLatin1Char('0'))
                return false;
        } else if (ch == QLatin1Char('.') && !punto) {
            punto = true;
        } else {
            break;
        }
    }
    return true;
}

int AjustarNivel(QLineEdit& Niveles, int sobreTres)
{
    const double leido = ValorNumerico(Niveles.text());
    // Below 1, or not a number since NaN fails >= 1, becomes 1. Anything else is floored and
    // capped at 99 before the int conversion, so a huge entry cannot overflow; "2.9" gives 2.
    int nivel = leido >= 1 ? int(std::min(std::floor(leido), 99.0)) : 1;
    // Any level above 3, e.g. "4.7" floored to 4, becomes the caller's sobreTres.
    if (nivel > 3)
        nivel = sobreTres;
    // The box is rewritten to show the level returned.
    Niveles.setText(QString::number(nivel));
    return nivel;
}
