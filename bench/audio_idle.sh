#!/bin/sh
# The audio device at rest: after a tone has sounded and the screen waits for
# a key, the player's threads and their wake-ups a second (voluntary and
# involuntary context switches of every thread, over 5 s). The device should
# be closed by then: one thread fewer, and no audio wake-ups. SDL's disk
# driver stands in for a sound card (it paces itself like one).
#   bench/audio_idle.sh [path/to/talpa]
set -eu
TALPA=${1:-build/talpa}
[ -x "$TALPA" ] || { echo "no talpa binary at $TALPA" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; exit 2; }
TALPA=$(cd "$(dirname "$TALPA")" && pwd)/$(basename "$TALPA")

DISPLAY_NUM=$(( ($$ % 400) + 600 ))
WORK=$(mktemp -d "${TMPDIR:-/tmp}/talpa-bench-XXXXXX")
XVFB_PID=
TALPA_PID=
cleanup() {
  [ -n "$TALPA_PID" ] && kill "$TALPA_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT INT TERM

Xvfb ":$DISPLAY_NUM" -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
i=0
while [ ! -S "/tmp/.X11-unix/X$DISPLAY_NUM" ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i + 1)); done

printf 'S440 100\r\nS0 1\r\nU\r\n' > "$WORK/TONE.SCR"
switches() { cat /proc/"$1"/task/*/status | awk '/ctxt_switches/ { s += $2 } END { print s }'; }
threads() { ls /proc/"$1"/task | wc -l; }

cd "$WORK"
DISPLAY=":$DISPLAY_NUM" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null "$TALPA" TONE.SCR \
  >/dev/null 2>&1 &
TALPA_PID=$!
sleep 0.3
sounding=$(threads "$TALPA_PID")
sleep 1.7  # the tone, then the device's half second of quiet before it closes
resting=$(threads "$TALPA_PID")
before=$(switches "$TALPA_PID")
sleep 5
after=$(switches "$TALPA_PID")
echo "threads while sounding: $sounding, at rest: $resting"
echo "wake-ups at rest: $(( (after - before) / 5 )) a second (all threads)"
