/*
 * Lays out the portrait balance of accounts: a header with title, date line and column headings,
 * and one detail line per account with code, name and balance. ImprimirBalanceSaldos reads the
 * server date and creates a fresh layout. It then fills the header, sets the code mask and the
 * date line, and runs the query. Detail_BeforePrint hands each row's hidden Suma value and its
 * visible fields to AplicarSuma.
 */
#include "arBalance.h"

#include "ReportFrame.h"

#include "shell/FuncionesDB.h"
#include "shell/Globales.h"

#include "platform/reportkit/Format.h"

using namespace platform::reportkit;

namespace {
// Portrait Letter with margins of 720: 10800 twips of printable width.
constexpr int kAncho = 10800;
} // namespace

arBalance::arBalance()
{
    PageHeader = addPageHeader(QStringLiteral("PageHeader"), 1400);
    const EncabezadoReporte encabezado = AgregarEncabezado(*PageHeader, QStringLiteral("BALANCE DE SALDOS"));
    LogCorp = encabezado.LogCorp;
    NomCorp = encabezado.NomCorp;
    lReporte = encabezado.lReporte;
    lRango = PageHeader->addLabel(QStringLiteral("lRango"), QString(), {1440, 720, 7920, 240});
    lRango->Alignment = Alignment::Center;
    // The three columns fill the width exactly: Saldo ends at 8700 + 2100 = 10800.
    AgregarTitulosColumnas(*PageHeader, 1080, 240, 10,
                           {{QStringLiteral("lCodigo"), QStringLiteral("Codigo"), 0, 1800},
                            {QStringLiteral("lCuenta"), QStringLiteral("Cuenta"), 1900, 6700},
                            {QStringLiteral("lSaldo"), QStringLiteral("Saldo"), 8700, 2100, true}});
    PageHeader->addLine(QStringLiteral("Linea1"), 0, 1360, kAncho, 1360);

    Detail = addDetail(QStringLiteral("Detail"), 250);
    IdCuenta = Detail->addField(QStringLiteral("IdCuenta"), QStringLiteral("IdCuenta"), {0, 0, 1800, 240});
    Cuenta = Detail->addField(QStringLiteral("Cuenta"), QStringLiteral("Cuenta"), {1900, 0, 6700, 240});
    Saldo = Detail->addField(QStringLiteral("Saldo"), QStringLiteral("Saldo"), {8700, 0, 2100, 240});
    Saldo->OutputFormat = QStringLiteral("#,##0.00");
    Saldo->Alignment = Alignment::Right;
    for (Field* f : {IdCuenta, Cuenta, Saldo})
        f->Font.Size = 9;
    // Hidden 100-twip field bound to Suma, read only through AplicarSuma in Detail_BeforePrint.
    Suma = Detail->addField(QStringLiteral("Suma"), QStringLiteral("Suma"), {0, 0, 100, 240});
    Suma->Visible = false;
    dcRepo = addDataControl(QStringLiteral("dcRepo"));

    PageFooter = addPageFooter(QStringLiteral("PageFooter"), 600);
    AgregarPieDePagina(*PageFooter, kAncho);
}

void arBalance::ActiveReport_ReportStart()
{
    ConfigurarPagina(*this, Orientation::Portrait, 720, 720);
}

void arBalance::Detail_BeforePrint() { AplicarSuma(*Suma, {IdCuenta, Cuenta, Saldo}); }

bool ImprimirBalanceSaldos()
{
    QDateTime hoy;
    // The date is read before any layout is created, so a database error returns false with
    // nothing to unload.
    try {
        hoy = FechaServidor();
    } catch (const platform::db::DbError& e) {
        MsgError(e.message());
        return false;
    }
    arBalance& reporte = create<arBalance>();
    LlenarEncabezado(reporte);
    // The global account mask is applied as IdCuenta's output format rather than by rewriting each
    // row's text.
    reporte.IdCuenta->OutputFormat = ContaFormatoCuentas;
    reporte.lRango->Caption = QStringLiteral("AL: ") + formatValue(hoy.date(), QStringLiteral("dd-MMM-yyyy"));
    // On success the report stays loaded; when EjecutarReporte fails it is unloaded and false is
    // returned.
    if (EjecutarReporte(reporte, QStringLiteral("Exec juvGetContaCuentas @Opcion='08'")))
        return true;
    reporte.Unload();
    return false;
}
