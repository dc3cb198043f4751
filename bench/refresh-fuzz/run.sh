#!/usr/bin/env bash
# Bounded fuzz of the whole refresh: the demo target refreshed from prepared DBF files with one
# file damaged per run (header, field descriptors, truncation, garbage, record bytes, record
# count). Counts crashes, hangs, exit statuses and "wrong data at exit 0" (a refresh that ends
# clean although the target's tables differ from those of a clean refresh).
# Usage: bench/refresh-fuzz/run.sh [BUILD_DIR] [RUNS] [SEED]   (defaults: build, 300, from the clock)
#        further options go to refresh_fuzz.py (--timeout S, --out DIR, --keep-all).
# Needs the targets zvt, zvt-dbf and zvt-install in BUILD_DIR and python3 (standard library).
# Faults are kept in bench/refresh-fuzz/out/ (not committed); exit status 1 when any was found.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exec nice python3 "$here/refresh_fuzz.py" "$@"
