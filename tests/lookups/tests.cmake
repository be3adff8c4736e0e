# Tests of the lookup dialogs.
orvanta_add_test(test_lookups AUTOMOC
  lookups/ZCuentasContaTest.cpp
  lookups/ZCentroCostoTest.cpp
  LIBS orvanta_lookups)
orvanta_add_test(test_lookups_lists
  lookups/ZConsultasTest.cpp
  lookups/ZConsultas2Test.cpp
  lookups/ZConsultasModosTest.cpp
  lookups/ConsultasFixture.h
  LIBS orvanta_lookups)
