target_sources(orvanta_ledger PRIVATE
  RegistroDiario.cpp
  frmMov_PartidasCon.cpp frmMov_PartidasCon.h
  frmMov_PartidasData.cpp frmMov_PartidasData.h
  frmMov_PartidasDet.cpp frmMov_PartidasDet.h
  arPartida.cpp arPartida.h
)
