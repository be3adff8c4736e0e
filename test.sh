#!/usr/bin/env bash
# Installs what is missing, builds with the sanitizers and runs every test.
set -euo pipefail
cd "$(dirname "$0")"

# Qt's check macros only log inside a GoogleTest body: the test still passes.
if grep -rnE 'QTRY_|QVERIFY|QCOMPARE' tests/; then
    echo "test.sh: tests/ uses Qt's check macros (above); use ASSERT_*/EXPECT_* and testing_support::waitUntil" >&2
    exit 1
fi

scripts/install-deps.sh

BUILD=build-test
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVANTA_SANITIZE=ON >/dev/null
cmake --build "$BUILD" -j"$(nproc)"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export LANG=es_ES.UTF-8 LC_ALL=es_ES.UTF-8
ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)"
