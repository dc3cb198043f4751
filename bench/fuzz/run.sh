#!/usr/bin/env bash
# Builds the DBF fuzz target with clang, libFuzzer, ASan and UBSan in build-fuzz, seeds a
# corpus with small tables made by the table object, and fuzzes for a bounded time.
# Usage: bench/fuzz/run.sh [SECONDS]   (default 120)
# Crashes are written to bench/fuzz/crashes/; the growing corpus stays in
# bench/fuzz/corpus-run/ (not committed).
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-120}
build=$here/build-fuzz
corpus=$here/bench/fuzz/corpus-run
crashes=$here/bench/fuzz/crashes

cmake -S "$here" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" \
  -DZVT_FUZZ=ON -DZVT_SANITIZE=ON -DZVT_TESTS=OFF -DZVT_BENCH=OFF >/dev/null
cmake --build "$build" --target zvt_dbf_fuzz zvt_dbf_fuzz_seeds -j2

mkdir -p "$corpus" "$crashes"
"$build/zvt_dbf_fuzz_seeds" "$corpus"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
"$build/zvt_dbf_fuzz" "$corpus" \
  -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$crashes/" -print_final_stats=1
