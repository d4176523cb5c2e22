#!/usr/bin/env bash
# A stand-in for battery use: CPU seconds (user + system, the software renderer's threads
# included) the game spends on a minute of play, headless with honest frames at 720 × 1280 and the
# renderer on 2 threads: a minute idle on the title (3,600 frames) and the splinter chain (its
# frames scaled to a minute), with full frames and with damage tracking, in the same run.
#   bench/battery.sh [BUILD_DIR]        CPUS=0-3 pins the runs (taskset's list)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
game=$build/hosts/pocket-clinic
[ -x "$game" ] || { echo "bench/battery.sh: build first ($game is missing)" >&2; exit 1; }
pin=()
[ -n "${CPUS:-}" ] && pin=(taskset -c "$CPUS")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
printf 'wait-scene TitleScene 5\nwait 60\n' > "$out/title.play"

echo "| play | frames | CPU s full frames | CPU s damage tracking | per minute full | per minute damage |"
echo "|---|---|---|---|---|---|"
for run in title:"$out/title.play" splinter:tests/play/splinter_game.play; do
  name=${run%%:*}; script=${run#*:}
  declare -A cpu=()
  frames=0
  for mode in full damage; do
    flags=(--full-frames --no-load-ahead)
    [ "$mode" = damage ] && flags=()
    log=$out/$name-$mode.txt
    LP_NUM_THREADS=2 SDL_AUDIODRIVER=dummy "${pin[@]}" /usr/bin/time -f '%U %S' -o "$out/time" "$game" --headless \
      --seed 1 --size 720x1280 --script "$script" "${flags[@]}" > "$log" 2>&1 ||
      { echo "bench/battery.sh: $name failed ($mode)" >&2; cat "$log" >&2; exit 1; }
    cpu[$mode]=$(awk '{ printf "%.2f", $1 + $2 }' "$out/time")
    frames=$(sed -n 's/.*passed (\([0-9]*\) frames).*/\1/p' "$log")
  done
  awk -v n="$name" -v f="$frames" -v a="${cpu[full]}" -v b="${cpu[damage]}" \
    'BEGIN { printf "| %s | %d | %.2f | %.2f | %.2f | %.2f |\n", n, f, a, b, a * 3600 / f, b * 3600 / f }'
done
