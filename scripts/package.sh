#!/usr/bin/env bash
# Builds the Debian package from an existing build folder (default: build) and checks it:
# desktop file and metainfo validated, lintian, then installed with apt-get, run, and purged
# again, leaving nothing behind. Needs root (apt-get). Usage: scripts/package.sh [build folder]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"
apt_lock=(-o DPkg::Lock::Timeout=300)

echo "== validating the desktop file and the metainfo"
desktop-file-validate "$here/dist/org.orvale.Orvale.desktop"
appstreamcli validate --no-net --pedantic "$build/dist/org.orvale.Orvale.metainfo.xml"

echo "== cpack -G DEB"
rm -rf "$build/package"
(cd "$build" && cpack -G DEB --config CPackConfig.cmake >/dev/null)
deb="$(ls "$build"/package/orvale_*.deb)"
dpkg-deb --info "$deb" | sed -n '/Package:/,$p'

echo "== lintian"
# Errors fail the step; warnings are listed.
lintian --fail-on error --tag-display-limit 0 "$deb"

echo "== install, run, remove"
if dpkg-query -W -f='${Status}' orvale 2>/dev/null | grep -q 'install ok installed'; then
  echo "orvale is installed already: not touching it" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get "${apt_lock[@]}" install -y -qq --no-install-recommends "$deb" >/dev/null
files="$(mktemp)"
dpkg -L orvale > "$files"
home="$(mktemp -d)"
status=0
(
  export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" QT_QPA_PLATFORM=offscreen
  set -x
  test "$(command -v orvale)" = /usr/bin/orvale
  orvale --version
  orvale --lookup DL1ABC | grep -q Germany
  man -w orvale | grep -q '/usr/share/man/man1/orvale.1.gz'
  test -f /usr/share/icons/hicolor/scalable/apps/orvale.svg
  test -f /usr/lib/orvale/libTessary.so
) || status=$?
apt-get "${apt_lock[@]}" purge -y -qq orvale >/dev/null
left=0
while read -r f; do
  if [ -f "$f" ] || [ -L "$f" ]; then echo "left behind: $f" >&2; left=1; fi
done < "$files"
for d in /usr/lib/orvale /usr/share/orvale /usr/share/doc/orvale; do
  if [ -e "$d" ]; then echo "left behind: $d" >&2; left=1; fi
done
rm -rf "$home" "$files"
[ "$status" -eq 0 ] && [ "$left" -eq 0 ]
echo "== package round trip passed: $(basename "$deb")"
