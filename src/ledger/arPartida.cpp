/*
 * Builds and prints one journal entry. The constructor lays out a page header with the shared
 * heading, the entry's type, date and number and a page/count pair, then a detail band with one
 * row per line. A report footer follows with debit and credit totals, the entry's text and four
 * audit fields. ImprimirPartida creates a report, fills the common heading and the account mask,
 * and runs the stored procedure for the given entry through EjecutarReporte.
 */
#include "arPartida.h"

#include "reports/ReportFrame.h"
#include "shell/Globales.h"

#include "platform/db/Statements.h"

using namespace platform::reportkit;

namespace {
// Company and title keep clear of the page count at the right.
constexpr int kAnchoEncabezado = 10080;
} // namespace

arPartida::arPartida()
{
    // Portrait Letter with margins of 720: 10800 twips of printable width.
    PageHeader = addPageHeader(QStringLiteral("PageHeader"), 1900);
    const EncabezadoReporte encabezado =
        AgregarEncabezado(*PageHeader, QStringLiteral("DETALLE DE PARTIDA CONTABLE"), kAnchoEncabezado);
    LogCorp = encabezado.LogCorp;
    NomCorp = encabezado.NomCorp;
    lReporte = encabezado.lReporte;
    TipoPartida = PageHeader->addField(QStringLiteral("TipoPartida"), QStringLiteral("TipoPartida"), {1440, 740, 7200, 240});
    Fecha = PageHeader->addField(QStringLiteral("Fecha"), QStringLiteral("Fecha"), {1440, 980, 7200, 240});
    Fecha->OutputFormat = QStringLiteral("dd-mmm-yyyy");
    Numero = PageHeader->addField(QStringLiteral("Numero"), QStringLiteral("Numero"), {1440, 1220, 7200, 240});
    for (Field* f : {TipoPartida, Fecha, Numero}) {
        f->Alignment = Alignment::Center;
        f->Font.Bold = true;
    }
    PageHeader->addLabel(QStringLiteral("lPagina"), QStringLiteral("PAGINA:"), {9180, 0, 1620, 240})->Alignment =
        Alignment::Center;
    Pagina = PageHeader->addField(QStringLiteral("Pagina"), QString(), {9180, 280, 720, 240});
    Pagina->SummaryType = SummaryType::PageNumber;
    Pagina->Alignment = Alignment::Right;
    // A short line from the bottom right of the page number up to the left of the count fills the
    // gap between 9900 and 10080 and separates the two like a slash.
    PageHeader->addLine(QStringLiteral("lDiagonal"), 9900, 520, 10080, 280);
    Paginas = PageHeader->addField(QStringLiteral("Paginas"), QString(), {10080, 280, 720, 240});
    Paginas->SummaryType = SummaryType::PageCount;
    // At 8 points "Centro de Costo" fits its column.
    AgregarTitulosColumnas(*PageHeader, 1560, 240, 8,
                           {{QStringLiteral("lCuenta"), QStringLiteral("Cuenta"), 0, 1530},
                            {QStringLiteral("lDescripcion"), QStringLiteral("Descripcion"), 1620, 4950},
                            {QStringLiteral("lCentroCosto"), QStringLiteral("Centro de Costo"), 6660, 1350},
                            {QStringLiteral("lDebe"), QStringLiteral("Debe"), 8100, 1260, true},
                            {QStringLiteral("lHaber"), QStringLiteral("Haber"), 9450, 1350, true}});
    PageHeader->addLine(QStringLiteral("Linea1"), 0, 1840, 10800, 1840);

    Detail = addDetail(QStringLiteral("Detail"), 250);
    IdCuenta = Detail->addField(QStringLiteral("IdCuenta"), QStringLiteral("IdCuenta"), {0, 0, 1530, 240});
    Cuenta = Detail->addField(QStringLiteral("Cuenta"), QStringLiteral("Cuenta"), {1620, 0, 4950, 240});
    CentroDeCosto = Detail->addField(QStringLiteral("CentroDeCosto"), QStringLiteral("CentroDeCosto"), {6660, 0, 1350, 240});
    Debe = Detail->addField(QStringLiteral("Debe"), QStringLiteral("Debe"), {8100, 0, 1260, 240});
    Haber = Detail->addField(QStringLiteral("Haber"), QStringLiteral("Haber"), {9450, 0, 1350, 240});
    // Debe and Haber print with thousands separators and two decimals, right aligned so the
    // decimals line up.
    for (Field* f : {Debe, Haber}) {
        f->OutputFormat = QStringLiteral("#,##0.00");
        f->Alignment = Alignment::Right;
    }
    for (Field* f : {IdCuenta, Cuenta, CentroDeCosto, Debe, Haber})
        f->Font.Size = 9;
    // As its heading: a branch, cost centre and section ("CEN / VEN / MOS")
    // whole in the column's width.
    CentroDeCosto->Font.Size = 8;
    dcRepo = addDataControl(QStringLiteral("dcRepo"));

    ReportFooter = addReportFooter(QStringLiteral("ReportFooter"), 1700);
    ReportFooter->addLine(QStringLiteral("Linea2"), 0, 30, 10800, 30);
    // The totals bind to the same Debe and Haber columns as the detail fields; GrandTotal makes
    // them sums over every row of the entry.
    SumaDebe = ReportFooter->addField(QStringLiteral("SumaDebe"), QStringLiteral("Debe"), {8100, 80, 1260, 240});
    SumaHaber = ReportFooter->addField(QStringLiteral("SumaHaber"), QStringLiteral("Haber"), {9450, 80, 1350, 240});
    for (Field* f : {SumaDebe, SumaHaber}) {
        f->SummaryType = SummaryType::GrandTotal;
        f->OutputFormat = QStringLiteral("#,##0.00");
        f->Alignment = Alignment::Right;
        f->Font.Bold = true;
    }
    // Underlines only the two total columns, from 8100 to 10800.
    ReportFooter->addLine(QStringLiteral("Linea3"), 8100, 350, 10800, 350);
    ReportFooter->addLabel(QStringLiteral("lDetalle"), QStringLiteral("Detalle:"), {0, 440, 900, 240})->Font.Bold =
        true;
    // At twice the row height (480), the field leaves room for a second line of the entry's text.
    Detalle = ReportFooter->addField(QStringLiteral("Detalle"), QStringLiteral("Detalle"), {960, 440, 9840, 480});
    // Each audit pair is a bold label at 1100 with the bound field below it at 1360, both 2600
    // wide. Lefts of 0, 2700, 5400 and 8100 put the last right edge at 10700, inside the 10800
    // printable width. The name serves as both field name and data column, and gets an "l" prefix
    // for the label.
    const auto auditoria = [this](const char* name, const char* caption, int left) {
        Label* l = ReportFooter->addLabel(QStringLiteral("l") + QString::fromLatin1(name), QString::fromLatin1(caption),
                                          {left, 1100, 2600, 240});
        l->Font.Bold = true;
        return ReportFooter->addField(QString::fromLatin1(name), QString::fromLatin1(name), {left, 1360, 2600, 240});
    };
    IdUsuarioCrea = auditoria("IdUsuarioCrea", "Usuario Genera", 0);
    FechaCrea = auditoria("FechaCrea", "Fecha Genera", 2700);
    IdUsuarioActualiza = auditoria("IdUsuarioActualiza", "Usuario Actualiza", 5400);
    FechaActualiza = auditoria("FechaActualiza", "Fecha Actualiza", 8100);
    FechaCrea->OutputFormat = QStringLiteral("dd-MMM-yyyy h:mm AM/PM");
    FechaActualiza->OutputFormat = QStringLiteral("dd-MMM-yyyy h:mm AM/PM");
}

void arPartida::ActiveReport_ReportStart()
{
    ConfigurarPagina(*this, Orientation::Portrait, 720, 720);
}

// AlternarFondo runs for each detail row, which gives the rows their alternating background.
void arPartida::Detail_Format() { AlternarFondo(*Detail); }

bool ImprimirPartida(qint64 IdDiario)
{
    // create gives this call its own instance, unlike the shared one the catalogue reuses; if
    // EjecutarReporte fails, the instance is unloaded here and false goes back.
    arPartida& reporte = create<arPartida>();
    LlenarEncabezado(reporte);
    // The code column prints through ContaFormatoCuentas, which is set on each print because the
    // layout leaves it unformatted.
    reporte.IdCuenta->OutputFormat = ContaFormatoCuentas;
    reporte.Caption = QStringLiteral("DETALLE DE PARTIDA CONTABLE");
    // The entry id goes through numberValue before it is appended to the statement text.
    const QString sentencia = QStringLiteral("Exec juvGetContaDiario @Opcion='03', @IdDiario=")
        + platform::db::numberValue(QString::number(IdDiario));
    if (EjecutarReporte(reporte, sentencia))
        return true;
    reporte.Unload();
    return false;
}
