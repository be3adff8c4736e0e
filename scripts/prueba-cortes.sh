#!/usr/bin/env bash
# Kills posting workstations many times and runs several at once, under the
# sanitizers: ./test.sh does a few kills, this as many as asked.
#   scripts/prueba-cortes.sh [KILLS=150]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=build-test
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVANTA_SANITIZE=ON >/dev/null
cmake --build "$BUILD" --target test_robustness
. scripts/entorno-pruebas.sh
ORVANTA_CORTES=${1:-150} "$BUILD/tests/test_robustness"
