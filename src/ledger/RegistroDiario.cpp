// The menu option of the journal entries.
#include "Registro.h"

#include "frmMov_PartidasCon.h"

#include "shell/OpcionesMenu.h"

using platform::ui::form;

void RegistrarDiario()
{
    RegistrarOpcionMenu(QStringLiteral("ZM00"), [] { form<frmMov_PartidasCon>().Show(); });
}
