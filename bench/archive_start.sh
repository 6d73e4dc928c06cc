#!/bin/sh
# Time to the first frame of a presentation played from a CD image, against
# the same presentation played from its folder (targets: within 1.5 times the
# folder, and under 200 ms). The image is about 600 MB: 132 screens with
# pictures, and large Live Text files that the first frame must not wait for.
# Also the time to open one large Live Text file inside the image.
#   bench/archive_start.sh [path/to/talpa]
set -eu
TALPA=${1:-build/talpa}
[ -x "$TALPA" ] || { echo "no talpa binary at $TALPA" >&2; exit 2; }
TALPA=$(cd "$(dirname "$TALPA")" && pwd)/$(basename "$TALPA")
ROOT=$(cd "$(dirname "$0")/.." && pwd)
command -v xorriso > /dev/null || { echo "archive_start: xorriso is missing (deps/debian.txt)" >&2; exit 2; }
WORK=$(mktemp -d "${TMPDIR:-/tmp}/talpa-bench-XXXXXX")
trap '[ -n "${KEEP:-}" ] || rm -rf "$WORK"' EXIT INT TERM
ROUNDS=${ROUNDS:-11}
TEXT_MB=${TEXT_MB:-120}

# The presentation: 132 screens in the modes in turn, each drawing and showing
# one of the demo's pictures; screen 132 opens the first large text file.
SHOW="$WORK/disc/SHOWS/SALES"
mkdir -p "$SHOW/PICS" "$SHOW/TEXT"
cp "$ROOT/demo/VALLEY.PCX" "$SHOW/PICS/VALLEY.PCX"
cp "$ROOT/demo/SUNSET.GIF" "$SHOW/PICS/SUNSET.GIF"
: > "$SHOW/SALES.CFG"
i=1
while [ $i -le 132 ]; do
  n=$(printf 'S%03d.SCR' $i)
  {
    printf 'mode4\r\nO%d\r\nRF0 0 639 349\r\n' $(( i % 16 ))
    j=0
    while [ $j -lt 20 ]; do
      printf 'O%d\r\nC%d %d %d\r\nL0 %d 639 %d\r\n' $(( (i + j) % 16 )) $(( 320 + j )) \
        $(( 175 - j )) $(( 20 + j * 3 )) $(( j * 13 )) $(( 349 - j * 13 ))
      j=$((j + 1))
    done
    if [ $((i % 2)) -eq 0 ]; then printf 'H PICS\\VALLEY.PCX\r\n'; else printf 'H pics\\sunset.gif\r\n'; fi
    printf 'ti320 20 DEFAULT\r\nScreen %d\r\n' $i
  } > "$SHOW/$n"
  printf '%s\r\n' "$n" >> "$SHOW/SALES.CFG"
  i=$((i + 1))
done
printf 'mode4\r\nO1\r\nRF60 40 620 320\r\nO15\r\ntv66 48 616 316 DEFAULT\r\n0 TEXT\\BOOK1.TXT\r\n' \
  > "$SHOW/S132.SCR"
# Varied text, not one repeated line: base64 of random bytes, in lines.
k=1
while [ $k -le 5 ]; do
  head -c $(( TEXT_MB * 1024 * 1024 * 3 / 4 )) /dev/urandom | base64 -w 76 > "$SHOW/TEXT/BOOK$k.TXT"
  k=$((k + 1))
done
xorriso -as mkisofs -quiet -R -J -o "$WORK/DISC.ISO" "$WORK/disc" 2> /dev/null
printf 'image: %s MB, %s files\n' "$(( $(stat -c %s "$WORK/DISC.ISO") / 1048576 ))" \
  "$(find "$WORK/disc" -type f | wc -l)"

ms_of() {  # the wall time of one run in ms
  t0=$(date +%s%N)
  "$@" > /dev/null 2>&1 || true
  t1=$(date +%s%N)
  echo $(( (t1 - t0) / 1000000 ))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

mkdir "$WORK/elsewhere"
cd "$WORK/elsewhere"
: > "$WORK/folder.ms"
: > "$WORK/image.ms"
r=0
while [ $r -lt "$ROUNDS" ]; do
  # Alternating, so that a busy moment of the machine hits both alike.
  ms_of "$TALPA" --headless --linger 0 "$SHOW/SALES.CFG" >> "$WORK/folder.ms"
  ms_of "$TALPA" --headless --linger 0 "$WORK/DISC.ISO/SHOWS/SALES/SALES.CFG" >> "$WORK/image.ms"
  r=$((r + 1))
done
folder=$(median < "$WORK/folder.ms")
image=$(median < "$WORK/image.ms")
printf 'first frame from the folder: %d ms (median of %d)\n' "$folder" "$ROUNDS"
printf 'first frame from the image:  %d ms (median of %d)\n' "$image" "$ROUNDS"
[ "$folder" -gt 0 ] || folder=1
printf 'image / folder: %s (target <= 1.5, and image < 200 ms)\n' \
  "$(echo "scale=2; $image / $folder" | bc -l)"

# One large Live Text file opened inside the image: extracted when opened.
: > "$WORK/text.ms"
: > "$WORK/text-folder.ms"
r=0
while [ $r -lt 3 ]; do
  ms_of "$TALPA" --headless --linger 0 "$SHOW/S132.SCR" >> "$WORK/text-folder.ms"
  ms_of "$TALPA" --headless --linger 0 "$WORK/DISC.ISO/SHOWS/SALES/S132.SCR" >> "$WORK/text.ms"
  r=$((r + 1))
done
printf 'a %d MB Live Text file opened: folder %d ms, image %d ms\n' "$TEXT_MB" \
  "$(median < "$WORK/text-folder.ms")" "$(median < "$WORK/text.ms")"
