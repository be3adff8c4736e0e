# The chart of accounts on a company of 20,000 accounts: the list's statement
# and the list form's grid fill.
add_executable(bench_cuentas BenchCuentas.cpp)
target_link_libraries(bench_cuentas PRIVATE orvanta_ledger orvanta_companydb benchmark::benchmark SQLite::SQLite3)
