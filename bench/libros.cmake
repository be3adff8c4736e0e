# The books of the ledger on a company of a million posted lines: statements,
# the trial balance's report run, and the plain SQLite query beside each.
add_executable(bench_libros BenchLibros.cpp EmpresaGrande.h BenchSesion.h)
target_link_libraries(bench_libros PRIVATE orvanta_reports orvanta_companydb benchmark::benchmark SQLite::SQLite3)
