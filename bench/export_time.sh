#!/bin/sh
# --export against headless play of the same screens, in turn, several rounds,
# on a generated presentation of 132 screens. Prints the minimum and the
# median of each and export / play (target: at most 2), then a digest of the
# demo's exported pictures.
#   bench/export_time.sh [path/to/talpa] [rounds]
set -eu
TALPA=${1:-build/talpa}
ROUNDS=${2:-7}
[ -x "$TALPA" ] || { echo "no talpa binary at $TALPA" >&2; exit 2; }
TALPA=$(cd "$(dirname "$TALPA")" && pwd)/$(basename "$TALPA")
ROOT=$(cd "$(dirname "$0")/.." && pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/talpa-export-XXXXXX")
trap 'rm -rf "$WORK"' EXIT INT TERM
. "$ROOT/bench/lib/timing.sh"

# 132 screens of a hundred drawing commands each, in the modes in turn.
. "$ROOT/bench/lib/export_screens.sh"
make_export_screens "$WORK/gen"
cd "$WORK/gen"

# Play: Next through every screen, then quit; every screen is played once,
# as the export plays it.
measure() {
  label=$1
  dir=$2
  count=$(grep -c . "$dir/talpa.cfg")
  keys=$(awk -v n="$count" 'BEGIN { for (i = 1; i < n; i++) printf "n"; printf "<Esc>y" }')
  cd "$dir"
  : > "$WORK/e"; : > "$WORK/p"
  r=0
  while [ $r -lt "$ROUNDS" ]; do
    rm -rf "$WORK/out"
    timed "$TALPA" --seed 7 --export "$WORK/out" talpa.cfg >> "$WORK/e"
    timed "$TALPA" --headless --seed 7 --linger 0 --keys "$keys" talpa.cfg >> "$WORK/p"
    r=$((r + 1))
  done
  pictures=$(ls "$WORK/out" | grep -c '\.png$')
  set -- $(stats < "$WORK/e") $(stats < "$WORK/p")
  awk -v l="$label" -v n="$pictures" -v e="$1 $2" -v p="$3 $4" 'BEGIN {
    split(e, E); split(p, P)
    printf "%-26s %4d pictures  export min %6.1f ms median %6.1f ms  play min %6.1f ms median %6.1f ms  export/play %.2f (median %.2f)\n",
      l, n, E[1] / 1000, E[2] / 1000, P[1] / 1000, P[2] / 1000, E[1] / P[1], E[2] / P[2] }'
}

measure "132 generated screens" "$WORK/gen"
echo "target: export/play <= 2"
# The demo's pictures, to compare builds: the same digest means the same bytes.
if [ -f "$ROOT/demo/talpa.cfg" ]; then
  cd "$ROOT/demo"
  rm -rf "$WORK/demo"
  "$TALPA" --seed 7 --export "$WORK/demo" talpa.cfg > /dev/null 2>&1
  printf 'demo export (--seed 7): %s pictures, sha256 of their digests %s\n' \
    "$(ls "$WORK/demo" | grep -c '\.png$')" \
    "$(cd "$WORK/demo" && sha256sum ./*.png | sha256sum | cut -c1-16)"
fi
