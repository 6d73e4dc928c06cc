# Sourced by the benchmarks that time whole runs: microseconds of a command
# with its output dropped, and the minimum and median of a list.

us_now() { date +%s%N | cut -c1-16; }
timed() {
  t0=$(us_now)
  "$@" > /dev/null 2>&1 || true
  t1=$(us_now)
  echo $((t1 - t0))
}
stats() {  # min and median of the numbers on standard input
  sort -n | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; print v[1], m }'
}
