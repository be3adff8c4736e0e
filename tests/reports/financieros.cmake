# Tests of the financial statements and the annual report.
orvanta_add_test(test_financieros_db
  companydb/FinancierosProceduresTest.cpp
  companydb/Fixture.cpp companydb/Fixture.h
  LIBS orvanta_companydb)
orvanta_add_test(test_financieros
  reports/FinancierosTest.cpp
  LIBS orvanta_ledger)
target_compile_definitions(test_financieros PRIVATE ORVANTA_REPORTKIT_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}/platform/reportkit")
