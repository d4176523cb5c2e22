#!/usr/bin/env bash
# Damage of every scene left alone: each chain script plays with `wait 12` after every scene it
# waits for, and the frame report's 120 frames from 10 to 12 s after the scene arrived give each
# scene's mean and largest damage (in screens) and how many of them drew nothing. Each scene's row
# is the chain where its largest damage was worst. Headless, 60 frames a second, 2 renderer threads.
#   bench/idle.sh [BUILD_DIR]      SIZE=720x1280 FLAGS="--full-frames" CPUS=0-3 (taskset's list)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
game=$build/hosts/pocket-clinic
[ -x "$game" ] || { echo "bench/idle.sh: build first ($game is missing)" >&2; exit 1; }
size=${SIZE:-720x1280}
pin=()
[ -n "${CPUS:-}" ] && pin=(taskset -c "$CPUS")
read -r -a flags <<< "${FLAGS:-}"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

for chain in splinter dog_bite cold tummy; do
  awk '{ print } /^wait-scene/ { print "wait 12" }' "tests/play/${chain}_game.play" > "$out/$chain.play"
  LP_NUM_THREADS=2 SDL_AUDIODRIVER=dummy "${pin[@]}" "$game" --headless --seed 1 --size "$size" \
    --script "$out/$chain.play" --stats "$out/$chain.tsv" "${flags[@]}" > "$out/$chain.log" 2>&1 ||
    { echo "bench/idle.sh: ${chain} failed" >&2; tail -5 "$out/$chain.log" >&2; exit 1; }
  # A scene "arrives" at its first frame after the fade (or after another scene, without one).
  awk -F'\t' -v chain="$chain" '
    $1 !~ /^[0-9]+$/ { next }
    {
      if ($2 != scene) { scene = $2; start = $1 }
      age = $1 - start
      if (scene != "(transition)" && age >= 600 && age < 720) {
        key = scene "\t" start
        n[key]++; sum[key] += $12; if ($12 + 0 > big[key]) big[key] = $12 + 0
        if ($12 + 0 == 0) still[key]++
      }
    }
    END { for (k in n) if (n[k] == 120) { split(k, p, "\t"); printf "%s\t%s\t%.3f\t%.3f\t%d\n", p[1], chain, sum[k] / n[k], big[k], still[k] } }' \
    "$out/$chain.tsv"
done > "$out/rows.tsv"

echo "| scene | chain | mean damaged screens | largest | frames drawing nothing |"
echo "|---|---|---|---|---|"
sort -t$'\t' -k1,1 -k4,4gr "$out/rows.tsv" | awk -F'\t' '$1 != last { last = $1; printf "| %s | %s | %s | %s | %d of 120 |\n", $1, $2, $3, $4, $5 }'
