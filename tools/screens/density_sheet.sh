#!/usr/bin/env bash
# Plays the title and the patient choice headlessly on dense screens and lays the shots out as
# assets-src/screens_density.png: both scenes on 1440 x 3200 and 2048 x 1536 with the picture set
# each screen picks (the 4x set), then the same corner of each at one texel a pixel, as today's
# 2x set showed it (POCKET_CLINIC_PICTURE_SET=2x) beside the 4x set.
#
#   tools/screens/density_sheet.sh [GAME]
#
# GAME is the player binary (default build/default/hosts/pocket-clinic; build it first). The shots
# stay in $SHOTS (default build/screens/density).
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/../.." && pwd)
GAME=${1:-$ROOT/build/default/hosts/pocket-clinic}
SHOTS=${SHOTS:-$ROOT/build/screens/density}
export SDL_AUDIODRIVER=dummy

[ -x "$GAME" ] || { echo "density_sheet: no player at $GAME (build first)" >&2; exit 1; }
rm -rf "$SHOTS"
mkdir -p "$SHOTS"
cat >"$SHOTS/title_choice.play" <<'PLAY'
wait-scene title 5
wait 2
shot title
tap @play
wait-scene patients 3
wait 1
shot choice
PLAY

for size in 1440x3200 2048x1536; do
  for set in 2x 4x; do
    out=$SHOTS/$size-$set
    mkdir -p "$out"
    POCKET_CLINIC_PICTURE_SET=$set "$GAME" --headless --size "$size" --seed 7 --strict-assets \
      --script "$SHOTS/title_choice.play" --shots "$out" --data "$out/data" >"$out/log.txt" 2>&1 ||
      { cat "$out/log.txt" >&2; exit 1; }
  done
done

# crop IN OUT X Y W H: a part of a shot at its own pixels.
crop() {
  python3 - "$@" <<'PY'
import sys
sys.path.insert(0, sys.argv[7])
import pngcodec
src, dst, x, y, w, h = sys.argv[1], sys.argv[2], *map(int, sys.argv[3:7])
sw, sh, rgba = pngcodec.read(src)
rows = b"".join(bytes(rgba[((y + r) * sw + x) * 4:((y + r) * sw + x + w) * 4]) for r in range(h))
pngcodec.write(dst, w, h, rows)
PY
}
# The logo of the patient choice on the tall phone and Amy's face on the tablet: dense outlines.
crop "$SHOTS/1440x3200-2x/choice.png" "$SHOTS/tall-2x.png" 900 40 420 420 "$ROOT/tools/assets"
crop "$SHOTS/1440x3200-4x/choice.png" "$SHOTS/tall-4x.png" 900 40 420 420 "$ROOT/tools/assets"
crop "$SHOTS/2048x1536-2x/choice.png" "$SHOTS/wide-2x.png" 1100 360 420 420 "$ROOT/tools/assets"
crop "$SHOTS/2048x1536-4x/choice.png" "$SHOTS/wide-4x.png" 1100 360 420 420 "$ROOT/tools/assets"

python3 "$ROOT/tools/contact_sheet.py" -o "$ROOT/assets-src/screens_density.png" --width 420 --columns 4 \
  --title "Dense screens: the 4x picture set (1440 x 3200 and 2048 x 1536), and a corner beside today's 2x set" \
  "$SHOTS/1440x3200-4x/title.png=1440 x 3200, 4x set"$'\n'"title" \
  "$SHOTS/1440x3200-4x/choice.png=1440 x 3200, 4x set"$'\n'"patient choice" \
  "$SHOTS/2048x1536-4x/title.png=2048 x 1536, 4x set"$'\n'"title" \
  "$SHOTS/2048x1536-4x/choice.png=2048 x 1536, 4x set"$'\n'"patient choice" "|" \
  "$SHOTS/tall-2x.png=1440 x 3200, one texel a pixel"$'\n'"2x set (as before)" \
  "$SHOTS/tall-4x.png=1440 x 3200, one texel a pixel"$'\n'"4x set" \
  "$SHOTS/wide-2x.png=2048 x 1536, one texel a pixel"$'\n'"2x set (as before)" \
  "$SHOTS/wide-4x.png=2048 x 1536, one texel a pixel"$'\n'"4x set"
echo "density_sheet: assets-src/screens_density.png"
