#pragma once

#include "arRep_CxP.h"

// Accounts payable by document: the open documents grouped by supplier, with
// the supplier's subtotal and the grand total. One instance is kept.
class arRep_CxPDetallado : public arRep_CxP {
public:
    arRep_CxPDetallado();

    platform::reportkit::Section* PageHeader;
    platform::reportkit::Section* ghProveedores;
    platform::reportkit::Section* gfProveedores;
    platform::reportkit::Field* IdProveedor;
    platform::reportkit::Field* Nombre;
    platform::reportkit::Field* Factura;
    platform::reportkit::Field* Fecha;
    platform::reportkit::Field* Vence;
    platform::reportkit::Field* Saldo;
    platform::reportkit::Field* Descripcion;
    platform::reportkit::Field* SaldoProveedor;
};
