#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite through ctest.
# Usage: scripts/test.sh [build folder]   (ORVALE_SANITIZE=1 for the sanitizer build)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
bash "$here/scripts/install-deps.sh"
bash "$here/scripts/build.sh" "$build"
export QT_QPA_PLATFORM=offscreen
export SDL_AUDIODRIVER=dummy
runtime="$(mktemp -d)"; chmod 700 "$runtime"
export XDG_RUNTIME_DIR="$runtime"
cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 300
