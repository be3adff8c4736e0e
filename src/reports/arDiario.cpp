/*
 * Lays out the portrait journal book in the constructor; the only handler, report start, sets the
 * page. Rows are grouped by IdDiario. The group header prints six entry values under bold
 * headings, then the line headings over a rule. Each detail row is one line of the entry, and the
 * group footer shows the entry's Detalle with its debit and credit sums. The report footer gives
 * the same sums over the whole book, and one lambda builds both sum bands so their rules and
 * columns match.
 */
#include "arDiario.h"

#include "ReportFrame.h"

#include <tuple>

using namespace platform::reportkit;

namespace {
// Portrait Letter with margins of 720: 10800 twips of printable width.
constexpr int kAncho = 10800;
// Columns of the lines: account, name, cost centre, debit, credit.
constexpr int kCuenta = 0, kAnchoCuenta = 1700;
constexpr int kNombre = 1750, kAnchoNombre = 3700;
constexpr int kCentro = 5500, kAnchoCentro = 2400;
// Each column leaves 50 twips before the next, and Haber ends at 9400 + 1400 = 10800, the full
// width.
constexpr int kDebe = 7950, kHaber = 9400, kAnchoMonto = 1400;
} // namespace

arDiario::arDiario()
{
    PageHeader = addPageHeader(QStringLiteral("PageHeader"), 1300);
    const EncabezadoReporte encabezado = AgregarEncabezado(*PageHeader, QStringLiteral("DIARIO DE PARTIDAS"));
    LogCorp = encabezado.LogCorp;
    NomCorp = encabezado.NomCorp;
    lReporte = encabezado.lReporte;
    lRango = PageHeader->addLabel(QStringLiteral("lRango"), QString(), {1440, 720, 7920, 240});
    lTipo = PageHeader->addLabel(QStringLiteral("lTipo"), QString(), {1440, 960, 7920, 240});
    for (Label* l : {lRango, lTipo})
        l->Alignment = Alignment::Center;
    PageHeader->addLine(QStringLiteral("Linea1"), 0, 1260, kAncho, 1260);

    // Each entry: its header values under their headings, then the headings
    // of its lines over a rule.
    ghPartidas = addGroupHeader(QStringLiteral("ghPartidas"), QStringLiteral("IdDiario"), 860);
    // Six equal header columns of 10800 / 6 = 1800, each item 60 narrower (1740) to keep a gap.
    const int columna = kAncho / 6;
    const char* const titulos[] = {"Numero",      "Fecha Documento",   "Usuario Genera",
                                   "Fecha Genera", "Usuario Actualiza", "Fecha Actualiza"};
    const char* const campos[] = {"Numero", "Fecha", "IdUsuarioCrea", "FechaCrea", "IdUsuarioActualiza", "FechaActualiza"};
    // Filled in the order of campos and unpacked below: index 0 is Numero, 5 is FechaActualiza.
    Field* valores[6];
    for (int i = 0; i < 6; ++i) {
        // Headings lEnc1 to lEnc6 at 80, values at 300, each value bound to the data field of the
        // same name.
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
    // Line headings at 580 sit in the entry's header, so they print once per entry.
    AgregarTitulosColumnas(*ghPartidas, 580, 220, 8,
                           {{QStringLiteral("lCuenta"), QStringLiteral("Cuenta"), kCuenta, kAnchoCuenta},
                            {QStringLiteral("lDescripcion"), QStringLiteral("Descripcion"), kNombre, kAnchoNombre},
                            {QStringLiteral("lCentro"), QStringLiteral("Centro de Costo"), kCentro, kAnchoCentro},
                            {QStringLiteral("lDebe"), QStringLiteral("Debe"), kDebe, kAnchoMonto, true},
                            {QStringLiteral("lHaber"), QStringLiteral("Haber"), kHaber, kAnchoMonto, true}});
    // Rule at 830 inside the 860-high header.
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

    // The entry's description and the sums of its lines, then the sums of
    // the whole book, each under a rule over the amount columns.
    gfPartidas = addGroupFooter(QStringLiteral("gfPartidas"), ghPartidas, 420);
    ReportFooter = addReportFooter(QStringLiteral("ReportFooter"), 360);
    // Adds a rule over the amount columns at 20 and two bold fields bound to Debe and Haber with
    // the given summary type. The rule is named "Linea" plus the band's name, so the two calls
    // never share a name.
    const auto sumas = [](Section* band, const char* debe, const char* haber, SummaryType tipo, int top, double size) {
        band->addLine(QStringLiteral("Linea") + band->name(), kDebe, 20, kAncho, 20);
        std::pair<Field*, Field*> f;
        f.first = band->addField(QString::fromLatin1(debe), QStringLiteral("Debe"), {kDebe, top, kAnchoMonto, 220});
        f.second = band->addField(QString::fromLatin1(haber), QStringLiteral("Haber"), {kHaber, top, kAnchoMonto, 220});
        for (Field* s : {f.first, f.second}) {
            s->SummaryType = tipo;
            s->Font.Size = size;
            s->Font.Bold = true;
        }
        return f;
    };
    // Entry sums: SubTotal, 8 point, at 60.
    std::tie(SumaDebe, SumaHaber) = sumas(gfPartidas, "SumaDebe", "SumaHaber", SummaryType::SubTotal, 60, 8);
    // Book sums: GrandTotal, 9 point, at 80 in the 360-high report footer.
    std::tie(TotalDebe, TotalHaber) = sumas(ReportFooter, "TotalDebe", "TotalHaber", SummaryType::GrandTotal, 80, 9);
    Label* detalle = gfPartidas->addLabel(QStringLiteral("lDetalle"), QStringLiteral("Detalle:"), {0, 60, 700, 220});
    detalle->Font.Size = 8;
    detalle->Font.Bold = true;
    // Width kDebe - 860 = 7090 runs from 760 to 7850, stopping 100 twips before the debit sum.
    Detalle = gfPartidas->addField(QStringLiteral("Detalle"), QStringLiteral("Detalle"), {760, 60, kDebe - 860, 220});
    Detalle->Font.Size = 8;
    // Must follow both sumas calls, because the sum fields get their number format here along with
    // the line amounts.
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
    // Margins of 720 match the 10800 width the columns are laid in.
    ConfigurarPagina(*this, Orientation::Portrait, 720, 720);
}
