#include "Registro.h"

#include "reports/frmRep_BalanceComprobacion.h"
#include "reports/frmRep_Mayor.h"

void RegistrarFormulariosContabilidad()
{
    RegistrarCuentas();
    RegistrarCatalogos();
    RegistrarDiario();
    RegistrarBalanceComprobacion();
    RegistrarMayor();
}
