# Tests of the inventory accounting forms.
orvanta_add_test(test_inventario
  inventory/InventarioTest.cpp
  LIBS orvanta_inventory)
