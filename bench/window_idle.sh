#!/bin/sh
# The window backend at rest: CPU time while the menu waits for input for 10 s
# (target below 1% of one core) and the time from start to the first presented
# frame (target below 100 ms). Runs under its own Xvfb.
#   bench/window_idle.sh [path/to/talpa]
set -eu
TALPA=${1:-build/talpa}
[ -x "$TALPA" ] || { echo "no talpa binary at $TALPA" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; exit 2; }
TALPA=$(cd "$(dirname "$TALPA")" && pwd)/$(basename "$TALPA")

DISPLAY_NUM=$(( ($$ % 400) + 200 ))
WORK=$(mktemp -d "${TMPDIR:-/tmp}/talpa-bench-XXXXXX")
XVFB_PID=
TALPA_PID=
cleanup() {
  [ -n "$TALPA_PID" ] && kill "$TALPA_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT INT TERM

Xvfb ":$DISPLAY_NUM" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
i=0
while [ ! -S "/tmp/.X11-unix/X$DISPLAY_NUM" ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i + 1)); done

# A presentation of two screens: the menu opens over the first and waits.
printf 'O14\rRF100 50 539 299\rO1\rC320 175 100\r' > "$WORK/ONE.SCR"
printf 'O12\rRF0 0 639 349\r' > "$WORK/TWO.SCR"
printf 'ONE.SCR\r\nTWO.SCR\r\n' > "$WORK/talpa.cfg"

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# Starts talpa with the arguments; sets TALPA_PID and start_ms.
launch() {
  start_ms=$(date +%s%3N)
  DISPLAY=":$DISPLAY_NUM" SDL_AUDIODRIVER=dummy TALPA_TRACE_FIRST_FRAME=1 \
    "$TALPA" "$@" 2>"$WORK/err" >/dev/null &
  TALPA_PID=$!
  sleep 2  # start-up and the first screen
}

cd "$WORK"
what="the menu waits"
launch
if ! kill -0 "$TALPA_PID" 2>/dev/null; then
  # No menu in this build yet: the same input poll waits at the end of a single screen.
  what="a single screen waits for its final key"
  launch ONE.SCR
fi
before=$(cpu_ticks "$TALPA_PID")
sleep 10
after=$(cpu_ticks "$TALPA_PID")

first=$(grep -m1 'first frame presented' "$WORK/err" || true)
epoch=$(printf '%s\n' "$first" | sed -n 's/.*epoch \([0-9]*\) ms.*/\1/p')
inside=$(printf '%s\n' "$first" | sed -n 's/.*after \([0-9.]*\) ms.*/\1/p')
idle_pct=$(awk -v d=$((after - before)) -v t="$ticks" 'BEGIN { printf "%.2f", 100 * d / t / 10 }')
echo "idle CPU while $what: ${idle_pct}% of one core over 10 s (target < 1%)"
if [ -n "$epoch" ]; then
  echo "first frame: $((epoch - start_ms)) ms from launch, ${inside} ms after the backend started (target < 100 ms)"
else
  echo "first frame: not presented" >&2
  exit 1
fi
