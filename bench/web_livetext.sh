#!/bin/sh
# Page Down in Live Text on a 500 MB file in the page (target < 5 ms a step,
# memory flat), beside the native headless player on the same file.
#   bench/web_livetext.sh   (after make web; TALPA_BUILD / TALPA_WEB_BUILD name other builds)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/web/web_env.sh"
exec node "$here/web/web_bench.js" livetext

