#!/usr/bin/env bash
# Gathers the statement texts the tests and the forms send (procedure calls and
# plain statements) into the fuzz run's seeds, one a line.
#   scripts/semillas-fuzz.sh OUTPUT_FILE
set -euo pipefail
SALIDA=$(realpath -m "$1")
cd "$(dirname "$0")/.."
grep -rhoE '"(Exec|EXEC|exec|SELECT|Select|select|UPDATE|Update|update) [^"]*"' tests src \
    | sed -e 's/^"//' -e 's/"$//' -e 's/\\"/"/g' -e 's/{Y-1}/2025/g; s/{Y+5}/2031/g; s/{Y}/2026/g' \
    | grep -v '%' | sort -u > "$SALIDA.tmp"
mv "$SALIDA.tmp" "$SALIDA"
