#!/usr/bin/env bash
# Gathers the statement texts the tests send (procedure calls and plain
# statements) into the fuzz run's seeds, one a line.
set -euo pipefail
cd "$(dirname "$0")/.."
grep -rhoE '"(Exec|EXEC|exec|SELECT|Select|select|UPDATE|Update|update) [^"]*"' tests src/ledger src/reports src/lookups src/shell src/inventory \
    | sed -e 's/^"//' -e 's/"$//' -e 's/\\"/"/g' -e 's/{Y-1}/2025/g; s/{Y+5}/2031/g; s/{Y}/2026/g' \
    | grep -v '%' | sort -u > tests/robustness/semillas.txt
wc -l < tests/robustness/semillas.txt
