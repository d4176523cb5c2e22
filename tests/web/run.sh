#!/usr/bin/env bash
# The browser test (ctest web.browser): builds the site with emscripten, installs puppeteer-core
# from the lock file, and plays the site in headless Chromium. Exits 77 (skipped) when emscripten,
# Chromium or node is not on the machine (tools/setup.sh installs them with WEB_PARTS=1).
#   tests/web/run.sh PLAYER OUT
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
PLAYER=$1
OUT=$2

missing=()
command -v emcc >/dev/null || [ -x /usr/share/emscripten/emcc ] || missing+=(emscripten)
chromium=${CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}
[ -n "$chromium" ] || missing+=(chromium)
command -v node >/dev/null && command -v npm >/dev/null || missing+=(node)
if [ ${#missing[@]} -gt 0 ]; then
  echo "web.browser: skipped, not installed: ${missing[*]} (WEB_PARTS=1 tools/setup.sh installs them)"
  exit 77
fi

cd "$ROOT"
start=$(date +%s)
JOBS=${JOBS:-2} bash tools/web.sh --no-setup
echo "web.browser: site built in $(( $(date +%s) - start )) s"

cd tests/web
if [ ! -d node_modules/puppeteer-core ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  # No browser download: puppeteer-core drives the system's Chromium.
  npm ci --no-audit --no-fund --loglevel=error
fi
export POCKET_SITE="$ROOT/build/web" POCKET_PLAYER="$PLAYER" POCKET_SCRIPTS="$ROOT/tests/play" POCKET_OUT="$OUT"
export CHROMIUM="$chromium"
node --test --test-reporter=spec web.test.mjs
