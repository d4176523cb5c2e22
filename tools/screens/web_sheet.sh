#!/usr/bin/env bash
# The web build's splinter game beside the native one, as assets-src/screens_web_splinter.png:
# every shot of tests/play/splinter_game.play played in headless Chromium (the page's script
# player, wasm, 720 x 1280) next to the native headless player's shot of the same step (same seed).
#
#   tools/screens/web_sheet.sh [OUT]
#
# OUT is the browser test's output (default build/default/test-tmp/web; run ctest -R web.browser
# first).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
OUT=${1:-$ROOT/build/default/test-tmp/web}
web=$OUT/wasm/splinter_game
native=$OUT/native/splinter_game
[ -d "$web" ] && [ -d "$native" ] || { echo "web_sheet: no shots in $OUT (run ctest -R web.browser)" >&2; exit 1; }

items=()
n=0
while read -r shot; do
  name=${shot%.png}
  items+=("$web/$shot=$name (Chromium)" "$native/$shot=$name (native)")
  n=$((n + 1))
  [ $((n % 3)) -eq 0 ] && items+=("|")
done < <(grep -o '^shot [^ ]*' "$ROOT/tests/play/splinter_game.play" | sed 's/^shot //; s/$/.png/')

python3 "$ROOT/tools/contact_sheet.py" -o "$ROOT/assets-src/screens_web_splinter.png" --width 200 --columns 6 \
  --title "The splinter game in headless Chromium (wasm, WebGL on SwiftShader) beside the native player, 720 x 1280" \
  "${items[@]}"
echo "web_sheet: assets-src/screens_web_splinter.png"
