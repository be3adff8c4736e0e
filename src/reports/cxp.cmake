# Accounts payable (frmRep_CxP, arRep_CxPDetallado, arRep_CxPResumido) and the sales book (frmCon_LibroVentas).
target_sources(orvanta_reports PRIVATE
  frmRep_CxP.cpp frmRep_CxP.h
  arRep_CxP.cpp arRep_CxP.h
  arRep_CxPDetallado.cpp arRep_CxPDetallado.h
  arRep_CxPResumido.cpp arRep_CxPResumido.h
  frmCon_LibroVentas.cpp frmCon_LibroVentas.h
)
