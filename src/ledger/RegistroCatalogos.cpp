// The menu options of the ledger catalogues.
#include "Registro.h"

#include "frmCat_PeriodosContables.h"
#include "frmCat_Sucursales.h"
#include "frmCat_TiposPartidas.h"

#include "shell/OpcionesMenu.h"

using platform::ui::form;

// Each code is tied to a lambda that gets the form through form<> and shows it only when that
// option is chosen, so nothing opens at registration.
void RegistrarCatalogos()
{
    RegistrarOpcionMenu(QStringLiteral("ZC01"), [] { form<frmCat_TiposPartidas>().Show(); });
    RegistrarOpcionMenu(QStringLiteral("ZC03"), [] { form<frmCat_Sucursales>().Show(); });
    RegistrarOpcionMenu(QStringLiteral("ZC04"), [] { form<frmCat_PeriodosContables>().Show(); });
}
