#!/usr/bin/env bash
# Takes the band map's screenshot for the README and the AppStream metainfo: the real program
# under Xvfb, replaying a log of 20 m spots timed for the moment, the dummy rig (rigctld -m 1)
# tuned to 14025 kHz and polled, and Ctrl+B pressed in the main window.
# Needs: xvfb, xdotool, imagemagick, libhamlib-utils, hamradio-files (for callsigns).
# Usage: tools/band_map_screenshot.sh [build folder] [output png]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"
out="${2:-$here/docs/bandmap.png}"
work="$(mktemp -d)"
pids=()
cleanup() {
  # The program first, so that it saves its settings while the X server is still there.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_CONFIG_HOME/Orvale" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
rigctld -m 1 -T 127.0.0.1 -t "$port" & pids+=($!)
cat > "$XDG_CONFIG_HOME/Orvale/Orvale.conf" <<CONF
[Station]
RigControl=1
RigPort=$port
RigPoll=1
[BandMap]
HzPerRow1=1500
CONF

# Spots of the last half hour: skimmers in the CW segment, FT8 on its calling frequency,
# voice spots in the phone segment; the same seed gives the same picture.
python3 - "$work/spots.log" <<'PY'
import datetime, random, sys
random.seed(7)
calls = [l.strip() for l in open("/usr/share/hamradio-files/MASTER.SCP")
         if l.strip() and not l.startswith("#") and "/" not in l and len(l.strip()) <= 7]
now = datetime.datetime.utcnow()
def line(spotter, khz, call, comment, minutes_ago):
    t = now - datetime.timedelta(minutes=minutes_ago)
    head = "DX de %s:" % spotter
    return "%s%*.1f  %-12.12s %-30.30s %02d%02dZ\r\n" % (
        head, 24 - len(head), khz, call, comment, t.hour, t.minute)
text = ["login: Q9ZZZ\r\n"]
for i in range(46):
    khz = 14000 + random.randrange(0, 700) / 10
    text.append(line(random.choice(calls[:4000]) + "-#", khz, random.choice(calls),
                     "CW %d dB %d WPM CQ" % (random.randrange(4, 30), random.randrange(18, 32)),
                     random.randrange(0, 28)))
for i in range(6):
    text.append(line(random.choice(calls[:4000]), 14074 + random.randrange(0, 30) / 10,
                     random.choice(calls), "FT8 -%02d dB" % random.randrange(1, 20),
                     random.randrange(0, 20)))
for i in range(8):
    text.append(line(random.choice(calls[:4000]), 14150 + random.randrange(0, 1500) / 10,
                     random.choice(calls), random.choice(["59 in EU", "tnx QSO", "up 5", ""]),
                     random.randrange(0, 25)))
open(sys.argv[1], "w").write("".join(text))
PY
rigctl -m 2 -r "127.0.0.1:$port" F 14025000 >/dev/null

Xvfb :97 -screen 0 1100x760x24 -nolisten tcp -noreset 2>/dev/null & pids+=($!)
export DISPLAY=:97
until xdotool getdisplaygeometry >/dev/null 2>&1; do sleep 0.05; done
QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy "$build/bin/Orvale" --replay "$work/spots.log" &
pids+=($!)
main=""
for _ in $(seq 100); do
  main=$(xdotool search --name '^Orvale$' 2>/dev/null | head -1) && [ -n "$main" ] && break
  sleep 0.1
done
sleep 2  # the log replayed, the radio read
xdotool windowfocus --sync "$main" key ctrl+b
map=""
for _ in $(seq 100); do
  map=$(xdotool search --name '^Band Map' 2>/dev/null | head -1) && [ -n "$map" ] && break
  sleep 0.1
done
xdotool windowsize --sync "$map" 520 700 windowmove --sync "$map" 0 0
sleep 2  # a poll of the radio and the repaint
import -window "$map" "$out"
echo "wrote $out"
