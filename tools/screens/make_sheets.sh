#!/usr/bin/env bash
# Plays the game headlessly and lays its screenshots out as the review sheets under assets-src/:
#   screens_title_choice.png  the title and the patient choice on 640 x 960, 720 x 1280, 768 x 1024
#                             and 1080 x 2400, after their entrance animations;
#   screens_exam_room.png     the examination room of every patient with every complaint (each
#                             after a drag, so the eyes look at the finger), two on 720 x 1280,
#                             and on 768 x 1024 and 1080 x 2400, and the surgery door with the error
#                             mark on a wrong door;
#   screens_splinter.png      the splinter game step by step, the drawing studio included;
#   (every chain sheet has a row per window: 2:3, 9:16, 3:4 and 20:9)
#   screens_dog_bite.png      the dog-bite game step by step, and every patient's bitten arm;
#   screens_cold.png          the cold game step by step, from the temperature on.
#   screens_tummy.png         the tummy-ache game step by step as its play test plays it, on both
#                             screen shapes, and the blood draw of every patient.
#
#   tools/screens/make_sheets.sh [GAME]
#
# GAME is the player binary (default build/default/hosts/pocket-clinic; build it first). The
# full-size screenshots, the generated play scripts and the player's logs stay in $SHOTS
# (default build/screens) for a closer look. Every run is seeded, so the shots repeat.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/../.." && pwd)
GAME=${1:-$ROOT/build/default/hosts/pocket-clinic}
SHOTS=${SHOTS:-$ROOT/build/screens}
SEED=7
export SDL_AUDIODRIVER=dummy

[ -x "$GAME" ] || { echo "make_sheets: no player at $GAME (build first)" >&2; exit 1; }
rm -rf "$SHOTS"
mkdir -p "$SHOTS/scripts"

NAMES=(- Cole Amy Danny George)
# What play scripts call the patients and the doors.
PATIENTS=(- cole amy danny george)
DOORS=(- door_cold door_splinter door_dog_bite door_tummy)
COMPLAINTS=(- cold splinter "dog bite" diarrhoea)

# play NAME WxH: runs $SHOTS/scripts/NAME.play on a fresh data directory, shots in $SHOTS/NAME/.
play() {
  local name=$1 size=$2
  if ! "$GAME" --headless --size "$size" --seed "$SEED" --strict-assets \
       --script "$SHOTS/scripts/$name.play" --shots "$SHOTS/$name" --data "$SHOTS/$name/data" \
       >"$SHOTS/scripts/$name.log" 2>&1; then
    echo "make_sheets: $name failed:" >&2
    cat "$SHOTS/scripts/$name.log" >&2
    exit 1
  fi
}

cat >"$SHOTS/scripts/title.play" <<'PLAY'
# The title once the drop, the slide and the play button's pop are over, then the patient choice
# after its fade.
wait-scene title 5
wait 2
shot title
tap @play
wait-scene patients 3
wait 1
shot choice
PLAY

# exam_script PATIENT COMPLAINT TOP: the examination room after a drag towards the complaint's
# corner (TOP is the window's height in design units), then the surgery door after a tap on the
# next door round from the right one.
exam_script() {
  local p=$1 c=$2 top=$3 finger
  case $c in
    1) finger="300 $((top - 40))" ;;   # upper right
    2) finger="310 250" ;;             # right, level with the face
    3) finger="20 30" ;;               # lower left
    4) finger="20 $((top - 40))" ;;    # upper left
  esac
  echo "# Patient $p with complaint $c; the eyes follow a drag to ($finger)."
  echo "set setting Doctor_Game_Start_Times $((c - 1))"
  echo "wait-scene title 5"
  echo "wait 1.5"
  echo "tap @play"
  echo "wait-scene patients 3"
  echo "wait 0.3"
  echo "tap @${PATIENTS[$p]}"
  echo "expect setting Doctor_Game_Start_Times $c"
  echo "wait-scene exam_room 3"
  echo "wait 1.2"
  echo "expect visible @tip_zhengzhuang_$c.png"
  case $c in
    1) echo "expect visible @character_${p}_biti.png" ;;
    2) echo "expect visible @character_${p}_fdj.png" ;;
    3) if [ "$p" = 1 ]; then echo "expect hidden @character_1_gb_1.png"
       else echo "expect visible @character_${p}_gb_1.png"; fi ;;
  esac
  echo "drag 160 120 $finger 0.5"
  echo "wait 0.1"
  echo "shot exam"
  echo "tap @next"
  echo "wait-scene door 3"
  echo "wait 0.5"
  echo "tap @${DOORS[$((c % 4 + 1))]}"
  echo "wait 0.6"
  echo "expect visible @door_error.png"
  echo "shot door"
}

