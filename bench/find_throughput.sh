#!/bin/sh
# Find against grep and ripgrep: 132 separate Live Text files of English-like
# text (1 GB in all; a variant with short lines and one with a paragraph a
# line), four kinds of phrase, each tool run in turn in every round, hot
# cache. Prints the minimum and the median of the rounds and each ratio as
# throughput, Find / peer (above 1: Find is faster). Find reads later screens'
# files on every core; "find1" is Find held to one core (taskset), measured
# against rg -j1 held to the same core.
#   bench/find_throughput.sh [path/to/talpa] [total MB] [rounds]
# TALPA_BENCH_LOAD=N keeps N other processes busy meanwhile (busy loops; "auto":
# two cores fewer than the benchmark may use), as on a machine that does other
# work: a search that waits for its slowest thread shows it there.
# The text is generated once into $TALPA_BENCH_CACHE (default
# ~/.cache/talpa-bench) by the find_text_gen tool of the benchmark build.
set -eu
TALPA=${1:-build/talpa}
TOTAL_MB=${2:-1024}
ROUNDS=${3:-5}
[ -x "$TALPA" ] || { echo "no talpa binary at $TALPA" >&2; exit 2; }
TALPA=$(cd "$(dirname "$TALPA")" && pwd)/$(basename "$TALPA")
GEN=${TALPA_BUILD:-$(dirname "$TALPA")}/bench/find_text_gen
[ -x "$GEN" ] || { echo "no text generator at $GEN (build with the benchmarks on)" >&2; exit 2; }
. "$(dirname "$0")/lib/timing.sh"
for tool in grep rg taskset; do
  command -v $tool >/dev/null || { echo "$tool is not installed (scripts/bootstrap)" >&2; exit 2; }
done
CACHE=${TALPA_BENCH_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/talpa-bench}
WORDS=/usr/share/dict/words
[ -f "$WORDS" ] || WORDS=
SCREENS=132
PER_FILE=$(( TOTAL_MB * 1024 * 1024 / SCREENS ))
PRESENT="silver lantern key"
# name|phrase|present (1: in the last file, 95% of the way through)
CLASSES="common|tea on a stone shore|0
rare-char|size #12|0
rare-letters|jazzy quiz box|0
present-at-end|$PRESENT|1"

# The presentation: every screen logs that it was played and opens its own
# Live Text file.
make_set() {
  dir=$1
  kind=$2
  [ -f "$dir/complete" ] && return 0
  echo "generating $dir ($TOTAL_MB MB, $kind lines)" >&2
  rm -rf "$dir"
  mkdir -p "$dir"
  i=1
  : > "$dir/talpa.cfg"
  while [ $i -le $SCREENS ]; do
    n=$(printf '%03d' $i)
    printf 's SHOWN.EXE\rtv0 0 639 349 DEFAULT\r0 T%s.TXT\r' "$n" > "$dir/S$n"
    printf 'S%s\r\n' "$n" >> "$dir/talpa.cfg"
    i=$((i + 1))
  done
  i=1
  while [ $i -le $SCREENS ]; do
    n=$(printf '%03d' $i)
    plant=
    [ $i -eq $SCREENS ] && plant=$PRESENT
    printf '%s\0%s\0%s\0%s\0%s\0%s\0' "$dir/T$n.TXT" "$PER_FILE" "$kind" "$i" "$WORDS" "$plant"
    i=$((i + 1))
  done | xargs -0 -n 6 -P 6 "$GEN"
  touch "$dir/complete"
}

# talpa runs: the menu comes after the first screen's Live Text window is
# closed (Esc); the search ends on the last screen, whose window is closed
# too. A run without the search that opens as many windows is the base.
talpa_run() {  # keys [cpu]
  rm -f resume exec.log
  if [ -n "${2:-}" ]; then
    taskset -c "$2" "$TALPA" --headless --safe --exec-log exec.log --linger 10 --keys "$1" talpa.cfg
  else
    "$TALPA" --headless --safe --exec-log exec.log --linger 10 --keys "$1" talpa.cfg
  fi
}

CPUS=$(taskset -pc $$ | sed 's/.*: //' | tr ',' '\n' | awk -F- '{ if (NF == 2) for (c = $1; c <= $2; c++) print c; else print $1 }')
NCPUS=$(echo "$CPUS" | wc -l)
LOAD=${TALPA_BENCH_LOAD:-0}
[ "$LOAD" = auto ] && LOAD=$(( NCPUS > 2 ? NCPUS - 2 : 0 ))
LOAD_PIDS=
stop_load() {
  [ -n "$LOAD_PIDS" ] && kill $LOAD_PIDS 2>/dev/null || true
  LOAD_PIDS=
}
trap stop_load EXIT INT TERM
start_load() {
  i=0
  while [ $i -lt "$LOAD" ]; do
    sh -c 'while :; do :; done' &
    LOAD_PIDS="$LOAD_PIDS $!"
    i=$((i + 1))
  done
}
[ "$LOAD" -gt 0 ] && echo "with $LOAD busy loops running"
printf '%-5s %-14s %-6s %8s %8s %8s %8s %8s   %6s %6s %6s %7s\n' lines phrase stat "grep ms" \
  "rg ms" "rg1 ms" "find ms" "find1 ms" "F/grep" "F/rg" "F/rg1" "F1/rg1"
