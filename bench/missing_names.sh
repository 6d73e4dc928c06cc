#!/bin/sh
# Names a screen asks for that its folder does not hold: a folder of 50,000
# files with 1,000 missing pictures, and one of 200,000 with 2,000, checked
# (--check) and played (--headless). Beside it what one listing of the
# folder per missing name costs (find, once per name: what each miss cost
# before the root kept one index per folder), and one listing alone. Give a
# second binary (one built before the index) to time it side by side.
#   bench/missing_names.sh [path/to/talpa] [path/to/old/talpa]
# SIZES="FILES MISSING;..." picks other folders (default "50000 1000;200000 2000").
set -eu
TALPA=${1:-build/talpa}
OLD=${2:-}
[ -x "$TALPA" ] || { echo "no talpa binary at $TALPA" >&2; exit 2; }
ROOT=$(cd "$(dirname "$0")/.." && pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/talpa-missing-XXXXXX")
trap 'rm -rf "$WORK"' EXIT INT TERM
. "$ROOT/bench/lib/timing.sh"

seconds() { awk -v us="$1" 'BEGIN { printf "%8.2f s", us / 1e6 }'; }

SIZES=${SIZES:-50000 1000;200000 2000}
echo "$SIZES" | tr ';' '\n' | while read -r files missing; do
  dir="$WORK/f$files"
  mkdir -p "$dir"
  (cd "$dir" && seq 1 "$files" | sed 's/^/file/; s/$/.dat/' | xargs touch)
  printf 'A.SCR\r\n' > "$dir/talpa.cfg"
  { printf 'mode4\r\n'; seq 1 "$missing" | sed 's/^/H MISS/; s/$/.PCX 0 0\r/'; } > "$dir/A.SCR"
  label="$files files, $missing missing"
  echo "$label: talpa --check   $(seconds "$(timed "$TALPA" --check "$dir")")"
  echo "$label: talpa --headless $(seconds "$(timed "$TALPA" --headless --keys qy "$dir")")"
  if [ -n "$OLD" ]; then
    echo "$label: old   --check   $(seconds "$(timed "$OLD" --check "$dir")")"
    echo "$label: old   --headless $(seconds "$(timed "$OLD" --headless --keys qy "$dir")")"
  fi
  echo "$label: find, one listing $(seconds "$(timed find "$dir" -maxdepth 1 -iname MISS1.PCX)")"
  # A listing per missing name, timed over 100 names and scaled to all.
  t0=$(us_now)
  i=0
  while [ $i -lt 100 ]; do
    find "$dir" -maxdepth 1 -iname "MISS$i.PCX" > /dev/null
    i=$((i + 1))
  done
  t1=$(us_now)
  echo "$label: find, a listing per name $(seconds $(((t1 - t0) * missing / 100))) (from 100 names)"
  rm -rf "$dir"
done
