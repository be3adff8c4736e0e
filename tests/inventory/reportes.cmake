# Tests of the inventory report forms and their layouts.
orvanta_add_test(test_inventario_reportes
  inventory/ReportesInventarioTest.cpp
  inventory/KardexTest.cpp
  LIBS orvanta_inventory)
target_compile_definitions(test_inventario_reportes PRIVATE ORVANTA_REPORTKIT_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}/platform/reportkit")
