#!/bin/sh
# What keeping the words on the screen costs a run: headless play of
# text-heavy screens by this build against a build without the record (made
# from an earlier tree), side by side in each round. Three presentations:
#   text      40 screens of 120 ti/tl/te lines each, with stroke titles
#   covered   40 screens where every text is drawn over by a box, a block or
#             a picture (the record's cover checks at their worst: 4096 words
#             standing while thousands of boxes are filled)
#   demo      the bundled demonstration's walk
# Wall time, min and median of the rounds, and new / old.
#   bench/words_time.sh OLD_TALPA NEW_TALPA [rounds]
set -eu
OLD=${1:?usage: words_time.sh OLD_TALPA NEW_TALPA [rounds]}
NEW=${2:?usage: words_time.sh OLD_TALPA NEW_TALPA [rounds]}
ROUNDS=${3:-7}
for b in "$OLD" "$NEW"; do [ -x "$b" ] || { echo "no talpa binary at $b" >&2; exit 2; }; done
OLD=$(cd "$(dirname "$OLD")" && pwd)/$(basename "$OLD")
NEW=$(cd "$(dirname "$NEW")" && pwd)/$(basename "$NEW")
ROOT=$(cd "$(dirname "$0")/.." && pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/talpa-words-XXXXXX")
trap 'rm -rf "$WORK"' EXIT INT TERM

mkdir -p "$WORK/text" "$WORK/covered"
cp "$ROOT/demo/SUN.GLY" "$ROOT/demo/VALLEY.PCX" "$WORK/text/"
cp "$ROOT/demo/SUN.GLY" "$ROOT/demo/VALLEY.PCX" "$WORK/covered/"
awk -v dir="$WORK/text" 'BEGIN {
  for (s = 1; s <= 40; s++) {
    f = sprintf("%s/S%02d.SCR", dir, s); printf "S%02d.SCR\r\n", s > dir "/talpa.cfg"
    printf "mode4\r\nO15\r\nfB24 18 0 320 20 15 Screen %d of forty\r\n", s > f
    for (i = 0; i < 40; i++) {
      printf "ti320 %d DEFAULT\r\nCentred line %d on screen %d\r\n", 40 + i * 7, i, s > f
      printf "tl20 %d SUN\r\nA line in a bitmap font, number %d\r\n", 44 + i * 7, i > f
    }
    printf "te20 60 DEFAULT\r\n", s > f
    for (i = 0; i < 40; i++) printf "Block line %d of the screen\r\n", i > f
    printf "~\r\n" > f
    close(f)
  }
}'
awk -v dir="$WORK/covered" 'BEGIN {
  for (s = 1; s <= 40; s++) {
    f = sprintf("%s/C%02d.SCR", dir, s); printf "C%02d.SCR\r\n", s > dir "/talpa.cfg"
    printf "mode4\r\nO15\r\n" > f
    for (i = 0; i < 500; i++) {
      x = (i * 37) % 560; y = (i * 23) % 330
      printf "tl%d %d DEFAULT\r\nWord %d\r\n", x, y, i > f
      printf "O%d\r\nRF%d %d %d %d\r\nO15\r\n", i % 16, x, y - 8, x + 60, y + 8 > f
      if (i % 50 == 0) printf "KC0 0 200 100 300 200\r\n" > f
    }
    printf "H VALLEY.PCX\r\n" > f
    close(f)
  }
}'
rm -rf "$WORK/demo" && cp -r "$ROOT/demo" "$WORK/demo" && rm -f "$WORK/demo/resume"
N40=$(awk 'BEGIN { for (i = 0; i < 40; i++) printf "n"; }')
DEMO_KEYS="nnnnnnnnnnnxxn<click 300 240>nn<Esc>n <Esc>ynqy"

now_ms() { date +%s%N | cut -c1-13; }
# run BIN DIR KEYS: wall ms of one headless run
run() {
  t0=$(now_ms)
  (cd "$2" && "$1" --headless --keys "$3" talpa.cfg >/dev/null 2>&1) || true
  t1=$(now_ms)
  echo $((t1 - t0))
}
stats() { sort -n | awk '{ a[NR] = $1 } END { printf "%d %d", a[1], a[int((NR + 1) / 2)] }'; }

printf "%-8s %18s %18s %14s\n" case "old min/median ms" "new min/median ms" "new/old (med)"
for c in text covered demo; do
  keys="${N40}qy"
  [ "$c" = demo ] && keys=$DEMO_KEYS
  : >"$WORK/old.t"; : >"$WORK/new.t"
  r=0
  while [ $r -lt "$ROUNDS" ]; do
    run "$OLD" "$WORK/$c" "$keys" >>"$WORK/old.t"
    run "$NEW" "$WORK/$c" "$keys" >>"$WORK/new.t"
    r=$((r + 1))
  done
  set -- $(stats <"$WORK/old.t") $(stats <"$WORK/new.t")
  printf "%-8s %18s %18s %14s\n" "$c" "$1/$2" "$3/$4" \
    "$(awk -v a="$2" -v b="$4" 'BEGIN { printf "%.3f", (a > 0 ? b / a : 0) }')"
done
