/*
 * Lays out the payables report by document on top of the shared payables frame. Suppliers are
 * grouped on IdProveedor, each group header carrying the supplier and the column headings. Each
 * detail row shows a document with its dates, balance and notes, and the group footer shows the
 * supplier's subtotal. terminar is called last, so the page footer and the grand-total report
 * footer follow the group bands.
 */
#include "arRep_CxPDetallado.h"

#include "ReportFrame.h"

using namespace platform::reportkit;

namespace {
// Columns: document, date, due date, balance, notes.
constexpr int kFactura = 0, kFecha = 2600, kVence = 4200, kSaldo = 5800, kAnchoSaldo = 1900, kNotas = 7900;
} // namespace

arRep_CxPDetallado::arRep_CxPDetallado()
{
    // A page header of height 0 takes no space; the headings repeat in each supplier's group
    // header.
    PageHeader = addPageHeader(QStringLiteral("PageHeader"), 0);

    // The group breaks when IdProveedor changes from one row to the next.
    ghProveedores = addGroupHeader(QStringLiteral("ghProveedores"), QStringLiteral("IdProveedor"), 640);
    IdProveedor = ghProveedores->addField(QStringLiteral("IdProveedor"), QStringLiteral("IdProveedor"), {0, 60, 1200, 250});
    Nombre = ghProveedores->addField(QStringLiteral("Nombre"), QStringLiteral("Nombre"), {1300, 60, 8000, 250});
    for (Field* f : {IdProveedor, Nombre})
        f->Font.Bold = true;
    // Each column starts after a gap: 2500 ends at 2500 and the next starts at 2600, and Notas
    // ends at 7900 + 7220 = 15120, which is kAncho.
    AgregarTitulosColumnas(*ghProveedores, 340, 240, 9,
                           {{QStringLiteral("lDocumento"), QStringLiteral("Documento"), kFactura, 2500},
                            {QStringLiteral("lFecha"), QStringLiteral("Fecha"), kFecha, 1500},
                            {QStringLiteral("lVence"), QStringLiteral("Vence"), kVence, 1500},
                            {QStringLiteral("lSaldo"), QStringLiteral("Saldo"), kSaldo, kAnchoSaldo, true},
                            {QStringLiteral("lNotas"), QStringLiteral("Notas"), kNotas, 7220}});
    // The rule at 610 closes the 640-high group header under the headings at 340.
    ghProveedores->addLine(QStringLiteral("lnProveedor"), 0, 610, kAncho, 610);

    agregarDetalle(250);
    Factura = Detail->addField(QStringLiteral("Factura"), QStringLiteral("Factura"), {kFactura, 0, 2500, 240});
    Fecha = Detail->addField(QStringLiteral("Fecha"), QStringLiteral("Fecha"), {kFecha, 0, 1500, 240});
    Vence = Detail->addField(QStringLiteral("Vence"), QStringLiteral("Vence"), {kVence, 0, 1500, 240});
    for (Field* f : {Fecha, Vence})
        f->OutputFormat = QStringLiteral("dd-MMM-yyyy");
    Saldo = Detail->addField(QStringLiteral("Saldo"), QStringLiteral("Saldo"), {kSaldo, 0, kAnchoSaldo, 240});
    Saldo->OutputFormat = QStringLiteral("#,##0.00");
    Saldo->Alignment = Alignment::Right;
    Descripcion = Detail->addField(QStringLiteral("Descripcion"), QStringLiteral("Descripcion"), {kNotas, 0, 7220, 240});

    gfProveedores = addGroupFooter(QStringLiteral("gfProveedores"), ghProveedores, 400);
    // Placed at the Saldo column's left and width, so the subtotal lines up under the balances.
    SaldoProveedor = saldoEntreLineas(*gfProveedores, QStringLiteral("SaldoProveedor"), kSaldo, kAnchoSaldo);
    // SubTotal sums Saldo within each supplier group.
    SaldoProveedor->SummaryType = SummaryType::SubTotal;

    terminar(kSaldo, kAnchoSaldo);
}
