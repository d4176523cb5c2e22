#!/usr/bin/env bash
# The browser test (ctest web.browser): builds the site with emscripten and plays it in headless
# Chromium, driven by puppeteer-core (which tools/setup.sh installed with WEB_PARTS=1 into
# tests/web/node_modules from the lock file; here only `npm ci --offline` from npm's cache, never
# the registry). Exits 77 (skipped) when emscripten, Chromium, node or puppeteer-core is missing,
# leaving the reason in OUT/SKIPPED for tools/test.sh to print; with CI=true a skip is a failure.
#   tests/web/run.sh PLAYER OUT
#   POCKET_WEB_LONG=1 tests/web/run.sh ...    also the long plays (the chain games in wasm)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
PLAYER=$1
OUT=$2
mkdir -p "$OUT"
rm -f "$OUT/SKIPPED"

skip() {
  echo "web.browser: SKIPPED: $1" | tee "$OUT/SKIPPED"
  if [ "${CI:-}" = true ]; then
    echo "web.browser: CI must run the browser test (install with WEB_PARTS=1 tools/setup.sh)" >&2
    exit 1
  fi
  exit 77
}

missing=()
command -v emcc >/dev/null || [ -x /usr/share/emscripten/emcc ] || missing+=(emscripten)
chromium=${CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}
[ -n "$chromium" ] || missing+=(chromium)
command -v node >/dev/null && command -v npm >/dev/null || missing+=(node/npm)
[ ${#missing[@]} -eq 0 ] || skip "not installed: ${missing[*]} (WEB_PARTS=1 tools/setup.sh installs them)"

cd "$ROOT/tests/web"
if [ ! -d node_modules/puppeteer-core ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --offline --no-audit --no-fund --loglevel=error >/dev/null 2>&1 ||
    skip "puppeteer-core is not installed and not in npm's cache (WEB_PARTS=1 tools/setup.sh installs it)"
fi

cd "$ROOT"
start=$(date +%s)
JOBS=${JOBS:-2} bash tools/web.sh --no-setup
echo "web.browser: site built in $(( $(date +%s) - start )) s"

cd tests/web
export POCKET_SITE="$ROOT/build/web" POCKET_PLAYER="$PLAYER" POCKET_SCRIPTS="$ROOT/tests/play" POCKET_OUT="$OUT"
export CHROMIUM="$chromium"
node --test --test-reporter=spec web.test.mjs
