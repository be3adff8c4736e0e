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
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVANTA_SANITIZE=ON -DORVANTA_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j"$(nproc)"

. scripts/entorno-pruebas.sh
ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)"
