# Tests of the connection layer (platform/db).
orvanta_add_test(test_db
  platform/db/RecordsetTest.cpp
  platform/db/PackedRowsTest.cpp
  platform/db/StatementsTest.cpp
  platform/db/ConnectionStringTest.cpp
  platform/db/ConnectionTest.cpp
  platform/db/OdbcTest.cpp
  platform/db/EmbeddedTest.cpp
  LIBS orvanta_platform)

orvanta_add_test(test_funciones_db
  shell/FuncionesDBTest.cpp
  shell/FuncionesDBDemoTest.cpp
  LIBS orvanta_shell)
