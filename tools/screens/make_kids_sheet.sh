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

# to_chain COMPLAINT PATIENT DOOR SCENE: from the title to the first scene of a chain.
to_chain() {
  echo "set setting Doctor_Game_Start_Times $(($1 - 1))"
  echo "wait-scene TitleScene 5"
  echo "wait 1.5"
  echo "tap @play1.png"
  echo "wait-scene PatientChoiceScene 3"
  echo "tap #$((100 + $2))"
  echo "wait-scene ExamRoomScene 3"
  echo "wait 1.2"
  echo "tap #202"
  echo "wait-scene SurgeryDoorScene 3"
  echo "wait 0.3"
  echo "tap #$3"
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
hint_script 1 1 101 TemperatureScene >"$SHOTS/scripts/cold.play"
hint_script 2 2 102 SplinterScene >"$SHOTS/scripts/splinter.play"
hint_script 3 3 103 DogBiteScene >"$SHOTS/scripts/dog_bite.play"
hint_script 4 4 104 ArmBloodDrawScene >"$SHOTS/scripts/tummy.play"

cat >"$SHOTS/scripts/gate_title.play" <<'PLAY'
wait-scene TitleScene 5
wait 1.5
tap @more1.png
wait 0.1
expect visible @gate_card.png
shot gate
PLAY

{
  to_chain 2 1 102 SplinterScene
  cat <<'PLAY'
wait 0.5
drag #6000 @character_zhaci_4.png 0.6
wait 0.5
shake
wait 1.2
press #6001/0.98,0.98
move @character_zhaci_1.png/0.5,0.7 0.6
wait 2
release
wait 0.8
press @tool_chouzhi.png/0.5,0.95
move @character_1_hanzhu.png:1 1
move @character_1_hanzhu.png:2 1
move @character_1_hanzhu.png:3 1
release
wait 1.2
drag #6003 @character_zhaci_1.png/0.5,0.75 0.6 0.3
wait 1.8
drag #6004 @character_zhaci_1.png 0.6
wait 0.8
tap #202
wait-scene ResultScene 3
wait 1
tap @email1.png
press @gate_dot_1.png
move @gate_dot_2.png 0.3
move @gate_dot_2.png/0.5,-1.2 0.2
shot gate
release
PLAY
} >"$SHOTS/scripts/gate_mail.play"

items=()
for size in 640x960 720x1280; do
  case $size in 640x960) shape="2:3" ;; *) shape="9:16" ;; esac
  for name in gate_title gate_mail cold splinter dog_bite tummy; do
    play "$name" "$size"
  done
  items+=("$SHOTS/gate_title-$size/gate.png=parental gate, more apps ($shape)"
          "$SHOTS/gate_mail-$size/gate.png=parental gate, mail: 1 to 2 ($shape)"
          "$SHOTS/cold-$size/hint.png=hint: thermometer ($shape)"
          "$SHOTS/splinter-$size/hint.png=hint: pincers ($shape)"
          "$SHOTS/dog_bite-$size/hint.png=hint: spray ($shape)"
          "$SHOTS/tummy-$size/hint.png=hint: swab ($shape)" "|")
done
unset 'items[${#items[@]}-1]'
python3 "$ROOT/tools/contact_sheet.py" -o "$ROOT/assets-src/screens_kids.png" --width 200 --columns 6 \
  --title "Parental gate and gesture hints" "${items[@]}"
echo "make_kids_sheet: wrote assets-src/screens_kids.png"
