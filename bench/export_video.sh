#!/bin/sh
# --export-video of the demo's whole walk (every screen once, a look at each
# wait) at 1080 rows, in each container, several rounds: the encoding's wall
# time beside the run's virtual length, and how many times faster than real
# time that is (target: at least 10). Then a digest of each file, to compare
# builds (the same options make the same bytes).
#   bench/export_video.sh [path/to/talpa] [rounds]
set -eu
TALPA=${1:-build/talpa}
ROUNDS=${2:-3}
[ -x "$TALPA" ] || { echo "no talpa binary at $TALPA" >&2; exit 2; }
TALPA=$(cd "$(dirname "$TALPA")" && pwd)/$(basename "$TALPA")
ROOT=$(cd "$(dirname "$0")/.." && pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/talpa-video-XXXXXX")
trap 'rm -rf "$WORK"' EXIT INT TERM
. "$ROOT/bench/lib/timing.sh"

for ext in mp4 webm mkv; do
  : > "$WORK/t"
  r=0
  while [ $r -lt "$ROUNDS" ]; do
    rm -f "$WORK/walk.$ext" "$WORK/walk.wav"
    timed "$TALPA" --export-video "$WORK/walk.$ext" --audio-out "$WORK/walk.wav" "$ROOT/demo" >> "$WORK/t"
    r=$((r + 1))
  done
  [ -s "$WORK/walk.$ext" ] || { echo "export-video .$ext made no file" >&2; exit 1; }
  # The run's own length: its 48 kHz 16-bit mono track, after the 44-byte header.
  wav_bytes=$(wc -c < "$WORK/walk.wav")
  set -- $(stats < "$WORK/t")
  awk -v e="$ext" -v w="$wav_bytes" -v min="$1" -v med="$2" -v size="$(wc -c < "$WORK/walk.$ext")" 'BEGIN {
    run = (w - 44) / 96000
    printf "demo walk .%-4s 1440x1080  run %6.1f s  encoded min %5.2f s median %5.2f s  %5.1fx real time (median %5.1fx)  %5.1f MB\n",
      e, run, min / 1e6, med / 1e6, run / (min / 1e6), run / (med / 1e6), size / 1e6 }'
  printf 'demo walk .%s sha256 %s\n' "$ext" "$(sha256sum < "$WORK/walk.$ext" | cut -c1-16)"
done
echo "target: at least 10x real time"
