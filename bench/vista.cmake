# What the user waits for on screen: first preview page, whole report, entry list, peak memory.
# With --empresa [LINEAS]: the same on the generated company, each figure from a new process beside its plain twin.
add_executable(bench_vista BenchVista.cpp EmpresaGrande.h Gemelos.h BenchSesion.h)
target_link_libraries(bench_vista PRIVATE orvanta_reports orvanta_ledger orvanta_companydb benchmark::benchmark
                                          SQLite::SQLite3)
