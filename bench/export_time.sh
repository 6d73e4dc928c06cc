#!/bin/sh
# --export against headless play of the same screens, side by side in each
# round, on one core (taskset -c 0) and on all cores, for three presentations:
#   132 drawn screens  a hundred drawing commands each, in the modes in turn
#   pictures           PCX and GIF files made by netpbm and Pillow
#                      (bench/picture_gen.py): flat drawings, dithered photos
#                      and noise, 2 to 256 colours, three screen sizes
#   tones              screens that draw and play a phrase of tones each (a
#                      headless play mixes no sound: its export also mixes
#                      and writes the tracks)
# For each: wall and CPU time (user + system, every thread), min and median,
# and export / play; the PNG bytes against what zlib's default level makes of
# the same rows. Then the targets with their status, and a digest of the
# demo's exported pictures.
#   bench/export_time.sh [path/to/talpa] [rounds]
set -eu
TALPA=${1:-build/talpa}
ROUNDS=${2:-5}
[ -x "$TALPA" ] || { echo "no talpa binary at $TALPA" >&2; exit 2; }
[ -x /usr/bin/python3 ] || { echo "python3 is needed" >&2; exit 2; }
TALPA=$(cd "$(dirname "$TALPA")" && pwd)/$(basename "$TALPA")
ROOT=$(cd "$(dirname "$0")/.." && pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/talpa-export-XXXXXX")
trap 'rm -rf "$WORK"' EXIT INT TERM
ONE_CORE=""
command -v taskset >/dev/null && ONE_CORE="taskset -c 0"

. "$ROOT/bench/lib/export_screens.sh"
make_export_screens "$WORK/drawn"

# Pictures by other encoders, one a screen.
if /usr/bin/python3 "$ROOT/bench/picture_gen.py" "$WORK/pictures" 1994 >/dev/null 2>&1; then
  cut -f3 "$WORK/pictures/manifest.txt" | xargs -n1 basename | awk '{ printf "%s\r\n", $0 }' \
    > "$WORK/pictures/talpa.cfg"
else
  echo "pictures: skipped: bench/picture_gen.py needs python3-pil and netpbm"
  rm -rf "$WORK/pictures"
fi

# 40 screens, each a drawing and two seconds of tones.
mkdir "$WORK/tones"
(
  cd "$WORK/tones"
  : > talpa.cfg
  i=1
  while [ $i -le 40 ]; do
    n=$(printf 'T%03d' $i)
    {
      printf 'mode%d\rO%d\rRF0 0 300 150\rC320 175 %d\r' $(( (i % 2) * 6 )) $(( i % 16 )) $(( 20 + i ))
      j=0
      while [ $j -lt 8 ]; do
        printf 'S%d 250\r' $(( 220 + (i * 37 + j * 110) % 880 ))
        j=$((j + 1))
      done
      printf 'ti320 20 DEFAULT\rTones %d\r' $i
    } > "$n"
    printf '%s\r\n' "$n" >> talpa.cfg
    i=$((i + 1))
  done
)

# One run: "wall_ms cpu_ms" appended to $1, the CPU of the run and its
# threads (getrusage of the children: microseconds, where time(1) has 10 ms).
run() {
  out=$1
  shift
  /usr/bin/python3 -c '
import resource, subprocess, sys, time
t = time.monotonic()
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
wall = time.monotonic() - t
r = resource.getrusage(resource.RUSAGE_CHILDREN)
print("%.2f %.2f" % (wall * 1000, (r.ru_utime + r.ru_stime) * 1000))' "$@" >> "$out"
}
# min and median of column $2 of file $1
stats() { cut -d' ' -f"$2" "$1" | sort -n | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; print v[1], m }'; }

: > "$WORK/ratios"
# measure LABEL DIR: both ways in turn each round; one core and all cores.
measure() {
  label=$1
  dir=$2
  count=$(grep -c . "$dir/talpa.cfg")
  # Each screen as long as the export gives it: tones play to their end.
  wait=${3:-}
  keys=$(awk -v n="$count" -v w="$wait" 'BEGIN { for (i = 1; i < n; i++) printf "%sn", w; printf "%s<Esc>y", w }')
  cd "$dir"
  for cores in one all; do
    pin=""
    [ $cores = one ] && pin=$ONE_CORE
    [ $cores = one ] && [ -z "$pin" ] && continue
    : > "$WORK/e"; : > "$WORK/p"
    r=0
    while [ $r -lt "$ROUNDS" ]; do
      rm -rf "$WORK/out"
      # shellcheck disable=SC2086
      run "$WORK/e" $pin "$TALPA" --seed 7 --export "$WORK/out" talpa.cfg
      # shellcheck disable=SC2086
      run "$WORK/p" $pin "$TALPA" --headless --seed 7 --linger 0 --keys "$keys" talpa.cfg
      r=$((r + 1))
    done
    set -- $(stats "$WORK/e" 1) $(stats "$WORK/p" 1) $(stats "$WORK/e" 2) $(stats "$WORK/p" 2)
    awk -v l="$label" -v c="$cores" -v w="$*" 'BEGIN {
      split(w, v)
      printf "%-18s %-3s core%s  wall: export %6.0f/%6.0f ms play %5.0f/%5.0f ms ratio %.2f/%.2f  cpu: export %6.0f/%6.0f ms play %5.0f/%5.0f ms ratio %.2f/%.2f  (min/median)\n",
        l, c, (c == "one" ? " " : "s"), v[1], v[2], v[3], v[4], v[1] / v[3], v[2] / v[4],
        v[5], v[6], v[7], v[8], v[5] / v[7], v[6] / v[8] }'
    # The figures the targets are judged on: one core by CPU, all cores by wall.
    if [ $cores = one ]; then
      echo "$label one $5 $6 $7 $8" >> "$WORK/ratios"
    else
      echo "$label all $1 $2 $3 $4" >> "$WORK/ratios"
    fi
  done
  # The PNGs of the last export against zlib's default level on the same rows
  # (what the PNG library's defaults make; an export before this writer).
  /usr/bin/python3 - "$WORK/out" "$label" <<'EOF' || echo "$label: PNG sizes: skipped (no python3)"
import glob, struct, sys, zlib
ours = default = 0
for f in glob.glob(sys.argv[1] + "/*.png"):
    d = open(f, "rb").read()
    p, idat = 8, b""
    while p < len(d):
        n, = struct.unpack(">I", d[p:p + 4])
        if d[p + 4:p + 8] == b"IDAT":
            idat += d[p + 8:p + 8 + n]
        p += 12 + n
    ours += len(d)
    default += len(d) - len(idat) + len(zlib.compress(zlib.decompress(idat), 6))
print("%-18s PNG bytes %d, %.3f of zlib level 6's %d" % (sys.argv[2], ours, ours / default, default))
with open(sys.argv[1] + "/../sizes", "a") as out:
    out.write("%s %.4f\n" % (sys.argv[2].replace(" ", "_"), ours / default))
EOF
}

