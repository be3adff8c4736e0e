#!/usr/bin/env bash
# Runs the statement fuzz run under the sanitizers for as long as asked.
#   scripts/fuzz-sentencias.sh [SECONDS=3600] [RANDOM_SEED] [FINDINGS_FOLDER=fuzz-hallazgos]
# Prints the speed once a minute and, at its end, the inputs tried, accepted,
# the rate, the findings and the duration, with the machine's load beside them;
# a finding is saved in the folder (the statement and what broke) and the
# script exits 1.
set -euo pipefail
cd "$(dirname "$0")/.."
SEGUNDOS=${1:-3600}
AZAR=${2:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}
HALLAZGOS=${3:-fuzz-hallazgos}
BUILD=build-test
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVANTA_SANITIZE=ON >/dev/null
cmake --build "$BUILD" --target orvanta_fuzz_sentencias
scripts/semillas-fuzz.sh "$BUILD/tests/semillas.txt"
. scripts/entorno-pruebas.sh
mkdir -p "$HALLAZGOS"
echo "carga al empezar: $(cut -d' ' -f1-3 /proc/loadavg) en $(nproc) procesadores"
estado=0
"$BUILD/tests/orvanta_fuzz_sentencias" "$BUILD/tests/semillas.txt" "$SEGUNDOS" "$AZAR" "$HALLAZGOS" || estado=$?
echo "carga al terminar: $(cut -d' ' -f1-3 /proc/loadavg) en $(nproc) procesadores"
exit "$estado"
