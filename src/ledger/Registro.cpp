#include "Registro.h"

#include "reports/frmCon_LibroVentas.h"
#include "reports/frmRep_BalanceComprobacion.h"
#include "reports/frmRep_CxP.h"

void RegistrarFormulariosContabilidad()
{
    RegistrarCuentas();
    RegistrarCatalogos();
    RegistrarDiario();
    RegistrarBalanceComprobacion();
    RegistrarCxP();
    RegistrarLibroVentas();
}
