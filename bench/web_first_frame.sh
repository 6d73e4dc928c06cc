#!/bin/sh
# Navigation to the first drawn frame of the packed demo in headless Chromium
# (target < 300 ms).
#   bench/web_first_frame.sh   (after make web; TALPA_BUILD / TALPA_WEB_BUILD name other builds)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/web/web_env.sh"
exec node "$here/web/web_bench.js" first-frame

