#!/usr/bin/env bash
# Plays tests/play/studio_undo.play headlessly (seeded) on a 2:3 and a 9:16 window and lays the
# studio's undo and clean-page buttons and the clean page's question out as the review sheet
# assets-src/screens_studio_undo.png. The full-size shots stay in $SHOTS (default
# build/screens/studio_undo).
#
#   tools/screens/studio_undo_sheet.sh [GAME]
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/../.." && pwd)
GAME=${1:-$ROOT/build/default/hosts/pocket-clinic}
SHOTS=${SHOTS:-$ROOT/build/screens/studio_undo}
export SDL_AUDIODRIVER=dummy

[ -x "$GAME" ] || { echo "studio_undo_sheet: no player at $GAME (build first)" >&2; exit 1; }
rm -rf "$SHOTS"
items=()
for size in 640x960 720x1280; do
  out=$SHOTS/$size
  mkdir -p "$out"
  "$GAME" --headless --size "$size" --seed 7 --strict-assets --script "$ROOT/tests/play/studio_undo.play" \
    --shots "$out" --data "$out/data" >"$out/log.txt" 2>&1 || { cat "$out/log.txt" >&2; exit 1; }
  shape=$([ "$size" = 640x960 ] && echo "2:3" || echo "9:16")
  items+=("$out/before.png=$shape $size"$'\n'"nothing to undo (greyed)"
          "$out/drawn.png=$shape"$'\n'"a stroke and a stamp: undo lit"
          "$out/undone.png=$shape"$'\n'"two undos: as before"
          "$out/question.png=$shape"$'\n'"clean page? keep / clean"
          "$out/cleaned.png=$shape"$'\n'"cleaned"
          "$out/clean-undone.png=$shape"$'\n'"undo: the drawing is back" "|")
done
python3 "$ROOT/tools/contact_sheet.py" -o "$ROOT/assets-src/screens_studio_undo.png" --width 200 --columns 6 \
  --title "Drawing studio: undo and the clean page (2:3 and 9:16)" "${items[@]}"
