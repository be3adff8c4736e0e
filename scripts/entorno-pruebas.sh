# Sourced: the environment every test program runs in (offscreen display,
# sanitizer options, the program's locale). Needs the repository root as $PWD.
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export LANG=es_ES.UTF-8 LC_ALL=es_ES.UTF-8
