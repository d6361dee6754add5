#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang into their own folder and runs each for a
# fixed time, starting from its committed seed corpus. A crash, a sanitizer report or a
# broken check stops the run and fails it (the input is left in the build folder).
# Usage: scripts/fuzz.sh [build folder] [seconds per target]   (defaults: build-fuzz, 30)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build-fuzz}"
seconds="${2:-${ORVALE_FUZZ_SECONDS:-30}}"
bash "$here/scripts/install-deps.sh" clang
CC=clang-14 CXX=clang++-14 cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DORVALE_FUZZ=ON -DORVALE_TESTS=OFF -DORVALE_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzzers
build="$(cd "$build" && pwd)"
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
for target in "$build"/fuzz/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] || continue  # not the folders CMake keeps beside them
  name="$(basename "$target")"
  seeds="$here/fuzz/corpus/$name"
  work="$build/corpus/$name"
  mkdir -p "$work"
  echo "== $name: ${seconds}s"
  # Findings go to the build folder; the committed seeds are only read.
  (cd "$build" && "$target" -max_total_time="$seconds" -max_len=16384 -timeout=10 \
     -rss_limit_mb=2048 -print_final_stats=1 "$work" "$seeds" 2>&1 | tail -n 12)
done
