# Tests of the general ledger report.
orvanta_add_test(test_mayor
  reports/MayorTest.cpp
  LIBS orvanta_ledger)
