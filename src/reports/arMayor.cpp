/*
 * Builds the general ledger layout in code and keeps each account's running balance while it
 * prints. The report header holds the titles, a group header breaks on IdCuenta and repeats on
 * every page, one detail row prints per journal line, and a group footer closes each account. The
 * balance lives in saldo_ and follows a fixed order of hooks. ActiveReport_ReportStart clears it,
 * the account's first header seeds it with SaldoInicial, each detail row adds Debe and Haber and
 * shows the total, and the footer clears it again. Headers repeated on later pages show
 * "VIENEN...:" with the balance so far instead of the opening balance.
 */
#include "arMayor.h"

#include "ReportFrame.h"

#include "shell/Funciones.h"

#include "platform/reportkit/Format.h"

using namespace platform::reportkit;

namespace {
// Landscape Letter with margins of 700: 14440 twips of printable width.
constexpr int kAncho = 14440;

// Columns of the lines, shared by the headings and the detail: left, width.
struct Columna {
    // Heading text; with its spaces removed it also forms the heading label's name.
    const char* titulo;
    int left;
    int width;
    // Right-aligned column; the detail fields of these columns are right-aligned too.
    bool derecha;
};
// Each column starts 60 twips after the previous one ends, for example 0 + 900 = 900, then 960.
// The last one ends at 12980 + 1460 = 14440, which is kAncho.
constexpr Columna kInterno{"Interno", 0, 900, false};
constexpr Columna kNumero{"Numero", 960, 800, false};
constexpr Columna kTipo{"Tipo", 1820, 1700, false};
constexpr Columna kFecha{"Fecha", 3580, 1200, false};
constexpr Columna kCentro{"Centro de Costo", 4840, 1600, false};
// The longest detail of the demo company, "Ventas al contado de la semana, sala
// de ventas", whole at 8 points.
constexpr Columna kDetalle{"Detalle", 6500, 3500, false};
constexpr Columna kCargos{"Cargos", 10060, 1400, true};
constexpr Columna kAbonos{"Abonos", 11520, 1400, true};
constexpr Columna kSaldo{"Saldo", 12980, 1460, true};

// Used for the running balance on each detail row and for the balance carried over on repeated
// headers.
const QString kFormatoSaldo = QStringLiteral("##,##0.00");
} // namespace