measure "132 drawn screens" "$WORK/drawn"
[ -d "$WORK/pictures" ] && measure "pictures" "$WORK/pictures"
# Headless play sounds nothing: the export's ratio includes mixing the tracks.
measure "tones" "$WORK/tones" "<wait 2100>"

awk '{
  n = split($0, f, " "); cores = f[n - 4]
  label = f[1]; for (i = 2; i < n - 4; i++) label = label " " f[i]
  med = f[n - 2] / f[n]; mn = f[n - 3] / f[n - 1]
  limit = cores == "one" ? 2.5 : 1.5
  printf "target: export/play, %s, %s: median %.2f (min %.2f) <= %.1f: %s\n", label,
    cores == "one" ? "one core, CPU" : "all cores, wall", med, mn, limit,
    med <= limit ? "met" : "missed"
}' "$WORK/ratios"
if [ -f "$WORK/sizes" ]; then
  awk '{ l = $1; gsub("_", " ", l)
    printf "target: PNG bytes of %s <= 1.15 of zlib level 6: %.3f: %s\n", l, $2, $2 <= 1.15 ? "met" : "missed" }' "$WORK/sizes"
fi

# The demo's pictures, to compare builds: the same digest means the same bytes.
if [ -f "$ROOT/demo/talpa.cfg" ]; then
  cd "$ROOT/demo"
  rm -rf "$WORK/demo"
  "$TALPA" --seed 7 --export "$WORK/demo" talpa.cfg > /dev/null 2>&1 || true
  printf 'demo export (--seed 7): %s pictures, sha256 of their digests %s\n' \
    "$(ls "$WORK/demo" | grep -c '\.png$')" \
    "$(cd "$WORK/demo" && sha256sum ./*.png | sha256sum | cut -c1-16)"
fi
