#!/bin/sh
# --export of the bundled demo and of a generated 132-screen presentation
# (target: each under 1 second).
#   bench/export_time.sh [path/to/talpa]
set -eu
TALPA=${1:-build/talpa}
[ -x "$TALPA" ] || { echo "no talpa binary at $TALPA" >&2; exit 2; }
TALPA=$(cd "$(dirname "$TALPA")" && pwd)/$(basename "$TALPA")
ROOT=$(cd "$(dirname "$0")/.." && pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/talpa-export-XXXXXX")
trap 'rm -rf "$WORK"' EXIT INT TERM

now() { date +%s.%N; }
timed() {
  label=$1
  shift
  t0=$(now)
  "$@" > /dev/null 2>&1
  t1=$(now)
  printf '%s: %.3f s\n' "$label" "$(echo "$t1 - $t0" | bc -l)"
}

if [ -f "$ROOT/demo/talpa.cfg" ]; then
  cd "$ROOT/demo"
  timed "export of the demo" "$TALPA" --export "$WORK/demo" talpa.cfg
fi

# 132 screens of a hundred drawing commands each, in the modes in turn.
mkdir "$WORK/gen"
cd "$WORK/gen"
: > talpa.cfg
i=1
while [ $i -le 132 ]; do
  n=$(printf 'G%03d' $i)
  {
    printf 'mode%d\r' $(( (i % 4) * 2 ))
    j=0
    while [ $j -lt 25 ]; do
      printf 'O%d\rRF%d %d %d %d\rC%d %d %d\rL0 %d 639 %d\r' \
        $(( (i + j) % 16 )) $(( j * 20 )) $(( j * 10 )) $(( j * 20 + 100 )) $(( j * 10 + 60 )) \
        $(( 320 + j )) $(( 175 - j )) $(( 20 + j * 3 )) $(( j * 13 )) $(( 349 - j * 13 ))
      j=$((j + 1))
    done
    printf 'ti320 20 DEFAULT\rScreen %d\rwe0 100 50 540 300\r' $i
  } > "$n"
  printf '%s\r\n' "$n" >> talpa.cfg
  i=$((i + 1))
done
timed "export of 132 generated screens" "$TALPA" --export "$WORK/gen-out" talpa.cfg
ls "$WORK/gen-out" | grep -c '\.png$' | sed 's/^/pictures written: /'
