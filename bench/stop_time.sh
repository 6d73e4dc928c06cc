#!/bin/sh
# A stop signal's time: from SIGTERM to the end of the process (target below
# 100 ms) while the run is busy where it reads no input: a script of two
# million drawing lines played headless and checked, a check that looks up a
# picture on every line, an export mixing long sound tracks, a sound file of
# the decoder's size being decoded.
#   bench/stop_time.sh [path/to/talpa] [runs]
set -eu
TALPA=${1:-build/talpa}
RUNS=${2:-10}
[ -x "$TALPA" ] || { echo "no talpa binary at $TALPA" >&2; exit 2; }
command -v python3 >/dev/null || { echo "python3 is not installed" >&2; exit 2; }
TALPA=$(cd "$(dirname "$TALPA")" && pwd)/$(basename "$TALPA")

WORK=$(mktemp -d "${TMPDIR:-/tmp}/talpa-stop-XXXXXX")
TALPA_PID=
cleanup() {
  [ -n "$TALPA_PID" ] && kill -KILL "$TALPA_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT INT TERM

python3 - "$WORK" <<'EOF'
import os, struct, sys
w = sys.argv[1]
os.makedirs(w + "/busy"); os.makedirs(w + "/look"); os.makedirs(w + "/export"); os.makedirs(w + "/decode")
open(w + "/busy/BUSY.SCR", "wb").write(b"RF0 0 639 349\r" * 2000000)
for i in range(1000):
    open(w + "/look/F%d.DAT" % i, "wb").close()
open(w + "/look/LOOK.SCR", "wb").write(b"H NOPE.PCX\r" * 1000000)
# A 44-byte VOC: a repeated silence block, an hour.
voc = b"Creative Voice File\x1a" + struct.pack("<HHH", 26, 0x010A, 0x1129)
voc += b"\x06\x02\x00\x00" + struct.pack("<H", 300) + b"\x03\x03\x00\x00\xff\xff\x00"
voc += b"\x07\x00\x00\x00\x00"
open(w + "/export/S.VOC", "wb").write(voc)
names = ["S%d.SCR" % i for i in range(1, 9)]
for n in names:
    open(w + "/export/" + n, "wb").write(b"v S.VOC\r")
open(w + "/export/show.cfg", "wb").write(b"".join(n.encode() + b"\r\n" for n in names))
# 250 MB of 16-bit PCM at 22050 Hz.
n = 250 << 20
with open(w + "/decode/BIG.WAV", "wb") as f:
    f.write(b"RIFF" + struct.pack("<I", 36 + n) + b"WAVEfmt " +
            struct.pack("<IHHIIHH", 16, 1, 1, 22050, 44100, 2, 16) + b"data" + struct.pack("<I", n))
    block = bytes(range(256)) * 4096
    for _ in range(n // len(block)):
        f.write(block)
open(w + "/decode/BIG.SCR", "wb").write(b"v BIG.WAV\r")
EOF

now_ns() { date +%s%N; }

summary() {
  sort -n | awk '{ v[NR] = $1 } END { printf "median %.1f ms, 90%% below %.1f ms, max %.1f ms (%d runs)", v[int((NR + 1) / 2)] / 1e6, v[int((NR * 9 + 9) / 10)] / 1e6, v[NR] / 1e6, NR }'
}

# One run in folder $1, signalled $2 seconds after its start; the time from
# the signal to its end in nanoseconds.
stop_once() {
  dir=$1 delay=$2
  shift 2
  rm -rf "$WORK/out"
  (cd "$dir" && exec "$TALPA" "$@" >/dev/null 2>&1) &
  TALPA_PID=$!
  sleep "$delay"
  start=$(now_ns)
  kill -TERM "$TALPA_PID" 2>/dev/null || { echo "ended before the signal" >&2; exit 1; }
  wait "$TALPA_PID" || true
  end=$(now_ns)
  TALPA_PID=
  echo $((end - start))
}

measure() {
  label=$1
  shift
  i=0
  : >"$WORK/times"
  while [ $i -lt "$RUNS" ]; do
    stop_once "$@" >>"$WORK/times"
    i=$((i + 1))
  done
  printf '%-28s %s\n' "$label" "$(summary <"$WORK/times")"
}

measure "drawing lines, playing" "$WORK/busy" 0.5 --headless BUSY.SCR
measure "drawing lines, --check" "$WORK/busy" 0.3 --check BUSY.SCR
measure "lookups, --check" "$WORK/look" 0.5 --check LOOK.SCR
measure "export of long sounds" "$WORK/export" 1.5 --export "$WORK/out" show.cfg
measure "decoding 250 MB" "$WORK/decode" 0.3 --headless BIG.SCR
