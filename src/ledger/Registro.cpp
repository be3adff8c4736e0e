#include "Registro.h"

#include "reports/frmRep_BalanceComprobacion.h"

void RegistrarFormulariosContabilidad()
{
    RegistrarCuentas();
    RegistrarCatalogos();
    RegistrarDiario();
    RegistrarBalanceComprobacion();
}
