# Tests of the SAP adjustment forms and the SAP error log.
orvanta_add_test(test_sap
  sap/SapTest.cpp
  LIBS orvanta_sap)
target_compile_definitions(test_sap PRIVATE ORVANTA_REPORTKIT_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}/platform/reportkit")
