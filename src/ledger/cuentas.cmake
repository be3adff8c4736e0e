target_sources(orvanta_ledger PRIVATE
  RegistroCuentas.cpp
  frmCat_Cuentas.cpp frmCat_Cuentas.h
  frmCat_CuentasData.cpp frmCat_CuentasData.h
  frmCat_CuentasSumas.cpp frmCat_CuentasSumas.h
  frmCat_CuentasSumasData.cpp frmCat_CuentasSumasData.h
  arCatalogoContable.cpp arCatalogoContable.h
)
