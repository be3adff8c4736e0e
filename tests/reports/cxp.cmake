# Tests of the accounts payable report and the sales book.
orvanta_add_test(test_cxp
  reports/CxPTest.cpp
  reports/LibroVentasTest.cpp
  LIBS orvanta_ledger)
