#!/bin/sh
# Find against grep and ripgrep: 132 separate Live Text files (1 GB in all)
# written by bench/find_text_gen, a seeded generator of its own (made-up
# words, capitals, UTF-8 punctuation, headings, tabs): one set of wrapped
# lines ending in CR LF, one of a paragraph a line ending in LF. Five kinds of
# phrase, among them one byte without letters ('#', which no case folding
# touches). Every tool runs in turn in every round, hot cache; the rounds'
# minimum and median, wall time and CPU time (user and system).
#   bench/find_throughput.sh [path/to/talpa] [total MB] [rounds]
# Columns, like with like: "rg" and "find" use every core; "rg1", "grep1"
# and "find1" are held to one core, the same one (taskset; grep in the C
# locale, which folds a to z alone, as Find does). Ratios are throughput,
# Find / peer (above 1: Find is faster).
# The sets are measured at rest and then with busy loops beside the tools
# (13, or two fewer than the cores where fewer): TALPA_BENCH_LOAD=N runs the
# N-loop pass alone ("auto": two cores fewer than the benchmark may use).
# The text is generated once into $TALPA_BENCH_CACHE (default
# ~/.cache/talpa-bench). The last lines say whether each target is met.
set -eu
TALPA=${1:-build/talpa}
TOTAL_MB=${2:-1024}
ROUNDS=${3:-5}
[ -x "$TALPA" ] || { echo "no talpa binary at $TALPA" >&2; exit 2; }
TALPA=$(cd "$(dirname "$TALPA")" && pwd)/$(basename "$TALPA")
GEN=${TALPA_BUILD:-$(dirname "$TALPA")}/bench/find_text_gen
[ -x "$GEN" ] || { echo "no text generator at $GEN (build with the benchmarks on)" >&2; exit 2; }
TIMER="$(cd "$(dirname "$0")" && pwd)/find_run_time.py"
for tool in grep rg taskset python3; do
  command -v $tool >/dev/null || { echo "$tool is not installed (scripts/bootstrap)" >&2; exit 2; }
done
CACHE=${TALPA_BENCH_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/talpa-bench}
SCREENS=132
PER_FILE=$(( TOTAL_MB * 1024 * 1024 / SCREENS ))
PRESENT="silver lantern key"
# name|phrase|present (1: in the last file, 95% of the way through)
CLASSES="common|tea on a stone shore|0
rare-char|size #12|0
one-byte|#|0
rare-letters|jazzy quiz box|0
present-at-end|$PRESENT|1"
SETS="short crlf
long lf"

# The presentation: every screen logs that it was played and opens its own
# Live Text file.
make_set() {
  dir=$1
  kind=$2
  eol=$3
  [ -f "$dir/complete" ] && return 0
  echo "generating $dir ($TOTAL_MB MB, $kind lines, $eol)" >&2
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
    printf '%s\0%s\0%s\0%s\0%s\0%s\0' "$dir/T$n.TXT" "$PER_FILE" "$kind" "$i" "$eol" "$plant"
    i=$((i + 1))
  done | xargs -0 -n 6 -P 6 "$GEN"
  touch "$dir/complete"
}

# talpa runs: the menu comes after the first screen's Live Text window is
# closed (Esc); the search ends on the last screen, whose window is closed
# too. A run without the search that opens as many windows is the base.
talpa_timed() {  # out keys [cpu]
  rm -f resume exec.log
  out=$1
  shift
  if [ -n "${2:-}" ]; then
    python3 "$TIMER" taskset -c "$2" "$TALPA" --headless --safe --exec-log exec.log --linger 10 \
      --keys "$1" talpa.cfg >> "$out"
  else
    python3 "$TIMER" "$TALPA" --headless --safe --exec-log exec.log --linger 10 --keys "$1" \
      talpa.cfg >> "$out"
  fi
}

CPUS=$(taskset -pc $$ | sed 's/.*: //' | tr ',' '\n' | awk -F- '{ if (NF == 2) for (c = $1; c <= $2; c++) print c; else print $1 }')
NCPUS=$(echo "$CPUS" | wc -l)
LOADS=${TALPA_BENCH_LOAD:-"0 $(( NCPUS > 15 ? 13 : NCPUS > 2 ? NCPUS - 2 : 0 ))"}
[ "$LOADS" = auto ] && LOADS=$(( NCPUS > 2 ? NCPUS - 2 : 0 ))
TMP=$(mktemp -d)
# The loops start inside a pipeline's subshell: their ids go to a file, so
# that the exit trap, in the main shell, still ends them.
stop_load() {
  [ -s "$TMP/load_pids" ] && kill $(cat "$TMP/load_pids") 2>/dev/null || true
  : > "$TMP/load_pids"
}
trap 'stop_load; rm -rf "$TMP"' EXIT
trap 'exit 1' INT TERM
start_load() {
  i=0
  while [ $i -lt "$1" ]; do
    sh -c 'while :; do :; done' &
    echo $! >> "$TMP/load_pids"
    i=$((i + 1))
  done
}
# min and median of one column of a file of "wall cpu" lines
col_stats() {  # file column
  awk -v c="$2" '{ print $c }' "$1" | sort -n |
    awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; print v[1], m }'
}

