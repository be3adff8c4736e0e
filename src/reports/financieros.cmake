target_sources(orvanta_reports PRIVATE
  frmRep_BalanceGeneral.cpp frmRep_BalanceGeneral.h
  frmRep_EstadoResultados.cpp frmRep_EstadoResultados.h
  arBalanceGeneral.cpp arBalanceGeneral.h
  frmRep_BalanceAnual.cpp frmRep_BalanceAnual.h
  arAnualIngresosGastos.cpp arAnualIngresosGastos.h
)
