# Tests of the journal entries.
orvanta_add_test(test_diario_db
  companydb/DiarioProceduresTest.cpp
  companydb/DiarioSaldosTest.cpp
  companydb/DiarioMigracionTest.cpp
  companydb/DemoContableTest.cpp
  companydb/Fixture.cpp companydb/Fixture.h
  LIBS orvanta_companydb)
orvanta_add_test(test_diario
  ledger/PartidasFixture.h
  ledger/PartidasCaminoTest.cpp
  ledger/PartidasTest.cpp
  ledger/PartidasListaTest.cpp
  LIBS orvanta_ledger)
