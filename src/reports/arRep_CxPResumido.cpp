#include "arRep_CxPResumido.h"

using namespace platform::reportkit;

namespace {
// The balance where the detailed report prints it: in view at the preview's zoom.
constexpr int kProveedor = 0, kAnchoProveedor = 5700, kSaldo = 5800, kAnchoSaldo = 1900;
} // namespace

arRep_CxPResumido::arRep_CxPResumido()
{
    PageHeader = addPageHeader(QStringLiteral("PageHeader"), 330);
    for (auto [name, caption, left, width] : {std::tuple{"lProveedor", "Proveedor", kProveedor, kAnchoProveedor},
                                              std::tuple{"lSaldo", "Saldo", kSaldo, kAnchoSaldo}}) {
        Label* l = PageHeader->addLabel(QString::fromLatin1(name), QString::fromLatin1(caption), {left, 40, width, 240});
        l->Font.Bold = true;
        l->Font.Size = 9;
        if (left == kSaldo)
            l->Alignment = Alignment::Right;
    }
    PageHeader->addLine(QStringLiteral("lnTitulos"), 0, 300, kAncho, 300);

    agregarDetalle(250);
    Proveedor = Detail->addField(QStringLiteral("Proveedor"), QStringLiteral("Proveedor"), {kProveedor, 0, kAnchoProveedor, 240});
    Saldo = Detail->addField(QStringLiteral("Saldo"), QStringLiteral("Saldo"), {kSaldo, 0, kAnchoSaldo, 240});
    Saldo->OutputFormat = QStringLiteral("#,##0.00");
    Saldo->Alignment = Alignment::Right;

    terminar(kSaldo, kAnchoSaldo);
}
