target_sources(orvanta_reports PRIVATE
  frmRep_Diario.cpp frmRep_Diario.h
  arDiario.cpp arDiario.h
)
