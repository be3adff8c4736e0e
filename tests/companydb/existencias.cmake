# Tests of inventory accounting in the company database.
orvanta_add_test(test_existencias_db
  companydb/ExistenciasProceduresTest.cpp companydb/ExistenciasContabilizacionTest.cpp
  companydb/ExistenciasReportesTest.cpp companydb/ExistenciasModeloTest.cpp
  companydb/Fixture.cpp companydb/Fixture.h
  LIBS orvanta_companydb)
# SAP adjustments and the SAP error log in the company database.
orvanta_add_test(test_sap_db
  companydb/SapProceduresTest.cpp
  companydb/Fixture.cpp companydb/Fixture.h
  LIBS orvanta_companydb)
