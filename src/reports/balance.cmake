target_sources(orvanta_reports PRIVATE
  frmRep_BalanceComprobacion.cpp frmRep_BalanceComprobacion.h
  arBalanceComprobacion.cpp arBalanceComprobacion.h
  arBalance.cpp arBalance.h
)
