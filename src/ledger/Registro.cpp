/*
 * RegistrarFormulariosContabilidad gathers the ledger's form registrations in one call, running
 * each form's registration function in turn; the report ones are declared by the included report
 * headers.
 */
#include "Registro.h"

#include "reports/frmCon_LibroVentas.h"
#include "reports/frmRep_BalanceAnual.h"
#include "reports/frmRep_BalanceComprobacion.h"
#include "reports/frmRep_BalanceGeneral.h"
#include "reports/frmRep_CxP.h"
#include "reports/frmRep_Diario.h"
#include "reports/frmRep_EstadoResultados.h"
#include "reports/frmRep_Mayor.h"

void RegistrarFormulariosContabilidad()
{
    RegistrarCuentas();
    RegistrarCatalogos();
    RegistrarDiario();
    RegistrarBalanceComprobacion();
    RegistrarLibroDiario();
    RegistrarBalanceGeneral();
    RegistrarEstadoResultados();
    RegistrarBalanceAnual();
    RegistrarMayor();
    RegistrarCxP();
    RegistrarLibroVentas();
}
