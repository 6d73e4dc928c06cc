#!/bin/sh
# Compressed size of the browser player: runtime + page, gzip -9 (target < 400 KB).
#   bench/web_size.sh   (after make web; TALPA_BUILD / TALPA_WEB_BUILD name other builds)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/web/web_env.sh"
exec node "$here/web/web_bench.js" size