: > "$TMP/medians"
for load in $LOADS; do
  if [ "$load" -gt 0 ]; then echo "with $load busy loops running"; else echo "at rest"; fi
  printf '%-5s %-14s %-6s %7s %7s %7s %7s %7s %7s %7s  %6s %6s %7s %7s\n' lines phrase stat \
    "rg ms" "find ms" "rg1 ms" "grep1" "find1" "rg cpu" "F cpu" "F/rg" "F1/rg1" "F1/grep" "cpu r/F"
  echo "$SETS" | while read -r kind eol; do
    dir="$CACHE/find3-$kind-$eol-$TOTAL_MB"
    make_set "$dir" "$kind" "$eol"
    cd "$dir"
    files=$(ls T*.TXT)
    # Warm the cache and check what each phrase is.
    cat $files > /dev/null
    echo "$CLASSES" | while IFS='|' read -r name phrase present; do
      # shellcheck disable=SC2086
      hits=$(LC_ALL=C grep -c -i -F -- "$phrase" $files | grep -vc ':0$' || true)
      [ "$hits" -eq "$present" ] || { echo "$kind/$name: '$phrase' is in $hits files, expected $present" >&2; exit 1; }
      keys="<Esc>f$phrase<Enter><Esc>"
      base="<Esc>n<Esc>"
      if [ "$present" = 1 ]; then
        keys="$keys<Esc><Esc>"  # the hit's window: out of its search, then closed
        base="$base""n<Esc>"
      fi
      keys="$keys<Esc>y"
      base="$base<Esc>y"
      talpa_timed "$TMP/check" "$keys"
      [ "$(cat resume)" = "$(printf '%s\r\n' $SCREENS)" ] || { echo "the search did not end on the last screen" >&2; exit 1; }
      played=$(grep -c SHOWN exec.log)
      [ "$played" -eq $((2 + present)) ] || { echo "$kind/$name: $played screens played, expected $((2 + present))" >&2; exit 1; }
      for t in r r1 g1 t b t1 b1; do : > "$TMP/$t"; done
      start_load "$load"
      r=0
      while [ $r -lt "$ROUNDS" ]; do
        # The single-core runs share one core, a different one each round.
        cpu=$(echo "$CPUS" | sed -n "$(( r % NCPUS + 1 ))p")
        # shellcheck disable=SC2086
        python3 "$TIMER" rg -c -i -F -- "$phrase" $files >> "$TMP/r"
        # shellcheck disable=SC2086
        python3 "$TIMER" taskset -c "$cpu" rg -j1 -c -i -F -- "$phrase" $files >> "$TMP/r1"
        # shellcheck disable=SC2086
        LC_ALL=C python3 "$TIMER" taskset -c "$cpu" grep -c -i -F -- "$phrase" $files >> "$TMP/g1"
        talpa_timed "$TMP/t" "$keys"
        talpa_timed "$TMP/b" "$base"
        talpa_timed "$TMP/t1" "$keys" "$cpu"
        talpa_timed "$TMP/b1" "$base" "$cpu"
        r=$((r + 1))
      done
      stop_load
      # The search's time: the run less the base run (min from min, median from median).
      awk -v kind="$kind" -v name="$name" -v load="$load" \
        -v r="$(col_stats "$TMP/r" 1)" -v r1="$(col_stats "$TMP/r1" 1)" -v g1="$(col_stats "$TMP/g1" 1)" \
        -v t="$(col_stats "$TMP/t" 1)" -v b="$(col_stats "$TMP/b" 1)" \
        -v t1="$(col_stats "$TMP/t1" 1)" -v b1="$(col_stats "$TMP/b1" 1)" \
        -v rc="$(col_stats "$TMP/r" 2)" -v tc="$(col_stats "$TMP/t" 2)" -v bc="$(col_stats "$TMP/b" 2)" \
        -v medians="$TMP/medians" 'BEGIN {
        split(r, R); split(r1, R1); split(g1, G1); split(t, T); split(b, B); split(t1, T1)
        split(b1, B1); split(rc, RC); split(tc, TC); split(bc, BC)
        for (i = 1; i <= 2; i++) {
          f = T[i] - B[i]; if (f < 1) f = 1
          f1 = T1[i] - B1[i]; if (f1 < 1) f1 = 1
          fc = TC[i] - BC[i]; if (fc < 1) fc = 1
          printf "%-5s %-14s %-6s %7.1f %7.1f %7.1f %7.1f %7.1f %7.1f %7.1f  %6.2f %6.2f %7.2f %7.2f\n",
            kind, name, (i == 1 ? "min" : "median"), R[i] / 1000, f / 1000, R1[i] / 1000,
            G1[i] / 1000, f1 / 1000, RC[i] / 1000, fc / 1000, R[i] / f, R1[i] / f1, G1[i] / f1,
            RC[i] / fc
          if (i == 2) printf "%s %s/%s %.2f %.2f %.2f\n", load, kind, name, R[i] / f, R1[i] / f1,
            G1[i] / f1 >> medians
        } }'
    done
    cd - > /dev/null
  done
done
# Each target against the worst class's median.
awk 'function report(what, want, k,   i, worst, at, status) {
    worst = -1
    for (i = 1; i <= n; i++) if (worst < 0 || v[i, k] < worst) { worst = v[i, k]; at = w[i] }
    status = worst >= want ? "met" : "missed"
    printf("target: Find %s >= %.1f on every phrase, median: worst %s %.2f: %s\n", what, want,
      at, worst, status)
  }
  { n++; suffix = $1 > 0 ? " with " $1 " busy loops" : " at rest"; w[n] = $2 suffix
    v[n, 1] = $3; v[n, 2] = $4; v[n, 3] = $5 }
  END { if (n == 0) exit
    report("/ rg, every core each", 1.0, 1)
    report("/ rg -j1, one core each", 1.2, 2)
    report("/ LC_ALL=C grep -c -i -F, one core each", 1.5, 3) }' "$TMP/medians"
