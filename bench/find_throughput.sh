#!/bin/sh
# Find over a presentation of 132 screens whose Live Text files add up to
# 1 GB, phrase absent: MB/s of the search, and grep -c -i -F over the same
# files in the same run for comparison (target: at least half of grep's).
#   bench/find_throughput.sh [path/to/talpa] [total MB]
set -eu
TALPA=${1:-build/talpa}
TOTAL_MB=${2:-1024}
[ -x "$TALPA" ] || { echo "no talpa binary at $TALPA" >&2; exit 2; }
TALPA=$(cd "$(dirname "$TALPA")" && pwd)/$(basename "$TALPA")
WORK=$(mktemp -d "${TMPDIR:-/tmp}/talpa-find-XXXXXX")
trap 'rm -rf "$WORK"' EXIT INT TERM
cd "$WORK"

SCREENS=132
PER_FILE=$(( TOTAL_MB * 1024 * 1024 / SCREENS ))
# One text file of ordinary lines, linked under every screen's name.
awk 'BEGIN { srand(7); for (i = 0; i < 200000; i++) {
  line = ""; n = 4 + int(rand() * 12);
  for (w = 0; w < n; w++) line = line sprintf("%s ", substr("lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod tempor", 1 + int(rand() * 60), 3 + int(rand() * 6)));
  print line } }' > seed.txt
while [ "$(wc -c < seed.txt)" -lt "$PER_FILE" ]; do cat seed.txt seed.txt > more.txt; mv more.txt seed.txt; done
head -c "$PER_FILE" seed.txt > T.TXT
rm seed.txt
: > talpa.cfg
i=1
while [ $i -le $SCREENS ]; do
  n=$(printf '%03d' $i)
  ln T.TXT "T$n.TXT"
  printf 'O14\rRF10 10 100 100\rtv0 0 639 349 DEFAULT\r0 T%s.TXT\r' "$n" > "S$n"
  printf 'S%s\r\n' "$n" >> talpa.cfg
  i=$((i + 1))
done
rm T.TXT
BYTES=$(( PER_FILE * SCREENS ))

now() { date +%s.%N; }
elapsed() { echo "$2 - $1" | bc -l; }

# Best of three runs each, after warming the page cache.
best() { printf '%s\n' "$@" | sort -n | head -n 1; }
grep -c -i -F ZQXJWV T*.TXT > /dev/null || true
runs=""
for _ in 1 2 3; do
  t0=$(now); grep -c -i -F ZQXJWV T*.TXT > /dev/null || true; t1=$(now)
  runs="$runs $(elapsed "$t0" "$t1")"
done
GREP_S=$(best $runs)
# Every screen opens its Live Text window: Esc closes it before the menu.
runs=""
for _ in 1 2 3; do
  t0=$(now); "$TALPA" --headless --linger 10 --keys '<Esc><wait 50><Esc>y' talpa.cfg > /dev/null; t1=$(now)
  runs="$runs $(elapsed "$t0" "$t1")"
done
BASE_S=$(best $runs)
runs=""
for _ in 1 2 3; do
  rm -f resume
  t0=$(now)
  "$TALPA" --headless --linger 10 --keys '<Esc>fzqxjwv<Enter><wait 50><Esc><wait 50><Esc>y' talpa.cfg > /dev/null
  t1=$(now)
  [ "$(cat resume 2>/dev/null)" = "$(printf '%s\r\n' $SCREENS)" ] || { echo "the search did not end on the last screen" >&2; exit 1; }
  runs="$runs $(elapsed "$t0" "$t1")"
done
FIND_S=$(best $runs)
SEARCH_S=$(echo "$FIND_S - $BASE_S" | bc -l)
MB=$(echo "$BYTES / 1048576" | bc -l)
printf 'find: %.0f MB in %.3f s = %.0f MB/s (run %.3f s less %.3f s without the search)\n' \
  "$MB" "$SEARCH_S" "$(echo "$MB / $SEARCH_S" | bc -l)" "$FIND_S" "$BASE_S"
printf 'grep -c -i -F: %.3f s = %.0f MB/s\n' "$GREP_S" "$(echo "$MB / $GREP_S" | bc -l)"
printf 'ratio find/grep throughput: %.2f (target >= 0.5)\n' "$(echo "$GREP_S / $SEARCH_S" | bc -l)"
