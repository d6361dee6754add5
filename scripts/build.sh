#!/usr/bin/env bash
# Configures and builds Orvale into the folder given (default: build).
# ORVALE_SANITIZE=1 builds with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-build}"
sanitize=OFF
[ "${ORVALE_SANITIZE:-0}" = 1 ] && sanitize=ON
cmake -S "$here" -B "$build" -G Ninja -DORVALE_SANITIZE=$sanitize \
  -DORVALE_BENCH=${ORVALE_BENCH:-ON} >/dev/null
cmake --build "$build" -j "$(nproc)"
