#!/usr/bin/env bash
# The browser version's figures for docs/web.md, on a built site (tools/web.sh):
#   - bytes fetched on a first and a repeat visit, the time to the first frame on a 9 and a
#     1.44 Mbit/s link (CDP network emulation), and the renderer's memory after a chain, each on
#     a host sending docs/web.md's headers and on a plain static host (tests/web/measure.mjs);
#   - with OUT/numbers.json from a long browser test (POCKET_WEB_LONG=1 ctest -R web.browser), each
#     chain script's frames per second in Chromium beside the native headless player's.
#
#   tools/web_numbers.sh [SITE [OUT [PLAYER]]]
#
# Run it on a quiet machine (or under the same taskset as the test): the times are wall clock.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
SITE=${1:-$ROOT/build/web}
OUT=${2:-$ROOT/build/default/test-tmp/web}
PLAYER=${3:-$ROOT/build/default/hosts/pocket-clinic}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

(cd "$ROOT/tests/web" && node measure.mjs "$SITE" >"$scratch/served.json" && node measure.mjs "$SITE" --plain >"$scratch/plain.json")
python3 - "$scratch/served.json" "$scratch/plain.json" <<'PY'
import json, sys
print("| host | first visit | repeat visit | first frame, 9 Mbit/s | first frame, 1.44 Mbit/s | renderer after a chain |")
print("|---|---|---|---|---|---|")
for name, path in (("docs/web.md's headers", sys.argv[1]), ("plain static host", sys.argv[2])):
    n = json.load(open(path))
    mb = lambda b: f"{b / 1e6:.2f} MB"
    print(f"| {name} | {mb(n['first']['bytes'])} | {n['repeat']['bytes'] / 1e3:.1f} KB | {n['at9Mbit']['ms'] / 1000:.1f} s "
          f"| {n['at1_44Mbit']['ms'] / 1000:.1f} s | {n['memory']['rendererKB'] / 1024:.0f} MB (wasm heap {n['memory']['wasmKB'] / 1024:.0f} MB, JS heap {n['memory']['jsKB'] / 1024:.0f} MB; GPU process {n['memory']['gpuKB'] / 1024:.0f} MB) |")
PY

grep -q '"frames"' "$OUT/numbers.json" 2>/dev/null || exit 0
echo
echo "| chain script | frames | Chromium (wasm) fps | native fps |"
echo "|---|---|---|---|"
for script in "$ROOT"/tests/play/*_game.play; do
  name=$(basename "$script" .play)
  start=$(date +%s.%N)
  SDL_AUDIODRIVER=dummy "$PLAYER" --headless --seed 7 --size 720x1280 --script "$script" \
    --shots "$scratch/$name" >/dev/null 2>&1
  end=$(date +%s.%N)
  python3 - "$OUT/numbers.json" "$name" "$start" "$end" <<'PY'
import json, sys
numbers, name, start, end = json.load(open(sys.argv[1])), sys.argv[2], float(sys.argv[3]), float(sys.argv[4])
web = numbers.get("chains", {}).get(name)
if web:
    print(f"| {name} | {web['frames']} | {web['fps']:.0f} | {web['frames'] / (end - start):.0f} |")
PY
done
