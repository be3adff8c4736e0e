#include "Registro.h"

void RegistrarFormulariosContabilidad()
{
    RegistrarCuentas();
    RegistrarCatalogos();
    RegistrarDiario();
}
