# Tests of the trial balance and the balance of accounts.
orvanta_add_test(test_balance
  reports/BalanceComprobacionTest.cpp
  LIBS orvanta_ledger)
target_compile_definitions(test_balance PRIVATE ORVANTA_REPORTKIT_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}/platform/reportkit")
