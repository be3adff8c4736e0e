# Tests of inventory accounting in the company database.
orvanta_add_test(test_existencias_db
  companydb/ExistenciasProceduresTest.cpp
  companydb/Fixture.cpp companydb/Fixture.h
  LIBS orvanta_companydb)
