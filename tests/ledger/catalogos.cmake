# Tests of the ledger catalogues.
orvanta_add_test(test_catalogos_db
  companydb/CatalogosProceduresTest.cpp
  companydb/Fixture.cpp companydb/Fixture.h
  LIBS orvanta_companydb)
orvanta_add_test(test_catalogos
  ledger/CatalogosFixture.h
  ledger/RegistroCatalogosTest.cpp
  ledger/frmCat_SucursalesTest.cpp
  ledger/frmCat_TiposPartidasTest.cpp
  ledger/frmCat_PeriodosContablesTest.cpp
  LIBS orvanta_ledger)
