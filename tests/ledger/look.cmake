# One look across the forms.
orvanta_add_test(test_look
  ledger/PartidasFixture.h
  ledger/LookTest.cpp
  LIBS orvanta_ledger)
