#!/usr/bin/env bash
# The browser version's numbers for the README: each chain script's frames per second in headless
# Chromium (from the browser test's numbers.json) beside the native headless player's on the same
# machine, the site's compressed size and the time to the first frame.
#
#   tools/web_numbers.sh [OUT [PLAYER]]
#
# OUT is the browser test's output (default build/default/test-tmp/web: run ctest -R web.browser
# first, on the same cores, e.g. under taskset -c 0,1); PLAYER the native player. Run this under
# the same taskset as the test.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=${1:-$ROOT/build/default/test-tmp/web}
PLAYER=${2:-$ROOT/build/default/hosts/pocket-clinic}
[ -f "$OUT/numbers.json" ] || { echo "web_numbers: no $OUT/numbers.json (run ctest -R web.browser)" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

echo "| chain script | frames | Chromium (wasm) fps | native fps |"
echo "|---|---|---|---|"
for script in "$ROOT"/tests/play/*.play; do
  name=$(basename "$script" .play)
  start=$(date +%s.%N)
  SDL_AUDIODRIVER=dummy "$PLAYER" --headless --seed 7 --size 720x1280 --script "$script" \
    --shots "$scratch/$name" >/dev/null 2>&1
  end=$(date +%s.%N)
  python3 - "$OUT/numbers.json" "$name" "$start" "$end" <<'PY'
import json, sys
numbers, name, start, end = json.load(open(sys.argv[1])), sys.argv[2], float(sys.argv[3]), float(sys.argv[4])
web = numbers["chains"].get(name)
if web:
    print(f"| {name} | {web['frames']} | {web['fps']:.0f} | {web['frames'] / (end - start):.0f} |")
PY
done
python3 - "$OUT/numbers.json" <<'PY'
import json, sys
n = json.load(open(sys.argv[1]))
print(f"\nsite: {n['pageGzipBytes'] / 1e6:.1f} MB gzip-compressed ({n['pageBytes'] / 1e6:.1f} MB stored); "
      f"first frame {n['firstFrameMs'] / 1000:.1f} s after the page's script started")
PY