for kind in short long; do
  dir="$CACHE/find-$kind-$TOTAL_MB"
  make_set "$dir" "$kind"
  cd "$dir"
  files=$(ls T*.TXT)
  # Warm the cache and check what each phrase is.
  cat $files > /dev/null
  start_load
  echo "$CLASSES" | while IFS='|' read -r name phrase present; do
    # shellcheck disable=SC2086
    hits=$(grep -c -i -F -- "$phrase" $files | grep -vc ':0$' || true)
    [ "$hits" -eq "$present" ] || { echo "$kind/$name: '$phrase' is in $hits files, expected $present" >&2; exit 1; }
    keys="<Esc>f$phrase<Enter><Esc>"
    base="<Esc>n<Esc>"
    if [ "$present" = 1 ]; then
      keys="$keys<Esc><Esc>"  # the hit's window: out of its search, then closed
      base="$base""n<Esc>"
    fi
    keys="$keys<Esc>y"
    base="$base<Esc>y"
    talpa_run "$keys" > /dev/null
    [ "$(cat resume)" = "$(printf '%s\r\n' $SCREENS)" ] || { echo "the search did not end on the last screen" >&2; exit 1; }
    played=$(grep -c SHOWN exec.log)
    [ "$played" -eq $((2 + present)) ] || { echo "$kind/$name: $played screens played, expected $((2 + present))" >&2; exit 1; }
    : > /tmp/talpa-find-$$.g; : > /tmp/talpa-find-$$.r; : > /tmp/talpa-find-$$.r1
    : > /tmp/talpa-find-$$.t; : > /tmp/talpa-find-$$.b
    : > /tmp/talpa-find-$$.t1; : > /tmp/talpa-find-$$.b1
    r=0
    while [ $r -lt "$ROUNDS" ]; do
      # The single-core runs share one core, a different one each round.
      cpu=$(echo "$CPUS" | sed -n "$(( r % NCPUS + 1 ))p")
      # shellcheck disable=SC2086
      timed grep -c -i -F -- "$phrase" $files >> /tmp/talpa-find-$$.g
      # shellcheck disable=SC2086
      timed rg -c -i -F -- "$phrase" $files >> /tmp/talpa-find-$$.r
      # shellcheck disable=SC2086
      timed taskset -c "$cpu" rg -j1 -c -i -F -- "$phrase" $files >> /tmp/talpa-find-$$.r1
      timed talpa_run "$keys" >> /tmp/talpa-find-$$.t
      timed talpa_run "$base" >> /tmp/talpa-find-$$.b
      timed talpa_run "$keys" "$cpu" >> /tmp/talpa-find-$$.t1
      timed talpa_run "$base" "$cpu" >> /tmp/talpa-find-$$.b1
      r=$((r + 1))
    done
    set -- $(stats < /tmp/talpa-find-$$.g) $(stats < /tmp/talpa-find-$$.r) \
      $(stats < /tmp/talpa-find-$$.r1) $(stats < /tmp/talpa-find-$$.t) $(stats < /tmp/talpa-find-$$.b) \
      $(stats < /tmp/talpa-find-$$.t1) $(stats < /tmp/talpa-find-$$.b1)
    # The search's time: the run less the base run (min from min, median from median).
    awk -v kind="$kind" -v name="$name" -v g="$1 $2" -v r="$3 $4" -v r1="$5 $6" -v t="$7 $8" \
      -v b="$9 ${10}" -v t1="${11} ${12}" -v b1="${13} ${14}" 'BEGIN {
      split(g, G); split(r, R); split(r1, R1); split(t, T); split(b, B); split(t1, T1); split(b1, B1)
      for (i = 1; i <= 2; i++) {
        f = T[i] - B[i]; if (f < 1) f = 1
        f1 = T1[i] - B1[i]; if (f1 < 1) f1 = 1
        printf "%-5s %-14s %-6s %8.1f %8.1f %8.1f %8.1f %8.1f   %6.2f %6.2f %6.2f %7.2f\n", kind, name,
          (i == 1 ? "min" : "median"), G[i] / 1000, R[i] / 1000, R1[i] / 1000, f / 1000, f1 / 1000,
          G[i] / f, R[i] / f, R1[i] / f, R1[i] / f1
      } }'
  done
  stop_load
  rm -f /tmp/talpa-find-$$.*
  cd - > /dev/null
done
echo "targets: F/grep >= 1.5, F/rg1 >= 1.0, F/rg >= 1.0 on every phrase (F1/rg1: one core each)"
