target_sources(orvanta_ledger PRIVATE
  RegistroCatalogos.cpp
  Catalogos.cpp Catalogos.h
  frmCat_Sucursales.cpp frmCat_Sucursales.h
  frmCat_SucursalesData.cpp frmCat_SucursalesData.h
  frmCat_SucursalesAdd.cpp frmCat_SucursalesAdd.h
  frmCat_TiposPartidas.cpp frmCat_TiposPartidas.h
  frmCat_TiposPartidasData.cpp frmCat_TiposPartidasData.h
  frmCat_PeriodosContables.cpp frmCat_PeriodosContables.h
  frmCat_PeriodosData.cpp frmCat_PeriodosData.h
  frmCat_PeriodosLog.cpp frmCat_PeriodosLog.h
)
