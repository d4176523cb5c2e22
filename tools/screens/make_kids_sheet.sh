#!/usr/bin/env bash
# Plays the game headlessly and lays its screenshots out as assets-src/screens_kids.png: the
# parental gate (as it opens over the title's "more apps", and with a stroke from 1 to 2 under way
# over the result scene's mail) and a gesture hint's hand in the first step of each treatment
# chain, on 640 x 960 and 720 x 1280.
#
#   tools/screens/make_kids_sheet.sh [GAME]
#
# GAME is the player binary (default build/default/hosts/pocket-clinic). Full-size shots, scripts
# and logs stay in $SHOTS (default build/screens-kids). Every run is seeded, so the shots repeat.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/../.." && pwd)
GAME=${1:-$ROOT/build/default/hosts/pocket-clinic}
SHOTS=${SHOTS:-$ROOT/build/screens-kids}
SEED=7
export SDL_AUDIODRIVER=dummy

[ -x "$GAME" ] || { echo "make_kids_sheet: no player at $GAME (build first)" >&2; exit 1; }
rm -rf "$SHOTS"
mkdir -p "$SHOTS/scripts"

# play NAME WxH: runs $SHOTS/scripts/NAME.play on a fresh data directory, shots in $SHOTS/NAME-WxH/.
play() {
  local name=$1 size=$2
  if ! "$GAME" --headless --size "$size" --seed "$SEED" --strict-assets \
       --script "$SHOTS/scripts/$name.play" --shots "$SHOTS/$name-$size" --data "$SHOTS/$name-$size/data" \
       >"$SHOTS/scripts/$name-$size.log" 2>&1; then
    echo "make_kids_sheet: $name on $size failed:" >&2
    cat "$SHOTS/scripts/$name-$size.log" >&2
    exit 1
  fi
}

# to_chain COMPLAINT PATIENT DOOR SCENE: from the title to the first scene of a chain (DOOR is the
# door's name, SCENE the id).
PATIENTS=(- cole amy danny george)
to_chain() {
  echo "set setting Doctor_Game_Start_Times $(($1 - 1))"
  echo "wait-scene title 5"
  echo "wait 1.5"
  echo "tap @play"
  echo "wait-scene patients 3"
  echo "tap @${PATIENTS[$2]}"
  echo "wait-scene exam_room 3"
  echo "wait 1.2"
  echo "tap @next"
  echo "wait-scene door 3"
  echo "wait 0.3"
  echo "tap @$3"
  echo "wait-scene $4 3"
}

# The hand halfway through its drag: it shows after eight seconds, fades in and presses (0.45 s),
# then moves for 1.1 s.
hint_script() {
  to_chain "$@"
  echo "wait 8.9"
  echo "expect visible @hint_hand.png"
  echo "shot hint"
}
hint_script 1 1 door_cold temperature >"$SHOTS/scripts/cold.play"
hint_script 2 2 door_splinter splinter >"$SHOTS/scripts/splinter.play"
hint_script 3 3 door_dog_bite dog_bite >"$SHOTS/scripts/dog_bite.play"
hint_script 4 4 door_tummy arm_blood >"$SHOTS/scripts/tummy.play"

cat >"$SHOTS/scripts/gate_title.play" <<'PLAY'
wait-scene title 5
wait 1.5
tap @more_apps
wait 0.1
expect visible @gate_card.png
shot gate
PLAY

{
  to_chain 2 1 door_splinter splinter
  cat <<'PLAY'
wait 0.5
drag @pincers @splinter 0.6
wait 0.5
shake
wait 1.2
press @spray/0.98,0.98
move @wound/0.5,0.7 0.6
wait 2
release
wait 0.8
press @tissues/0.5,0.95
move @drop:1 1
move @drop:2 1
move @drop:3 1
release
wait 1.2
drag @tweezers @wound/0.5,0.75 0.6 0.3
wait 1.8
drag @plaster @wound 0.6
wait 0.8
tap @next
wait-scene result 3
wait 1
tap @mail
tap #7001
tap #7002
shot gate
PLAY
} >"$SHOTS/scripts/gate_mail.play"

items=()
for size in 640x960 720x1280; do
  case $size in 640x960) shape="2:3" ;; *) shape="9:16" ;; esac
  for name in gate_title gate_mail cold splinter dog_bite tummy; do
    play "$name" "$size"
  done
  items+=("$SHOTS/gate_title-$size/gate.png=parental gate, more apps ($shape)"
          "$SHOTS/gate_mail-$size/gate.png=gate, mail: 2 keys typed ($shape)"
          "$SHOTS/cold-$size/hint.png=hint: thermometer ($shape)"
          "$SHOTS/splinter-$size/hint.png=hint: pincers ($shape)"
          "$SHOTS/dog_bite-$size/hint.png=hint: spray ($shape)"
          "$SHOTS/tummy-$size/hint.png=hint: swab ($shape)" "|")
done
unset 'items[${#items[@]}-1]'
python3 "$ROOT/tools/contact_sheet.py" -o "$ROOT/assets-src/screens_kids.png" --width 200 --columns 6 \
  --title "Parental gate and gesture hints" "${items[@]}"
echo "make_kids_sheet: wrote assets-src/screens_kids.png"
