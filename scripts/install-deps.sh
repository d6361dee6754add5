#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Orvale need.
# Idempotent: does nothing when everything is there already.
# Usage: scripts/install-deps.sh [clang] [format]   (clang: also the compiler and libFuzzer of
# the fuzz targets, scripts/fuzz.sh; format: clang-format, scripts/format.sh)
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev libqscintilla2-qt6-dev libcurl4-openssl-dev libsdl2-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  espeak-ng sox hamradio-files cqrlog-data
  python3 tinyproxy openssl xvfb xauth
  qt6-svg-dev dpkg-dev man-db lintian desktop-file-utils appstream libhamlib-utils dbus-daemon
)
for extra in "$@"; do
  case "$extra" in
    clang) packages+=(clang-14 libclang-rt-14-dev) ;;
    format) packages+=(clang-format) ;;
    *) echo "install-deps.sh: unknown group $extra" >&2; exit 2 ;;
  esac
done
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
