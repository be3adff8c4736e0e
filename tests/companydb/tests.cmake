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
