#!/bin/sh
# CPU of the page while the demo's menu waits, from Chromium's performance
# metrics over 10 s (target < 1% of a core).
#   bench/web_idle.sh   (after make web; TALPA_BUILD / TALPA_WEB_BUILD name other builds)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/web/web_env.sh"
exec node "$here/web/web_bench.js" idle

