#!/bin/sh
# The window at rest: CPU and wake-ups a second over 15 s while the demo's menu
# waits for input (targets below 0.1% of a core and below 5 wake-ups a
# second), from /proc schedstat and the context switches of every thread;
# then the same for a presentation of two screens, and the time from start to
# the first presented frame (target below 100 ms). Runs under its own Xvfb,
# with SDL's dummy audio driver (there is no sound server).
#   bench/window_idle.sh [path/to/talpa] [seconds]
set -eu
TALPA=${1:-build/talpa}
SECONDS_AT_REST=${2:-15}
[ -x "$TALPA" ] || { echo "no talpa binary at $TALPA" >&2; exit 2; }
TALPA=$(cd "$(dirname "$TALPA")" && pwd)/$(basename "$TALPA")
ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$ROOT/bench/lib/window.sh"
start_xvfb 1280x1024 200

# CPU nanoseconds and context switches of all threads of a process.
sample() {
  cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ ns += $1 } END { printf "%d ", ns }'
  context_switches "$1"
}

# Starts talpa in a folder with arguments; sets TALPA_PID and start_ms.
launch() {
  dir=$1
  shift
  start_ms=$(date +%s%3N)
  (cd "$dir" && DISPLAY=":$DISPLAY_NUM" SDL_AUDIODRIVER=dummy TALPA_TRACE_FIRST_FRAME=1 \
    exec "$TALPA" "$@" 2>"$WORK/err" >/dev/null) &
  TALPA_PID=$!
}

# Per thread: name and context switches.
per_thread() {
  for t in /proc/"$1"/task/*; do
    printf '%s %s\n' "$(cat "$t/comm")" \
      "$(awk '/ctxt_switches/ { n += $2 } END { print n }' "$t/status")"
  done 2>/dev/null | sort
}

at_rest() {
  label=$1
  settle=$2
  sleep "$settle"
  kill -0 "$TALPA_PID" 2>/dev/null || { echo "$label: talpa ended early" >&2; exit 1; }
  per_thread "$TALPA_PID" > "$WORK/threads0"
  set -- $(sample "$TALPA_PID")
  sleep "$SECONDS_AT_REST"
  set -- "$@" $(sample "$TALPA_PID")
  per_thread "$TALPA_PID" > "$WORK/threads1"
  threads=$(thread_count "$TALPA_PID")
  awk -v l="$label" -v s="$SECONDS_AT_REST" -v a="$1" -v b="$3" -v c="$2" -v d="$4" -v t="$threads" 'BEGIN {
    printf "%-28s CPU %.3f%% of a core, %.1f wake-ups a second (%d threads, %d s)\n",
      l, 100 * (b - a) / (s * 1e9), (d - c) / s, t, s }'
  # Threads are matched by name (the same name twice sums up).
  join -a 2 -e 0 -o 2.1,1.2,2.2 "$WORK/threads0" "$WORK/threads1" |
    awk -v s="$SECONDS_AT_REST" '{ printf "    thread %-16s %.1f wake-ups a second\n", $1, ($3 - $2) / s }'
  kill "$TALPA_PID" 2>/dev/null || true
  wait "$TALPA_PID" 2>/dev/null || true
  TALPA_PID=
}

# The demo: its title plays, then the menu waits.
launch "$ROOT/demo"
at_rest "the demo's menu" 8

# Two screens: the menu opens over the first and waits.
printf 'O14\rRF100 50 539 299\rO1\rC320 175 100\r' > "$WORK/ONE.SCR"
printf 'O12\rRF0 0 639 349\r' > "$WORK/TWO.SCR"
printf 'ONE.SCR\r\nTWO.SCR\r\n' > "$WORK/talpa.cfg"
launch "$WORK"
sleep 2
first=$(grep -m1 'first frame presented' "$WORK/err" || true)
at_rest "a two-screen presentation" 0
echo "targets: below 0.1% of a core and below 5 wake-ups a second"

epoch=$(printf '%s\n' "$first" | sed -n 's/.*epoch \([0-9]*\) ms.*/\1/p')
inside=$(printf '%s\n' "$first" | sed -n 's/.*after \([0-9.]*\) ms.*/\1/p')
if [ -n "$epoch" ]; then
  echo "first frame: $((epoch - start_ms)) ms from launch, ${inside} ms after the backend started (target < 100 ms)"
else
  echo "first frame: not presented" >&2
  exit 1
fi