arMayor::arMayor()
{
    ReportHeader = addReportHeader(QStringLiteral("ReportHeader"), 1320);
    // The shared header builder returns its logo and labels, which are kept as members so callers
    // can set their captions.
    const EncabezadoReporte encabezado = AgregarEncabezado(*ReportHeader, QStringLiteral("MAYOR GENERAL"));
    LogCorp = encabezado.LogCorp;
    NomCorp = encabezado.NomCorp;
    lReporte = encabezado.lReporte;
    // Left empty here. The range and extra lines are placed 240 apart under the report title.
    lRango = ReportHeader->addLabel(QStringLiteral("lRango"), QString(), {1440, 720, 7920, 240});
    lOtros = ReportHeader->addLabel(QStringLiteral("lOtros"), QString(), {1440, 960, 7920, 240});
    // Centred over the landscape page.
    for (Label* l : {NomCorp, lReporte, lRango, lOtros}) {
        // With left at 1440, lRango and lOtros end at 1440 + 11560 = 13000, which leaves 1440
        // before the printable edge.
        l->Width = kAncho - 2 * 1440;
        l->Alignment = Alignment::Center;
    }

    // The group breaks when IdCuenta changes from one row to the next. The header is 720 twips
    // high, enough for the account line, the headings and the rule.
    ghCuenta = addGroupHeader(QStringLiteral("ghCuenta"), QStringLiteral("IdCuenta"), 720);
    // Because the header is printed again on each page, ghCuenta_BeforePrint has to tell an
    // account's first header from the repeats.
    ghCuenta->RepeatStyle = RepeatStyle::OnPage;
    ghCuenta->Format = [this] { ghCuenta_Format(); };
    ghCuenta->BeforePrint = [this] { ghCuenta_BeforePrint(); };
    fCuenta = ghCuenta->addField(QStringLiteral("fCuenta"), QStringLiteral("IdCuenta"), {0, 60, 1800, 260});
    Cuenta = ghCuenta->addField(QStringLiteral("Cuenta"), QStringLiteral("Cuenta"), {1900, 60, 7900, 260});
    // The caption ends 60 twips before the Saldo column: 12980 - 10060 - 60 = 2860 twips wide.
    lbxSaldo = ghCuenta->addLabel(QStringLiteral("lbxSaldo"), QStringLiteral("Saldo Inicial...:"),
                                  {kCargos.left, 60, kSaldo.left - kCargos.left - 60, 260});
    lbxSaldo->Alignment = Alignment::Right;
    fSaldo = ghCuenta->addField(QStringLiteral("fSaldo"), QStringLiteral("SaldoInicial"), {kSaldo.left, 60, kSaldo.width, 260});
    // On repeated headers this field's text is replaced by the balance carried over.
    fSaldo->OutputFormat = QStringLiteral("#,##0.00");
    fSaldo->Alignment = Alignment::Right;
    for (Field* f : {fCuenta, Cuenta, fSaldo})
        f->Font.Bold = true;
    lbxSaldo->Font.Bold = true;
    for (const Columna& c : {kInterno, kNumero, kTipo, kFecha, kCentro, kDetalle, kCargos, kAbonos, kSaldo}) {
        // The headings sit at top 400, are 240 high and use 9 points, under the account line at
        // 60.
        AgregarTituloColumna(*ghCuenta, 400, 240, 9,
                             {QStringLiteral("lt") + QString::fromLatin1(c.titulo).remove(QLatin1Char(' ')),
                              QString::fromLatin1(c.titulo), c.left, c.width, c.derecha});
    }
    // The rule at 680 separates the headings from the rows and stays inside the 720-high band.
    ghCuenta->addLine(QStringLiteral("lnTitulos"), 0, 680, kAncho, 680);

    Detail = addDetail(QStringLiteral("Detail"), 240);
    // Every detail field is 240 high and uses 8 points. The amount columns are right-aligned.
    const auto campo = [this](const char* name, const char* column, const Columna& c) {
        Field* f = Detail->addField(QString::fromLatin1(name), QString::fromLatin1(column), {c.left, 0, c.width, 240});
        f->Font.Size = 8;
        if (c.derecha)
            f->Alignment = Alignment::Right;
        return f;
    };
    IdDiario = campo("IdDiario", "IdDiario", kInterno);
    Numero = campo("Numero", "Numero", kNumero);
    TipoPartida = campo("TipoPartida", "TipoPartida", kTipo);
    Fecha = campo("Fecha", "Fecha", kFecha);
    Fecha->OutputFormat = QStringLiteral("dd-mmm-yyyy");
    CentroDeCosto = campo("CentroDeCosto", "CentroDeCosto", kCentro);
    Detalle = campo("Detalle", "Detalle", kDetalle);
    fDebe = campo("fDebe", "Debe", kCargos);
    fHaber = campo("fHaber", "Haber", kAbonos);
    for (Field* f : {fDebe, fHaber})
        f->OutputFormat = QStringLiteral("#,##0.00");
    // A label, not a bound field: its caption is the running balance set in Detail_BeforePrint.
    lSaldo = Detail->addLabel(QStringLiteral("lSaldo"), QString(), {kSaldo.left, 0, kSaldo.width, 240});
    lSaldo->Font.Size = 8;
    lSaldo->Alignment = Alignment::Right;
    dcRepo = addDataControl(QStringLiteral("dcRepo"));

    // Its BeforePrint readies the state for the next account.
    gfCuenta = addGroupFooter(QStringLiteral("gfCuenta"), ghCuenta, 200);
    gfCuenta->BeforePrint = [this] { gfCuenta_BeforePrint(); };
    gfCuenta->addLine(QStringLiteral("lnCuenta"), 0, 80, kAncho, 80);

    PageFooter = addPageFooter(QStringLiteral("PageFooter"), 600);
    AgregarPieDePagina(*PageFooter, kAncho);
}

void arMayor::ActiveReport_ReportStart()
{
    // Landscape with margins of 700, which matches the 14440-twip width the columns use.
    ConfigurarPagina(*this, Orientation::Landscape, 700, 700);
    // Reset on every run, so a run that follows another starts with a fresh account and a zero
    // balance.
    nuevaCuenta_ = true;
    saldo_.reset();
}

void arMayor::ghCuenta_Format()
{
    // Every header of the account shows its code through the mask, the
    // repeated ones as well.
    fCuenta->Text = FormatoCuenta(fCuenta->Text);
}

void arMayor::ghCuenta_BeforePrint()
{
    // Only the account's first header seeds the balance. Every later header for the same account
    // is a page repeat.
    if (nuevaCuenta_) {
        saldo_.reset();
        // The balance starts from the row's SaldoInicial value.
        saldo_.add(fSaldo->DataValue);
        lbxSaldo->Caption = QStringLiteral("Saldo Inicial...:");
        nuevaCuenta_ = false;
    } else {
        lbxSaldo->Caption = QStringLiteral("VIENEN...:");
        // For example, with an opening balance of 100 and lines of +50 and -30 printed on the
        // previous page, the repeated header shows VIENEN 120.00.
        fSaldo->Text = formatValue(saldo_.value(), kFormatoSaldo);
    }
}

void arMayor::Detail_Format()
{
    // A row without a line (an account that did not move in the range) prints
    // the account's header alone.
    Detail->Visible = !IdDiario->DataValue.isNull();
}

void arMayor::Detail_BeforePrint()
{
    // Credits come negative in this answer: both amounts are added.
    saldo_.add(fDebe->DataValue);
    saldo_.add(fHaber->DataValue);
    // Each row shows the balance after its own line. With an opening balance of 100 and a line
    // with Debe 50 and Haber -30, the row shows 120.00.
    lSaldo->Caption = formatValue(saldo_.value(), kFormatoSaldo);
}

void arMayor::gfCuenta_BeforePrint()
{
    // With the flag set again, the next account's first header seeds the balance from its own
    // SaldoInicial.
    nuevaCuenta_ = true;
    saldo_.reset();
}
