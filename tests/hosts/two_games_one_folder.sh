#!/usr/bin/env bash
# Two games on one data folder at once: the second says in one line that it plays without saving
# and writes nothing; the first's keys stay whole; once the first is gone, a game saves again and
# loses none of them.
#   two_games_one_folder.sh GAME SCRIPTS OUT
set -euo pipefail
game=$1 scripts=$2 out=$3
rm -rf "$out"
mkdir -p "$out"
data=$out/data

# Whole frames: a still title draws nothing with damage tracking and would run through its wait in
# a second or two, gone before the second game looks.
"$game" --headless --full-frames --data "$data" --script "$scripts/folder_first.play" >"$out/first.log" 2>&1 &
first=$!
trap 'kill $first 2>/dev/null || true' EXIT
for _ in $(seq 300); do
  grep -q FIRST_GAME "$data/settings.txt" 2>/dev/null && break
  sleep 0.1
done
grep -q "FIRST_GAME 1" "$data/settings.txt" || { echo "the first game saved nothing"; cat "$out/first.log"; exit 1; }

"$game" --headless --data "$data" --script "$scripts/folder_second.play" >"$out/second.log" 2>&1 || {
  echo "the second game failed"; cat "$out/second.log"; exit 1; }
lines=$(grep -c "plays without saving" "$out/second.log" || true)
[ "$lines" = 1 ] || { echo "the second game did not say once that it plays without saving"; cat "$out/second.log"; exit 1; }
grep -q "another Pocket Clinic (process $first) is using" "$out/second.log" || {
  echo "the second game did not name the first"; cat "$out/second.log"; exit 1; }
if grep -q SECOND_GAME "$data/settings.txt"; then echo "the second game wrote the settings"; exit 1; fi
[ -s "$data/settings.txt" ] || { echo "the settings are empty"; exit 1; }

kill "$first"
wait "$first" 2>/dev/null || true
trap - EXIT
"$game" --headless --data "$data" --script "$scripts/folder_third.play" >"$out/third.log" 2>&1 || {
  echo "the third game failed"; cat "$out/third.log"; exit 1; }
if grep -q "without saving" "$out/third.log"; then echo "the lock outlived the first game"; exit 1; fi
grep -q "FIRST_GAME 1" "$data/settings.txt" && grep -q "THIRD_GAME 3" "$data/settings.txt" || {
  echo "a key was lost:"; cat "$data/settings.txt"; exit 1; }
if ls -A "$data" | grep -q '\.tmp'; then echo "a temporary was left:"; ls -A "$data"; exit 1; fi
echo "two games on one folder: passed"
