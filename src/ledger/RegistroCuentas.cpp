// The chart of accounts in the menu's dispatch.
#include "Registro.h"

#include "frmCat_Cuentas.h"

#include "shell/OpcionesMenu.h"

void RegistrarCuentas()
{
    RegistrarOpcionMenu(QStringLiteral("ZC00"), [] { platform::ui::form<frmCat_Cuentas>().Show(); });
}
