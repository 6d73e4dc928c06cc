#!/bin/sh
# talpa.exe under Wine beside the native talpa, in the same run: start to the
# first frame, idle CPU while the menu waits, and --export of 132 generated
# screens. Prints each figure and the Wine/native ratio. Wine's own overhead
# is not the target; a change of the ratios between releases is.
#   bench/windows_wine.sh [path/to/talpa] [path/to/talpa.exe]
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
TALPA=${1:-$ROOT/build/talpa}
EXE=${2:-${TALPA_EXE:-$ROOT/build-windows/talpa.exe}}
RUNS=${RUNS:-5}
[ -x "$TALPA" ] || { echo "no talpa binary at $TALPA" >&2; exit 2; }
if ! command -v wine >/dev/null || [ ! -f "$EXE" ]; then
  echo "windows_wine: skipped: needs wine and $EXE (make windows)"
  exit 0
fi
command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; exit 2; }
TALPA=$(cd "$(dirname "$TALPA")" && pwd)/$(basename "$TALPA")
EXE=$(cd "$(dirname "$EXE")" && pwd)/$(basename "$EXE")

WORK=$(mktemp -d "${TMPDIR:-/tmp}/talpa-wine-bench-XXXXXX")
# The prefix of the Windows build (made by its tests, or here once).
export WINEPREFIX="${WINEPREFIX:-$(dirname "$EXE")/wineprefix}" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
DISPLAY_NUM=$(( ($$ % 400) + 600 ))
XVFB_PID=
RUN_PID=
cleanup() {
  [ -n "$RUN_PID" ] && kill "$RUN_PID" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT INT TERM

Xvfb ":$DISPLAY_NUM" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
i=0
while [ ! -S "/tmp/.X11-unix/X$DISPLAY_NUM" ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i + 1)); done
export DISPLAY=":$DISPLAY_NUM" SDL_AUDIODRIVER=dummy

# The prefix is made once, outside the figures; one server serves every run.
[ -f "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1 || true
wineserver -k 2>/dev/null || true  # a server of the prefix started without this display
wineserver -p 600 || true

mkdir "$WORK/menu"
printf 'O14\rRF100 50 539 299\rO1\rC320 175 100\r' > "$WORK/menu/ONE.SCR"
printf 'O12\rRF0 0 639 349\r' > "$WORK/menu/TWO.SCR"
printf 'ONE.SCR\r\nTWO.SCR\r\n' > "$WORK/menu/talpa.cfg"

ms_now() { date +%s%3N; }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.1f", a / b; else print "n/a" }'; }
ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
server_ticks() {
  t=0
  for p in $(pgrep -x wineserver || true); do t=$((t + $(cpu_ticks "$p"))); done
  echo $t
}

# Starts one program on the menu presentation; sets RUN_PID and start_ms.
launch() {
  start_ms=$(ms_now)
  (cd "$WORK/menu" && TALPA_TRACE_FIRST_FRAME=1 exec "$@" 2>"$WORK/err" >/dev/null) &
  RUN_PID=$!
}
first_frame_ms() {
  i=0
  while ! grep -q 'first frame presented' "$WORK/err" 2>/dev/null && [ $i -lt 300 ]; do
    sleep 0.05
    i=$((i + 1))
  done
  epoch=$(grep -m1 'first frame presented' "$WORK/err" | sed -n 's/.*epoch \([0-9]*\) ms.*/\1/p')
  [ -n "$epoch" ] && echo $((epoch - start_ms)) || echo 0
}
stop() {
  kill "$RUN_PID" 2>/dev/null || true
  wait "$RUN_PID" 2>/dev/null || true
  RUN_PID=
}

# 1. Start to first frame (the median of RUNS starts).
for which in native wine; do
  : > "$WORK/first-$which"
  n=0
  while [ $n -lt "$RUNS" ]; do
    if [ $which = native ]; then launch "$TALPA"; else launch wine "$EXE"; fi
    first_frame_ms >> "$WORK/first-$which"
    stop
    n=$((n + 1))
  done
done
first_native=$(median < "$WORK/first-native")
first_wine=$(median < "$WORK/first-wine")
echo "start to first frame: native ${first_native} ms, wine ${first_wine} ms (median of $RUNS), ratio $(ratio "$first_wine" "$first_native")"

# 2. Idle CPU while the menu waits, 10 s each; under Wine the server's share counts too.
for which in native wine; do
  if [ $which = native ]; then launch "$TALPA"; else launch wine "$EXE"; fi
  sleep 3
  # Wine's launcher execs into the program: the same process.
  before=$(cpu_ticks "$RUN_PID")
  server_before=$(server_ticks)
  sleep 10
  after=$(cpu_ticks "$RUN_PID")
  server_after=$(server_ticks)
  stop
  if [ $which = native ]; then server_after=$server_before; fi
  pct=$(awk -v d=$((after - before + server_after - server_before)) -v t="$ticks" \
    'BEGIN { printf "%.2f", 100 * d / t / 10 }')
  eval "idle_$which=$pct"
done
echo "idle CPU at the menu: native ${idle_native}%, wine ${idle_wine}% of one core over 10 s, ratio $(ratio "$idle_wine" "$idle_native")"

# 3. --export of 132 generated screens (those of export_time.sh).
. "$ROOT/bench/lib/export_screens.sh"
make_export_screens "$WORK/gen"
cd "$WORK/gen"
for which in native wine; do
  : > "$WORK/export-$which"
  n=0
  while [ $n -lt 3 ]; do
    rm -rf out
    t0=$(ms_now)
    if [ $which = native ]; then "$TALPA" --export out >/dev/null 2>&1; else wine "$EXE" --export out >/dev/null 2>&1; fi
    echo $(( $(ms_now) - t0 )) >> "$WORK/export-$which"
    n=$((n + 1))
  done
done
export_native=$(median < "$WORK/export-native")
export_wine=$(median < "$WORK/export-wine")
pngs=$(ls out | grep -c '\.png$' || true)
echo "export of 132 screens ($pngs pictures): native ${export_native} ms, wine ${export_wine} ms (median of 3), ratio $(ratio "$export_wine" "$export_native")"
