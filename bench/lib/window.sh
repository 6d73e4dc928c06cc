# Sourced by the benchmarks that run the player in a window: a private Xvfb
# and work folder, both gone at the end, and what /proc says of a process.
#   . bench/lib/window.sh; start_xvfb WIDTHxHEIGHT DISPLAY_BASE
# sets DISPLAY_NUM, WORK; TALPA_PID, once set, is ended with the rest.

XVFB_PID=
TALPA_PID=
WORK=$(mktemp -d "${TMPDIR:-/tmp}/talpa-bench-XXXXXX")
cleanup() {
  [ -n "$TALPA_PID" ] && kill "$TALPA_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT INT TERM

start_xvfb() {  # screen size, first display number of this benchmark's range
  command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; exit 2; }
  DISPLAY_NUM=$(( ($$ % 400) + $2 ))
  Xvfb ":$DISPLAY_NUM" -screen 0 "$1x24" -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  i=0
  while [ ! -S "/tmp/.X11-unix/X$DISPLAY_NUM" ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i + 1)); done
}

# Voluntary and involuntary context switches of all threads of a process.
context_switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '/^voluntary_ctxt_switches/ { v += $2 } /^nonvoluntary_ctxt_switches/ { n += $2 } END { print v + n }'
}

thread_count() { ls /proc/"$1"/task | wc -l; }
