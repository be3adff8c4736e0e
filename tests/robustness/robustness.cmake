# Checks that the company file holds under kills, several workstations at once
# and mutated statement texts.
add_library(orvanta_invariantes STATIC robustness/Invariantes.cpp)
target_link_libraries(orvanta_invariantes PUBLIC orvanta_companydb Qt6::Core SQLite::SQLite3)
target_include_directories(orvanta_invariantes PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})

add_executable(orvanta_contabilizador robustness/Contabilizador.cpp)
target_link_libraries(orvanta_contabilizador PRIVATE orvanta_companydb Qt6::Core)

add_executable(test_robustness robustness/MatarContabilizandoTest.cpp robustness/EstacionesALaVezTest.cpp
               robustness/InvariantesTest.cpp)
target_link_libraries(test_robustness PRIVATE orvanta_testmain orvanta_companydb orvanta_invariantes)
target_compile_definitions(test_robustness PRIVATE
  ORVANTA_CONTABILIZADOR="$<TARGET_FILE:orvanta_contabilizador>")
add_dependencies(test_robustness orvanta_contabilizador)
orvanta_shared_headers(test_robustness)
orvanta_run_test(test_robustness TIMEOUT 900)

# The statement fuzz run: a short one here, scripts/fuzz-sentencias.sh runs it longer.
add_executable(orvanta_fuzz_sentencias robustness/FuzzSentencias.cpp)
target_link_libraries(orvanta_fuzz_sentencias PRIVATE orvanta_companydb orvanta_invariantes Qt6::Core)
# Seeded with every statement text the tests and forms send, gathered as the
# run starts (not at each build), so a new area's procedures are fuzzed as soon
# as its tests call them.
add_test(NAME FuzzSentencias.Semillas
         COMMAND ${PROJECT_SOURCE_DIR}/scripts/semillas-fuzz.sh ${CMAKE_CURRENT_BINARY_DIR}/semillas.txt)
set_tests_properties(FuzzSentencias.Semillas PROPERTIES FIXTURES_SETUP semillas_fuzz)
add_test(NAME FuzzSentencias.CorridaCorta
         COMMAND orvanta_fuzz_sentencias ${CMAKE_CURRENT_BINARY_DIR}/semillas.txt 45 0 ${CMAKE_CURRENT_BINARY_DIR})
set_tests_properties(FuzzSentencias.CorridaCorta PROPERTIES TIMEOUT 180 FIXTURES_REQUIRED semillas_fuzz)
# The two longest runs start first, so that no core waits for them at the end.
set_tests_properties(test_robustness FuzzSentencias.Semillas FuzzSentencias.CorridaCorta PROPERTIES COST 1000)
