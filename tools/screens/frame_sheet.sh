#!/usr/bin/env bash
# Plays the chains headlessly (seeded) in a landscape (1280x720) and a too-tall (1080x2700) window,
# the dog bite and the splinter on 3:4, the studio on 2:3 and 3:4, and the parental gate, and lays
# them out as the review sheet assets-src/screens_frame.png: plain bars with nothing of the game
# in them, the 3:4 scenes, the studio showing the picture where the result scene does, the gate's
# question, keys and lock. The full-size shots stay in $SHOTS (default build/screens/frame).
#
#   tools/screens/frame_sheet.sh [GAME]
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/../.." && pwd)
GAME=${1:-$ROOT/build/default/hosts/pocket-clinic}
SHOTS=${SHOTS:-$ROOT/build/screens/frame}
export SDL_AUDIODRIVER=dummy

[ -x "$GAME" ] || { echo "frame_sheet: no player at $GAME (build first)" >&2; exit 1; }
rm -rf "$SHOTS"
play() { # SCRIPT SIZE
  local out=$SHOTS/$(basename "$1" .play)-$2
  mkdir -p "$out"
  "$GAME" --headless --size "$2" --seed 7 --strict-assets --script "$1" --shots "$out" --data "$out/data" \
    >"$out/log.txt" 2>&1 || { cat "$out/log.txt" >&2; exit 1; }
}
P=$ROOT/tests/play
for size in 1280x720 1080x2700; do
  for chain in cold_game splinter_game dog_bite_game tummy_game; do play "$P/$chain.play" "$size"; done
done
for size in 640x960 768x1024; do play "$P/splinter_game.play" "$size"; done
play "$P/dog_bite_game.play" 768x1024
play "$P/parent_gate.play" 720x1280
items=()
for size in 1280x720 1080x2700; do
  items+=("$SHOTS/cold_game-$size/05-temperature.png=temperature $size"
          "$SHOTS/cold_game-$size/15-infusion.png=infusion $size"
          "$SHOTS/splinter_game-$size/splinter-1-pincers.png=splinter $size"
          "$SHOTS/dog_bite_game-$size/dog-bite-1-spray.png=dog bite $size"
          "$SHOTS/tummy_game-$size/tummy-13-microscope.png=microscope $size"
          "$SHOTS/tummy_game-$size/tummy-18-infusion.png=infusion (tummy) $size" "|")
done
items+=("$SHOTS/dog_bite_game-768x1024/dog-bite-1-spray.png=dog bite 3:4"
        "$SHOTS/dog_bite_game-768x1024/dog-bite-9-antiseptic.png=dog bite 3:4"
        "$SHOTS/splinter_game-768x1024/splinter-2-shake-hand.png=splinter 3:4: pull hint" "|")
for size in 640x960 768x1024; do
  items+=("$SHOTS/splinter_game-$size/result.png=result $size"
          "$SHOTS/splinter_game-$size/studio.png=studio $size"
          "$SHOTS/splinter_game-$size/studio-drawn.png=drawn"
          "$SHOTS/splinter_game-$size/result-after-studio.png=back in the result" "|")
done
items+=("$SHOTS/parent_gate-720x1280/gate.png=gate: question, keys"
        "$SHOTS/parent_gate-720x1280/gate-shut.png=gate: shut a minute")
python3 "$ROOT/tools/contact_sheet.py" -o "$ROOT/assets-src/screens_frame.png" --width 200 --columns 6 \
  --title "The game in its frame, the studio's picture, the parental gate" "${items[@]}"
