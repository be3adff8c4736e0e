# Speed of the report engine: building pages from 10,000 and 100,000 rows.
add_executable(bench_reportkit ReportBench.cpp)
target_link_libraries(bench_reportkit PRIVATE orvanta_platform benchmark::benchmark)
