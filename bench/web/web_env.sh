# Sourced by bench/web_*.sh: the builds, and puppeteer-core from tests/web.
root=$(cd "$here/.." && pwd)
TALPA_BUILD=$(cd "${TALPA_BUILD:-$root/build}" && pwd)
TALPA_WEB_BUILD=${TALPA_WEB_BUILD:-$root/build-web}
export TALPA_BUILD TALPA_WEB_BUILD
if [ ! -f "$TALPA_WEB_BUILD/runtime/talpa.js" ] || ! command -v chromium >/dev/null; then
  echo "skipped: no browser player in $TALPA_WEB_BUILD or no chromium (make web)"
  exit 0
fi
[ -d "$root/tests/web/node_modules" ] ||
  (cd "$root/tests/web" && npm ci --no-audit --no-fund --loglevel=error)
