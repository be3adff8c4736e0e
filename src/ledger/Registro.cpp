#include "Registro.h"

#include "reports/frmRep_BalanceComprobacion.h"
#include "reports/frmRep_Diario.h"
#include "reports/frmRep_Mayor.h"

void RegistrarFormulariosContabilidad()
{
    RegistrarCuentas();
    RegistrarCatalogos();
    RegistrarDiario();
    RegistrarBalanceComprobacion();
    RegistrarLibroDiario();
    RegistrarMayor();
}
