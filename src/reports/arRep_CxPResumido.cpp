/*
 * Lays out the payables report per supplier: column headings in the page header, one row per
 * supplier with its balance, and the shared grand total at the end.
 */
#include "arRep_CxPResumido.h"

#include "ReportFrame.h"

using namespace platform::reportkit;

namespace {
// The balance where the detailed report prints it: in view at the preview's zoom.
constexpr int kProveedor = 0, kAnchoProveedor = 5700, kSaldo = 5800, kAnchoSaldo = 1900;
} // namespace

arRep_CxPResumido::arRep_CxPResumido()
{
    // The page header is 330 high: headings at 40 and a rule at 300.
    PageHeader = addPageHeader(QStringLiteral("PageHeader"), 330);
    AgregarTitulosColumnas(*PageHeader, 40, 240, 9,
                           {{QStringLiteral("lProveedor"), QStringLiteral("Proveedor"), kProveedor, kAnchoProveedor},
                            {QStringLiteral("lSaldo"), QStringLiteral("Saldo"), kSaldo, kAnchoSaldo, true}});
    PageHeader->addLine(QStringLiteral("lnTitulos"), 0, 300, kAncho, 300);

    agregarDetalle(250);
    Proveedor = Detail->addField(QStringLiteral("Proveedor"), QStringLiteral("Proveedor"), {kProveedor, 0, kAnchoProveedor, 240});
    Saldo = Detail->addField(QStringLiteral("Saldo"), QStringLiteral("Saldo"), {kSaldo, 0, kAnchoSaldo, 240});
    Saldo->OutputFormat = QStringLiteral("#,##0.00");
    Saldo->Alignment = Alignment::Right;

    // The total uses the Saldo column's position, so it prints under the balances.
    terminar(kSaldo, kAnchoSaldo);
}
