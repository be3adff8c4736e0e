/*
 * Lays out the portrait trial balance: per account its code, name, opening balance, debits,
 * credits and closing balance, under column headings and a rule in the page header. The
 * constructor builds the bands once. Report start, page start, report end and toolbar clicks are
 * forwarded to the ExportacionVisor member, and report start first sets the page through
 * ConfigurarPagina. Each detail row goes through AplicarSuma with its hidden Suma value, and only
 * then has its code rewritten by FormatoCuenta.
 */
#include "arBalanceComprobacion.h"

#include "shell/Funciones.h"

using namespace platform::reportkit;

namespace {
// Portrait Letter with margins of 700: 10840 twips of printable width.
constexpr int kAncho = 10840;
} // namespace

arBalanceComprobacion::arBalanceComprobacion()
    : Excel(*this, {SectionType::PageHeader, SectionType::PageFooter}, true, QStringLiteral("Balance de Comprobacion"))
{
    // 1700 high: title and two centred range lines, column headings at 1380 and the rule at 1650.
    PageHeader = addPageHeader(QStringLiteral("PageHeader"), 1700);
    const EncabezadoReporte encabezado = AgregarEncabezado(*PageHeader, QStringLiteral("BALANCE DE COMPROBACION"));
    LogCorp = encabezado.LogCorp;
    NomCorp = encabezado.NomCorp;
    lReporte = encabezado.lReporte;
    lRango = PageHeader->addLabel(QStringLiteral("lRango"), QString(), {1440, 720, 7920, 240});
    lRango2 = PageHeader->addLabel(QStringLiteral("lRango2"), QString(), {1440, 960, 7920, 240});
    for (Label* l : {lRango, lRango2})
        l->Alignment = Alignment::Center;
    // Hidden label holding "0" in the header's top right 300 twips.
    Exported = PageHeader->addLabel(QStringLiteral("Exported"), QStringLiteral("0"), {kAncho - 300, 0, 300, 240});
    Exported->Visible = false;
    // Code 0-1440 and name 1500-5100 come first, then four 1400-wide amounts from 5160. Credits
    // end at 9440, where the closing balance begins, and that column ends at 10840, the full
    // width.
    AgregarTitulosColumnas(*PageHeader, 1380, 240, 9,
                           {{QStringLiteral("lCodigo"), QStringLiteral("Codigo"), 0, 1440},
                            {QStringLiteral("lCuenta"), QStringLiteral("Cuenta"), 1500, 3600},
                            {QStringLiteral("lInicial"), QStringLiteral("Saldo Inicial"), 5160, 1400, true},
                            {QStringLiteral("lCargos"), QStringLiteral("Cargos"), 6600, 1400, true},
                            {QStringLiteral("lAbonos"), QStringLiteral("Abonos"), 8040, 1400, true},
                            {QStringLiteral("lSaldo"), QStringLiteral("Saldo Final"), 9440, 1400, true}});
    PageHeader->addLine(QStringLiteral("Linea1"), 0, 1650, kAncho, 1650);

    Detail = addDetail(QStringLiteral("Detail"), 250);
    IdCuenta = Detail->addField(QStringLiteral("IdCuenta"), QStringLiteral("IdCuenta"), {0, 0, 1440, 240});
    Cuenta = Detail->addField(QStringLiteral("Cuenta"), QStringLiteral("Cuenta"), {1500, 0, 3600, 240});
    Inicial = Detail->addField(QStringLiteral("Inicial"), QStringLiteral("Inicial"), {5160, 0, 1400, 240});
    Cargos = Detail->addField(QStringLiteral("Cargos"), QStringLiteral("Cargos"), {6600, 0, 1400, 240});
    Abonos = Detail->addField(QStringLiteral("Abonos"), QStringLiteral("Abonos"), {8040, 0, 1400, 240});
    Saldo = Detail->addField(QStringLiteral("Saldo"), QStringLiteral("Saldo"), {9440, 0, 1400, 240});
    for (Field* f : {Inicial, Cargos, Abonos, Saldo}) {
        f->OutputFormat = QStringLiteral("#,##0.00");
        f->Alignment = Alignment::Right;
    }
    for (Field* f : {IdCuenta, Cuenta, Inicial, Cargos, Abonos, Saldo})
        f->Font.Size = 8;
    // Hidden field bound to Suma, read only by AplicarSuma.
    Suma = Detail->addField(QStringLiteral("Suma"), QStringLiteral("Suma"), {0, 0, 100, 240});
    Suma->Visible = false;
    dcRepo = addDataControl(QStringLiteral("dcRepo"));

    PageFooter = addPageFooter(QStringLiteral("PageFooter"), 600);
    AgregarPieDePagina(*PageFooter, kAncho);
}

void arBalanceComprobacion::ActiveReport_ReportStart()
{
    // Margins of 700 give the 10840 width; the export's start runs after the page is set.
    ConfigurarPagina(*this, Orientation::Portrait, 700, 720);
    Excel.ReportStart();
}

// Each new page is passed on to the export.
void arBalanceComprobacion::ActiveReport_PageStart() { Excel.PageStart(); }

void arBalanceComprobacion::ActiveReport_ReportEnd() { Excel.ReportEnd(); }

void arBalanceComprobacion::ActiveReport_ToolbarClick(const Tool& tool) { Excel.ToolbarClick(tool); }

void arBalanceComprobacion::Detail_BeforePrint()
{
    // AplicarSuma runs before the code is rewritten, so it receives IdCuenta's raw text; swapping
    // the two lines would hand it the masked code.
    AplicarSuma(*Suma, {IdCuenta, Cuenta, Inicial, Cargos, Abonos, Saldo});
    IdCuenta->Text = FormatoCuenta(IdCuenta->Text);
}
