#pragma once

#include "arRep_CxP.h"

// Accounts payable per supplier: one balance each and the grand total. One
// instance is kept.
class arRep_CxPResumido : public arRep_CxP {
public:
    arRep_CxPResumido();

    platform::reportkit::Section* PageHeader;
    platform::reportkit::Field* Proveedor;
    platform::reportkit::Field* Saldo;
};
