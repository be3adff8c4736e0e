# What the user waits for on screen: first preview page, whole report, entry list, peak memory.
add_executable(bench_vista BenchVista.cpp)
target_link_libraries(bench_vista PRIVATE orvanta_platform benchmark::benchmark)
