#!/bin/sh
# Quit's time: from the "y" that answers Quit's question to the window gone
# and to the end of the process (target below 100 ms), in a real window under its own Xvfb, without
# and with a window manager, with the sound device idle and just after a
# sound. The key goes down by xdotool; its own start is inside the figure, and
# is measured alone (a key nobody reads) so it can be told apart.
#   bench/quit_time.sh [path/to/talpa] [runs]
set -eu
TALPA=${1:-build/talpa}
RUNS=${2:-10}
[ -x "$TALPA" ] || { echo "no talpa binary at $TALPA" >&2; exit 2; }
for tool in Xvfb xdotool xwininfo; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed (deps/debian.txt)" >&2; exit 2; }
done
TALPA=$(cd "$(dirname "$TALPA")" && pwd)/$(basename "$TALPA")

WORK=$(mktemp -d "${TMPDIR:-/tmp}/talpa-quit-XXXXXX")
XVFB_PID=
WM_PID=
TALPA_PID=
cleanup() {
  [ -n "$TALPA_PID" ] && kill "$TALPA_PID" 2>/dev/null || true
  [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT INT TERM

# The server picks a free display and names it once it takes connections.
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$WORK/display" 2>/dev/null &
XVFB_PID=$!
i=0
while [ ! -s "$WORK/display" ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i + 1)); done
[ -s "$WORK/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
DISPLAY=":$(cat "$WORK/display")"
export DISPLAY

# Two presentations of two screens; the menu waits over the first. One is
# silent, the other has just sounded a tone when Quit is asked.
mkdir "$WORK/silent" "$WORK/sounded"
for show in silent sounded; do
  printf 'O14\rRF0 0 639 349\r' > "$WORK/$show/ONE.SCR"
  printf 'O12\rRF0 0 639 349\r' > "$WORK/$show/TWO.SCR"
  printf 'ONE.SCR\r\nTWO.SCR\r\n' > "$WORK/$show/talpa.cfg"
done
printf 'S880 100\rD150\rO14\rRF0 0 639 349\r' > "$WORK/sounded/ONE.SCR"

now_us() { date +%s%6N; }

# The median, the 90th percentile and the largest of the numbers on standard input.
summary() {
  sort -n | awk '{ v[NR] = $1 } END { printf "median %.1f ms, 90%% below %.1f ms, max %.1f ms (%d runs)", v[int((NR + 1) / 2)] / 1000, v[int((NR * 9 + 9) / 10)] / 1000, v[NR] / 1000, NR }'
}

# One run: the menu waits, Q asks the question, y answers; the times from the
# answer's key to the window gone and to the process end, in microseconds.
quit_once() {
  (cd "$1" && SDL_AUDIODRIVER=${AUDIO:-dummy} exec "$TALPA" >/dev/null 2>"$WORK/err") &
  TALPA_PID=$!
  window=$(xdotool search --sync --onlyvisible --pid "$TALPA_PID" 2>/dev/null | head -1)
  # The screen is drawn and the menu waits well within this; so does the question.
  sleep 1
  xdotool windowfocus --sync "$window" key q
  sleep 0.5
  kill -0 "$TALPA_PID" 2>/dev/null || { echo "the run ended before the answer" >&2; exit 1; }
  start=$(now_us)
  xdotool keydown --delay 0 y
  n=0
  while xwininfo -id "$window" >/dev/null 2>&1 && [ $n -lt 2000 ]; do n=$((n + 1)); done
  gone=$(now_us)
  status=0
  wait "$TALPA_PID" || status=$?
  end=$(now_us)
  TALPA_PID=
  xdotool keyup --delay 0 y
  [ "$status" -eq 0 ] || { echo "the run ended with status $status" >&2; exit 1; }
  echo $((gone - start)) >> "$WORK/gone"
  echo $((end - start))
}

xdotool_alone() {
  start=$(now_us)
  xdotool keydown --delay 0 Shift_L
  end=$(now_us)
  xdotool keyup --delay 0 Shift_L
  echo $((end - start))
}

for wm in none openbox; do
  if [ "$wm" = openbox ]; then
    command -v openbox >/dev/null || { echo "openbox is not installed: skipped"; break; }
    mkdir -p "$WORK/home"
    HOME="$WORK/home" openbox --sm-disable >/dev/null 2>&1 &
    WM_PID=$!
    sleep 1
  fi
  for show in silent sounded; do
    i=0
    : > "$WORK/times"
    : > "$WORK/gone"
    while [ $i -lt "$RUNS" ]; do quit_once "$WORK/$show" >> "$WORK/times"; i=$((i + 1)); done
    printf '%-44s %s\n' "Quit, $show, $wm: key to window gone:" "$(summary < "$WORK/gone")"
    printf '%-44s %s\n' "Quit, $show, $wm: key to process end:" "$(summary < "$WORK/times")"
  done
done
i=0
: > "$WORK/times"
while [ $i -lt "$RUNS" ]; do xdotool_alone >> "$WORK/times"; i=$((i + 1)); done
printf '%-44s %s\n' "xdotool typing a key, alone:" "$(summary < "$WORK/times")"
echo "target: Quit below 100 ms from the key to the process end"
