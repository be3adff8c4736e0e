#include "arDiario.h"

#include "ReportFrame.h"

using namespace platform::reportkit;

namespace {
// Portrait Letter with margins of 720: 10800 twips of printable width.
constexpr int kAncho = 10800;
// Columns of the lines: account, name, cost centre, debit, credit.
constexpr int kCuenta = 0, kAnchoCuenta = 1700;
constexpr int kNombre = 1750, kAnchoNombre = 3700;
constexpr int kCentro = 5500, kAnchoCentro = 2400;
constexpr int kDebe = 7950, kHaber = 9400, kAnchoMonto = 1400;
} // namespace

arDiario::arDiario()
{
    PageHeader = addPageHeader(QStringLiteral("PageHeader"), 1300);
    LogCorp = PageHeader->addImage(QStringLiteral("LogCorp"), {0, 0, 1260, 900});
    NomCorp = PageHeader->addLabel(QStringLiteral("NomCorp"), QString(), {1440, 0, 7920, 360});
    NomCorp->Font.Size = 14;
    NomCorp->Font.Bold = true;
    NomCorp->Alignment = Alignment::Center;
    lReporte = PageHeader->addLabel(QStringLiteral("lReporte"), QStringLiteral("DIARIO DE PARTIDAS"),
                                    {1440, 400, 7920, 300});
    lReporte->Font.Size = 11;
    lReporte->Font.Bold = true;
    lReporte->Alignment = Alignment::Center;
    lRango = PageHeader->addLabel(QStringLiteral("lRango"), QString(), {1440, 720, 7920, 240});
    lTipo = PageHeader->addLabel(QStringLiteral("lTipo"), QString(), {1440, 960, 7920, 240});
    for (Label* l : {lRango, lTipo})
        l->Alignment = Alignment::Center;
    PageHeader->addLine(QStringLiteral("Linea1"), 0, 1260, kAncho, 1260);

    // Each entry: its header values under their headings, then the headings
    // of its lines over a rule.
    ghPartidas = addGroupHeader(QStringLiteral("ghPartidas"), QStringLiteral("IdDiario"), 860);
    const int columna = kAncho / 6;
    const char* const titulos[] = {"Numero",      "Fecha Documento",   "Usuario Genera",
                                   "Fecha Genera", "Usuario Actualiza", "Fecha Actualiza"};
    const char* const campos[] = {"Numero", "Fecha", "IdUsuarioCrea", "FechaCrea", "IdUsuarioActualiza", "FechaActualiza"};
    Field* valores[6];
    for (int i = 0; i < 6; ++i) {
        Label* l = ghPartidas->addLabel(QStringLiteral("lEnc%1").arg(i + 1), QString::fromLatin1(titulos[i]),
                                        {i * columna, 80, columna - 60, 220});
        l->Font.Size = 8;
        l->Font.Bold = true;
        valores[i] = ghPartidas->addField(QString::fromLatin1(campos[i]), QString::fromLatin1(campos[i]),
                                          {i * columna, 300, columna - 60, 220});
        valores[i]->Font.Size = 8;
    }
    Numero = valores[0];
    Fecha = valores[1];
    IdUsuarioCrea = valores[2];
    FechaCrea = valores[3];
    IdUsuarioActualiza = valores[4];
    FechaActualiza = valores[5];
    Fecha->OutputFormat = QStringLiteral("dd-mmm-yyyy");
    FechaCrea->OutputFormat = QStringLiteral("dd-MMM-yyyy h:mm AM/PM");
    FechaActualiza->OutputFormat = QStringLiteral("dd-MMM-yyyy h:mm AM/PM");
    const auto titulo = [this](const char* name, const char* caption, int left, int width, bool derecha) {
        Label* l = ghPartidas->addLabel(QString::fromLatin1(name), QString::fromLatin1(caption), {left, 580, width, 220});
        l->Font.Size = 8;
        l->Font.Bold = true;
        if (derecha)
            l->Alignment = Alignment::Right;
    };
    titulo("lCuenta", "Cuenta", kCuenta, kAnchoCuenta, false);
    titulo("lDescripcion", "Descripcion", kNombre, kAnchoNombre, false);
    titulo("lCentro", "Centro de Costo", kCentro, kAnchoCentro, false);
    titulo("lDebe", "Debe", kDebe, kAnchoMonto, true);
    titulo("lHaber", "Haber", kHaber, kAnchoMonto, true);
    ghPartidas->addLine(QStringLiteral("Linea2"), 0, 830, kAncho, 830);

    Detail = addDetail(QStringLiteral("Detail"), 240);
    IdCuenta = Detail->addField(QStringLiteral("IdCuenta"), QStringLiteral("IdCuenta"), {kCuenta, 0, kAnchoCuenta, 220});
    Cuenta = Detail->addField(QStringLiteral("Cuenta"), QStringLiteral("Cuenta"), {kNombre, 0, kAnchoNombre, 220});
    CentroDeCosto = Detail->addField(QStringLiteral("CentroDeCosto"), QStringLiteral("CentroDeCosto"),
                                     {kCentro, 0, kAnchoCentro, 220});
    Debe = Detail->addField(QStringLiteral("Debe"), QStringLiteral("Debe"), {kDebe, 0, kAnchoMonto, 220});
    Haber = Detail->addField(QStringLiteral("Haber"), QStringLiteral("Haber"), {kHaber, 0, kAnchoMonto, 220});
    for (Field* f : {IdCuenta, Cuenta, CentroDeCosto, Debe, Haber})
        f->Font.Size = 8;

    // The entry's description and the sums of its lines.
    gfPartidas = addGroupFooter(QStringLiteral("gfPartidas"), ghPartidas, 420);
    gfPartidas->addLine(QStringLiteral("Linea3"), kDebe, 20, kAncho, 20);
    Label* detalle = gfPartidas->addLabel(QStringLiteral("lDetalle"), QStringLiteral("Detalle:"), {0, 60, 700, 220});
    detalle->Font.Size = 8;
    detalle->Font.Bold = true;
    Detalle = gfPartidas->addField(QStringLiteral("Detalle"), QStringLiteral("Detalle"), {760, 60, kDebe - 860, 220});
    Detalle->Font.Size = 8;
    SumaDebe = gfPartidas->addField(QStringLiteral("SumaDebe"), QStringLiteral("Debe"), {kDebe, 60, kAnchoMonto, 220});
    SumaHaber = gfPartidas->addField(QStringLiteral("SumaHaber"), QStringLiteral("Haber"), {kHaber, 60, kAnchoMonto, 220});
    for (Field* f : {SumaDebe, SumaHaber}) {
        f->SummaryType = SummaryType::SubTotal;
        f->Font.Size = 8;
        f->Font.Bold = true;
    }

    // The sums of the whole book.
    ReportFooter = addReportFooter(QStringLiteral("ReportFooter"), 360);
    ReportFooter->addLine(QStringLiteral("Linea4"), kDebe, 20, kAncho, 20);
    TotalDebe = ReportFooter->addField(QStringLiteral("TotalDebe"), QStringLiteral("Debe"), {kDebe, 80, kAnchoMonto, 220});
    TotalHaber = ReportFooter->addField(QStringLiteral("TotalHaber"), QStringLiteral("Haber"), {kHaber, 80, kAnchoMonto, 220});
    for (Field* f : {TotalDebe, TotalHaber}) {
        f->SummaryType = SummaryType::GrandTotal;
        f->Font.Size = 9;
        f->Font.Bold = true;
    }
    for (Field* f : {Debe, Haber, SumaDebe, SumaHaber, TotalDebe, TotalHaber}) {
        f->OutputFormat = QStringLiteral("#,##0.00");
        f->Alignment = Alignment::Right;
    }
    dcRepo = addDataControl(QStringLiteral("dcRepo"));

    PageFooter = addPageFooter(QStringLiteral("PageFooter"), 600);
    AgregarPieDePagina(*PageFooter, kAncho);
}

void arDiario::ActiveReport_ReportStart()
{
    PageSettings.Orientation = Orientation::Portrait;
    PageSettings.LeftMargin = 720;
    PageSettings.RightMargin = 720;
    PageSettings.TopMargin = 720;
    PageSettings.BottomMargin = 720;
}
