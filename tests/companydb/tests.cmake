# Tests of the embedded company database.
orvanta_add_test(test_companydb
  companydb/Fixture.cpp companydb/Fixture.h
  companydb/ValuesTest.cpp
  companydb/ReaderTest.cpp
  companydb/StatementsTest.cpp
  companydb/ShellProceduresTest.cpp
  companydb/DatabaseTest.cpp
  companydb/ConsultasProceduresTest.cpp
  LIBS orvanta_companydb)
target_compile_definitions(test_companydb PRIVATE SQLITE3_TOOL="sqlite3")

# Long crafted texts: a reader that is not linear runs into the time-out.
add_executable(test_companydb_scale companydb/ReaderScaleTest.cpp)
target_link_libraries(test_companydb_scale PRIVATE orvanta_testmain orvanta_companydb)
orvanta_shared_headers(test_companydb_scale)
orvanta_run_test(test_companydb_scale TIMEOUT 30)

# Tests of the payables and sales procedures.
orvanta_add_test(test_cxp_db
  companydb/CxPVentasProceduresTest.cpp
  companydb/Fixture.cpp companydb/Fixture.h
  LIBS orvanta_companydb)