FINGER=(- "upper right" "right" "lower left" "upper left")

play_exam() {  # NAME SIZE PATIENT COMPLAINT
  local top=480
  case $2 in
    720x1280) top=568 ;;
    768x1024) top=426 ;;
    1080x2400) top=711 ;;
  esac
  exam_script "$3" "$4" "$top" >"$SHOTS/scripts/$1.play"
  play "$1" "$2"
}

cp "$SHOTS/scripts/title.play" "$SHOTS/scripts/title-2x3.play"
play title-2x3 640x960
cp "$SHOTS/scripts/title.play" "$SHOTS/scripts/title-9x16.play"
play title-9x16 720x1280
cp "$SHOTS/scripts/title.play" "$SHOTS/scripts/title-3x4.play"
play title-3x4 768x1024
cp "$SHOTS/scripts/title.play" "$SHOTS/scripts/title-20x9.play"
play title-20x9 1080x2400

exam_items=()
for p in 1 2 3 4; do
  for c in 1 2 3 4; do
    play_exam "exam-$p-$c" 640x960 "$p" "$c"
    note=""
    [ "$p$c" = 13 ] && note="; no bite overlay"
    exam_items+=("$SHOTS/exam-$p-$c/exam.png=$p ${NAMES[$p]} · ${COMPLAINTS[$c]}"$'\n'"finger ${FINGER[$c]}$note")
  done
done
play_exam exam-2-2-9x16 720x1280 2 2
play_exam exam-4-3-9x16 720x1280 4 3
play_exam exam-2-1-3x4 768x1024 2 1
play_exam exam-4-4-3x4 768x1024 4 4
play_exam exam-1-2-20x9 1080x2400 1 2
play_exam exam-3-3-20x9 1080x2400 3 3

python3 "$ROOT/tools/contact_sheet.py" -o "$ROOT/assets-src/screens_title_choice.png" \
  --columns 4 --title "Title and patient choice, 640 x 960, 720 x 1280, 768 x 1024 and 1080 x 2400" \
  "$SHOTS/title-2x3/title.png=Title, 640 x 960" \
  "$SHOTS/title-2x3/choice.png=Patient choice, 640 x 960" \
  "$SHOTS/title-9x16/title.png=Title, 720 x 1280" \
  "$SHOTS/title-9x16/choice.png=Patient choice, 720 x 1280" \
  "$SHOTS/title-3x4/title.png=Title, 768 x 1024" \
  "$SHOTS/title-3x4/choice.png=Patient choice, 768 x 1024" \
  "$SHOTS/title-20x9/title.png=Title, 1080 x 2400" \
  "$SHOTS/title-20x9/choice.png=Patient choice, 1080 x 2400"

python3 "$ROOT/tools/contact_sheet.py" -o "$ROOT/assets-src/screens_exam_room.png" \
  --columns 4 --title "Examination room: patients by row, complaints by column (640 x 960); other windows below" \
  "${exam_items[@]}" "|" \
  "$SHOTS/exam-2-2-9x16/exam.png=2 Amy · splinter, 720 x 1280"$'\n'"finger right" \
  "$SHOTS/exam-4-3-9x16/exam.png=4 George · dog bite, 720 x 1280"$'\n'"finger lower left" \
  "$SHOTS/exam-2-1-3x4/exam.png=2 Amy · cold, 768 x 1024"$'\n'"finger upper right" \
  "$SHOTS/exam-4-4-3x4/exam.png=4 George · diarrhoea, 768 x 1024"$'\n'"finger upper left" \
  "$SHOTS/exam-1-2-20x9/exam.png=1 Cole · splinter, 1080 x 2400"$'\n'"finger right" \
  "$SHOTS/exam-3-3-20x9/exam.png=3 Danny · dog bite, 1080 x 2400"$'\n'"finger lower left" \
  "$SHOTS/exam-4-4-3x4/door.png=Surgery door, 768 x 1024"$'\n'"diarrhoea; tapped cold" \
  "$SHOTS/exam-3-3-20x9/door.png=Surgery door, 1080 x 2400"$'\n'"dog bite; tapped diarrhoea" \
  "$SHOTS/exam-1-3/door.png=Surgery door, 640 x 960"$'\n'"dog bite; tapped diarrhoea" \
  "$SHOTS/exam-4-3-9x16/door.png=Surgery door, 720 x 1280"$'\n'"dog bite; tapped diarrhoea"

