# Tests of the books' cell export and of the journal book.
orvanta_add_test(test_libro_diario
  reports/ExportacionCeldasTest.cpp
  reports/DiarioTest.cpp
  LIBS orvanta_ledger)
