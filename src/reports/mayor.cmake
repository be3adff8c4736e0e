target_sources(orvanta_reports PRIVATE
  frmRep_Mayor.cpp frmRep_Mayor.h
  arMayor.cpp arMayor.h
)
