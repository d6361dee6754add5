#!/usr/bin/env bash
# Builds the tests of the worker-thread classes with ThreadSanitizer into their own folder
# and runs them; any report fails the run. The suppressions in scripts/tsan.supp cover only
# reports inside Qt's own code, which is not built with ThreadSanitizer.
# Usage: scripts/tsan.sh [build folder]   (default: build-tsan)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build-tsan}"
bash "$here/scripts/install-deps.sh"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVALE_TSAN=ON \
  -DORVALE_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target worker_tests
export QT_QPA_PLATFORM=offscreen
export SDL_AUDIODRIVER=dummy
runtime="$(mktemp -d)"; chmod 700 "$runtime"
export XDG_RUNTIME_DIR="$runtime"
export TSAN_OPTIONS="second_deadlock_stack=1 suppressions=$here/scripts/tsan.supp"
# One process per class. After the HTTP engine's tests (which start the loopback server
# through Qt's process launcher, and libcurl, neither built with ThreadSanitizer) its lock
# bookkeeping in the same process is no longer sound: later tests of other classes then get
# reports of accesses that were made under their lock. Each class alone is checked cleanly.
status=0
for suite in 'ClusterSocket.*' 'HttpEngineTest.*' 'SoundOutputTest.*' 'Messages.*' \
             'SpeakerTest.*:Voice*' 'LogBookTest.*'; do
  echo "== $suite"
  "$build/tests/worker_tests" --gtest_brief=1 --gtest_filter="$suite" || status=1
done
exit $status
