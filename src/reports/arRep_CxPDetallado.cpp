#include "arRep_CxPDetallado.h"

using namespace platform::reportkit;

namespace {
// Columns: document, date, due date, balance, notes.
constexpr int kFactura = 0, kFecha = 2600, kVence = 4200, kSaldo = 5800, kAnchoSaldo = 1900, kNotas = 7900;
} // namespace

arRep_CxPDetallado::arRep_CxPDetallado()
{
    PageHeader = addPageHeader(QStringLiteral("PageHeader"), 0);

    ghProveedores = addGroupHeader(QStringLiteral("ghProveedores"), QStringLiteral("IdProveedor"), 640);
    IdProveedor = ghProveedores->addField(QStringLiteral("IdProveedor"), QStringLiteral("IdProveedor"), {0, 60, 1200, 250});
    Nombre = ghProveedores->addField(QStringLiteral("Nombre"), QStringLiteral("Nombre"), {1300, 60, 8000, 250});
    for (Field* f : {IdProveedor, Nombre})
        f->Font.Bold = true;
    const auto titulo = [this](const char* caption, int left, int width, bool derecha) {
        Label* l = ghProveedores->addLabel(QStringLiteral("l") + QString::fromLatin1(caption), QString::fromLatin1(caption),
                                           {left, 340, width, 240});
        l->Font.Bold = true;
        l->Font.Size = 9;
        if (derecha)
            l->Alignment = Alignment::Right;
    };
    titulo("Documento", kFactura, 2500, false);
    titulo("Fecha", kFecha, 1500, false);
    titulo("Vence", kVence, 1500, false);
    titulo("Saldo", kSaldo, kAnchoSaldo, true);
    titulo("Notas", kNotas, 7220, false);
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
    SaldoProveedor = saldoEntreLineas(*gfProveedores, QStringLiteral("SaldoProveedor"), kSaldo, kAnchoSaldo);
    SaldoProveedor->SummaryType = SummaryType::SubTotal;

    terminar(kSaldo, kAnchoSaldo);
}
