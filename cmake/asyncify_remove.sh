#!/bin/sh
# asyncify_remove.sh EMNM OUT LIB.a...: the functions the libraries define, as
# the JSON list of names that -sASYNCIFY_REMOVE takes.
set -e
nm=$1
out=$2
shift 2
for lib in "$@"; do "$nm" --defined-only "$lib" 2>/dev/null; done |
  awk '$2 ~ /^[TtWw]$/ { print $3 }' | sort -u |
  awk 'BEGIN { printf "[" } { printf "%s\"%s\"", (NR > 1 ? "," : ""), $1 } END { print "]" }' >"$out.tmp"
mv "$out.tmp" "$out"
