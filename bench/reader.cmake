# The statement reader on long crafted texts: time per character stays flat.
add_executable(bench_reader BenchReader.cpp)
target_link_libraries(bench_reader PRIVATE orvanta_companydb benchmark::benchmark)
