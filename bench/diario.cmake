# Posting an entry in a company of a million posted journal lines.
add_executable(bench_diario BenchDiario.cpp)
target_link_libraries(bench_diario PRIVATE orvanta_companydb benchmark::benchmark SQLite::SQLite3)
