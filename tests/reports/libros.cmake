# Tests of the books of the ledger.
orvanta_add_test(test_libros_db
  companydb/LibrosProceduresTest.cpp
  companydb/Fixture.cpp companydb/Fixture.h
  LIBS orvanta_companydb)
