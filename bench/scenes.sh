#!/usr/bin/env bash
# Frame cost of every scene as the chains play it: each chain script runs headlessly with honest
# frames and a frame report (--stats --stats-replay), at 720 × 1280 and 1080 × 1920, with the
# renderer (llvmpipe) on 2 and on 8 threads; the table gives each scene's median and 99th-percentile
# frame beside a bare-GL replay of one of its own frames, recorded in the same run.
#   bench/scenes.sh [BUILD_DIR]     (default build/default)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
game=$build/hosts/pocket-clinic
[ -x "$game" ] || { echo "bench/scenes.sh: build first ($game is missing)" >&2; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

echo "| scene | window | renderer threads | frames | median ms | p99 ms | GPU median ms | texture MB | recorded frame ms | bare-GL replay ms |"
echo "|---|---|---|---|---|---|---|---|---|---|"
for size in 720x1280 1080x1920; do
  for threads in 2 8; do
    for chain in splinter dog_bite cold tummy; do
      report=$out/${chain}_${size}_${threads}.tsv
      LP_NUM_THREADS=$threads SDL_AUDIODRIVER=dummy "$game" --headless --seed 1 --size "$size" \
        --script "tests/play/${chain}_game.play" --stats "$report" --stats-replay >/dev/null 2>&1 ||
        { echo "bench/scenes.sh: ${chain}_game.play failed at $size" >&2; exit 1; }
    done
    # One row per scene: the chain where it ran longest (most frames) speaks for it.
    cat "$out"/*_"${size}"_"${threads}".tsv | awk -F'\t' -v size="$size" -v threads="$threads" '
      /^# / && $1 != "# scene" {
        scene = substr($1, 3)
        if (scene == "FadeTransition" || $2 + 0 < 30) next
        if (!(scene in frames) || $2 + 0 > frames[scene]) {
          frames[scene] = $2; row[scene] = sprintf("| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |",
            scene, size, threads, $2, $3, $4, $7, $9, $10, $11)
        }
      }
      END { for (s in row) print row[s] }' | sort
  done
done
