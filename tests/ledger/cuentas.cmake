# Tests of the chart of accounts.
orvanta_add_test(test_cuentas_db
  companydb/CuentasProceduresTest.cpp
  companydb/Fixture.cpp companydb/Fixture.h
  LIBS orvanta_companydb)
orvanta_add_test(test_cuentas
  ledger/CuentasFixture.h
  ledger/CuentasListaTest.cpp
  ledger/CuentasDataTest.cpp
  ledger/CuentasSumasTest.cpp
  ledger/CuentasMascaraTest.cpp
  ledger/CuentasCatalogoTest.cpp
  LIBS orvanta_ledger)
