#!/bin/sh
# The audio device at rest: after a tone has sounded and the screen waits for
# a key, the player's threads and their wake-ups a second (voluntary and
# involuntary context switches of every thread, over 5 s). The device should
# be closed by then: one thread fewer, and no audio wake-ups. SDL's disk
# driver stands in for a sound card (it paces itself like one).
#   bench/audio_idle.sh [path/to/talpa]
set -eu
TALPA=${1:-build/talpa}
[ -x "$TALPA" ] || { echo "no talpa binary at $TALPA" >&2; exit 2; }
TALPA=$(cd "$(dirname "$TALPA")" && pwd)/$(basename "$TALPA")
. "$(dirname "$0")/lib/window.sh"
start_xvfb 800x600 600

printf 'S440 100\r\nS0 1\r\nU\r\n' > "$WORK/TONE.SCR"

cd "$WORK"
DISPLAY=":$DISPLAY_NUM" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null "$TALPA" TONE.SCR \
  >/dev/null 2>&1 &
TALPA_PID=$!
sleep 0.3
sounding=$(thread_count "$TALPA_PID")
sleep 1.7  # the tone, then the device's half second of quiet before it closes
resting=$(thread_count "$TALPA_PID")
before=$(context_switches "$TALPA_PID")
sleep 5
after=$(context_switches "$TALPA_PID")
echo "threads while sounding: $sounding, at rest: $resting"
echo "wake-ups at rest: $(( (after - before) / 5 )) a second (all threads)"