# The whole splinter game as its play test plays it, on both screen shapes.
splinter_steps=(splinter-1-pincers "1 pincers" splinter-2-shake "2 shake hint" splinter-3-spraying "3 spraying"
                splinter-4-drops "4 drops to wipe" splinter-5-tweezers "5 tweezers" splinter-6-plaster "6 plaster"
                splinter-7-done "done: next shown" result "result scene" studio "drawing studio"
                studio-pens-menu "pens menu" studio-stamps-menu "stamps menu" studio-drawn "strokes and a stamp"
                result-after-studio "result after the studio")
splinter_items=()
for size in 640x960 720x1280 768x1024 1080x2400; do
  cp "$ROOT/tests/play/splinter_game.play" "$SHOTS/scripts/splinter-$size.play"
  play "splinter-$size" "$size"
  for ((i = 0; i < ${#splinter_steps[@]}; i += 2)); do
    splinter_items+=("$SHOTS/splinter-$size/${splinter_steps[i]}.png=${splinter_steps[i + 1]}, ${size/x/ x }")
  done
  splinter_items+=("|")
done
unset 'splinter_items[${#splinter_items[@]}-1]'

python3 "$ROOT/tools/contact_sheet.py" -o "$ROOT/assets-src/screens_splinter.png" \
  --columns 5 --title "The splinter game, step by step (rows: 640 x 960, 720 x 1280, 768 x 1024, 1080 x 2400)" "${splinter_items[@]}"

# The whole dog-bite game as its play test plays it (Danny) on both screen shapes, and the bitten
# arm of every patient when the treatment opens.
dog_bite_steps=(dog-bite-1-spray "1 spray bottle beckons" dog-bite-2-spraying "spraying the wound"
                dog-bite-3-beads "water beads" dog-bite-4-tissue "a tissue wipes a bead"
                dog-bite-5-second-set "2 tweezers, bandage roll" dog-bite-6-cleaned "wound cleaned"
                dog-bite-7-bandage-preview "bandage over the wound" dog-bite-8-third-set "3 the third set"
                dog-bite-9-antiseptic "antiseptic dab" dog-bite-10-syringe-in "needle in, arrow"
                dog-bite-11-plunger "plunger pushed" dog-bite-12-done "plaster: next shown"
                dog-bite-13-result "result scene")
dog_bite_items=()
for size in 640x960 720x1280 768x1024 1080x2400; do
  cp "$ROOT/tests/play/dog_bite_game.play" "$SHOTS/scripts/dog-bite-$size.play"
  play "dog-bite-$size" "$size"
  for ((i = 0; i < ${#dog_bite_steps[@]}; i += 2)); do
    dog_bite_items+=("$SHOTS/dog-bite-$size/${dog_bite_steps[i]}.png=${dog_bite_steps[i + 1]}, ${size/x/ x }")
  done
  dog_bite_items+=("|")
done
for p in 1 2 3 4; do
  {
    echo "# Patient $p with the dog bite: the treatment scene as it opens."
    echo "set setting Doctor_Game_Start_Times 2"
    echo "wait-scene title 5"
    echo "wait 1.5"
    echo "tap @play"
    echo "wait-scene patients 3"
    echo "tap @${PATIENTS[$p]}"
    echo "wait-scene exam_room 3"
    echo "tap @next"
    echo "wait-scene door 3"
    echo "wait 0.3"
    echo "tap @door_dog_bite"
    echo "wait-scene dog_bite 3"
    echo "wait 0.6"
    echo "shot arm"
  } >"$SHOTS/scripts/dog-bite-arm-$p.play"
  play "dog-bite-arm-$p" 640x960
  dog_bite_items+=("$SHOTS/dog-bite-arm-$p/arm.png=$p ${NAMES[$p]}, 640 x 960")
done

python3 "$ROOT/tools/contact_sheet.py" -o "$ROOT/assets-src/screens_dog_bite.png" \
  --columns 7 --title "The dog-bite game, step by step (rows: 640 x 960, 720 x 1280, 768 x 1024, 1080 x 2400), and every patient's arm" \
  "${dog_bite_items[@]}"

# The whole cold game as its play test plays it, from the temperature on, on both screen shapes.
cold_steps=(05-temperature "temperature" 06-over-the-mouth "over the mouth" 07-measuring "measuring"
            08-reading "reading: next shown" 09-drip-needle "drip needle" 10-swab "1 swab"
            11-needle-beckons "needle beckons" 12-needle-docking "2 needle docks" 13-plaster-beckons "plaster beckons"
            14-plaster-on "3 plaster: next" 15-infusion "infusion" 16-wiping "tissue on the nose"
            17-wiped "nose wiped" 18-ice-pack "ice pack on" 19-result "result scene")
cold_items=()
for size in 640x960 720x1280 768x1024 1080x2400; do
  cp "$ROOT/tests/play/cold_game.play" "$SHOTS/scripts/cold-$size.play"
  play "cold-$size" "$size"
  for ((i = 0; i < ${#cold_steps[@]}; i += 2)); do
    cold_items+=("$SHOTS/cold-$size/${cold_steps[i]}.png=${cold_steps[i + 1]}, ${size/x/×}")
  done
  cold_items+=("|")
done
unset 'cold_items[${#cold_items[@]}-1]'

python3 "$ROOT/tools/contact_sheet.py" -o "$ROOT/assets-src/screens_cold.png" \
  --columns 5 --title "The cold game, step by step (rows: 640 x 960, 720 x 1280, 768 x 1024, 1080 x 2400)" "${cold_items[@]}"

# The whole tummy-ache game as its play test plays it (Amy), on both screen shapes, then the blood
# rising in the tube for every patient.
tummy_steps=(tummy-05-arm "arm blood draw" tummy-06-swab-tip-circle "1 swab, tip circle"
             tummy-07-swab-dabbing "1 swab on the elbow" tummy-08-needle-docked "2 needle docked"
             tummy-09-tube-arrow "3 tube, tip arrow" tummy-10-blood-rising "3 blood rising"
             tummy-11-tube-full "3 tube full" tummy-12-plaster "4 plaster: next" tummy-13-microscope "microscope"
             tummy-14-specimen-up-right "specimen up right" tummy-15-specimen-down-left "specimen down left"
             tummy-16-drip-needle "drip needle" tummy-17-drip-needle-done "drip needle done"
             tummy-18-infusion "infusion" tummy-20-wiped "sweat wiped" tummy-21-result "result scene")
tummy_items=()
for size in 640x960 720x1280 768x1024 1080x2400; do
  cp "$ROOT/tests/play/tummy_game.play" "$SHOTS/scripts/tummy-$size.play"
  play "tummy-$size" "$size"
  for ((i = 0; i < ${#tummy_steps[@]}; i += 2)); do
    tummy_items+=("$SHOTS/tummy-$size/${tummy_steps[i]}.png=${tummy_steps[i + 1]}, ${size/x/ x }")
  done
  tummy_items+=("|")
done
for p in 1 3 4; do
  sed -e "s/^tap @amy$/tap @${PATIENTS[$p]}/" -e "s/character_2_/character_${p}_/g" "$ROOT/tests/play/tummy_game.play" \
    >"$SHOTS/scripts/tummy-patient-$p.play"
  play "tummy-patient-$p" 640x960
  tummy_items+=("$SHOTS/tummy-patient-$p/tummy-10-blood-rising.png=$p ${NAMES[$p]}: blood rising")
done

python3 "$ROOT/tools/contact_sheet.py" -o "$ROOT/assets-src/screens_tummy.png" \
  --columns 8 --title "The tummy-ache game, step by step (rows: 640 x 960, 720 x 1280, 768 x 1024, 1080 x 2400), and every patient's arm" \
  "${tummy_items[@]}"

ls -l "$ROOT/assets-src/screens_title_choice.png" "$ROOT/assets-src/screens_exam_room.png" \
  "$ROOT/assets-src/screens_splinter.png" "$ROOT/assets-src/screens_dog_bite.png" \
  "$ROOT/assets-src/screens_cold.png" "$ROOT/assets-src/screens_tummy.png"
