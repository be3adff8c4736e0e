# The balances kept at posting against a recount, the upgrade that builds them,
# and the command that compares them on a user's file.
orvanta_add_test(test_saldos_db
  companydb/SaldosGuardadosTest.cpp
  companydb/Fixture.cpp companydb/Fixture.h
  LIBS orvanta_companydb)
target_compile_definitions(test_saldos_db PRIVATE
  ORVANTA_COMPROBAR_SALDOS="$<TARGET_FILE:orvanta-comprobar-saldos>")
add_dependencies(test_saldos_db orvanta-comprobar-saldos)
