# The books at scale: five million posted lines (or the size given), each
# figure beside its plain SQLite twin. Run from a Release build:
#   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build build-bench --target bench_escala
#   build-bench/bench/bench_escala [LINES]
add_executable(bench_escala BenchEscala.cpp EmpresaGrande.h Gemelos.h)
target_link_libraries(bench_escala PRIVATE orvanta_platform orvanta_companydb SQLite::SQLite3)
