#!/bin/sh
# How soon a tone sounds: in a real window, the time from a script's tone
# command to the first sounding samples handed to the audio device, for tones
# that find the device open (200 ms after the last one) and for tones after
# 1.2 s of quiet, for which the closed device is opened again (target: both
# within 30 ms). Then the wake-ups a second of the player at rest between
# tones, once the device has closed. SDL's disk driver stands in for a sound
# card (it asks for buffers at a card's pace); SDL_AUDIODRIVER and
# SDL_DISKAUDIOFILE may name another sink.
#   bench/tone_latency.sh [path/to/talpa] [pairs of tones]
set -eu
TALPA=${1:-build/talpa}
PAIRS=${2:-12}
[ -x "$TALPA" ] || { echo "no talpa binary at $TALPA" >&2; exit 2; }
TALPA=$(cd "$(dirname "$TALPA")" && pwd)/$(basename "$TALPA")
. "$(dirname "$0")/lib/window.sh"
. "$(dirname "$0")/lib/timing.sh"
start_xvfb 800x600 800

# Each pair: a tone after quiet (the device closed), then one while it is open.
i=0
: > "$WORK/TONES.SCR"
while [ $i -lt "$PAIRS" ]; do
  printf 'S440 100\r\nS0 200\r\nS660 100\r\nS0 1200\r\n' >> "$WORK/TONES.SCR"
  i=$((i + 1))
done
printf 'U\r\n' >> "$WORK/TONES.SCR"

cd "$WORK"
DISPLAY=":$DISPLAY_NUM" SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-disk} \
  SDL_DISKAUDIOFILE=${SDL_DISKAUDIOFILE:-/dev/null} TALPA_TRACE_TONES=1 "$TALPA" TONES.SCR \
  >/dev/null 2>"$WORK/err" &
TALPA_PID=$!
# The last quiet stretch: the device has closed; the player waits for a key.
sleep $(( PAIRS * 16 / 10 + 2 ))
kill -0 "$TALPA_PID" 2>/dev/null || { echo "talpa ended early:" >&2; cat "$WORK/err" >&2; exit 1; }
before=$(context_switches "$TALPA_PID")
sleep 5
after=$(context_switches "$TALPA_PID")
kill "$TALPA_PID" 2>/dev/null || true
wait "$TALPA_PID" 2>/dev/null || true
TALPA_PID=

heard=$(grep -c 'tone heard' "$WORK/err" || true)
[ "$heard" -eq $((2 * PAIRS)) ] || { echo "$heard tones heard of $((2 * PAIRS)):" >&2; cat "$WORK/err" >&2; exit 1; }
report() {  # label, pattern; the first tone of the run (the device's very first opening) apart
  set -- "$1" $(grep "$2" "$WORK/err" | sed -n 's/.*heard \([0-9.]*\) ms.*/\1/p' | tail -n +"$3" |
    awk '{ print int($1 * 1000) }' | stats)
  awk -v l="$1" -v a="$2" -v b="$3" 'BEGIN { printf "%-34s min %6.2f ms, median %6.2f ms\n", l, a / 1000, b / 1000 }'
}
first=$(grep -m1 'tone heard' "$WORK/err" | sed -n 's/.*heard \([0-9.]*\) ms.*/\1/p')
echo "first tone of the run (device opened): $first ms"
report "tone after quiet (device reopened)" "opened for it" 2
report "tone with the device open" "device open)" 1
echo "wake-ups at rest after the tones: $(( (after - before) / 5 )) a second (all threads)"
echo "targets: each tone within 30 ms; below 5 wake-ups a second at rest"
