#!/usr/bin/env bash
# Frame cost of every scene as the chains play it, as before (full frames, pictures decoded where a
# scene asks for them: --full-frames --no-load-ahead) and now (damage tracking, pictures loading
# ahead), in the same run: each chain script runs headlessly with honest frames and a frame report (--stats), at
# 720 × 1280 and 1080 × 1920, the renderer (llvmpipe) on 2 threads; the table gives each scene's
# median and 99th-percentile frame, its worst frame of game-thread work (input handling, update and
# visit: the scene builds a tap starts count in the frame they delay) and its median damage.
#   bench/scenes.sh [BUILD_DIR]     (default build/default)
#   SIZES="720x1280" THREADS="2 8" CPUS=0-3 bench/scenes.sh    (CPUS: taskset's list; default: none)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
game=$build/hosts/pocket-clinic
[ -x "$game" ] || { echo "bench/scenes.sh: build first ($game is missing)" >&2; exit 1; }
sizes=${SIZES:-720x1280 1080x1920}
threads_list=${THREADS:-2}
pin=()
[ -n "${CPUS:-}" ] && pin=(taskset -c "$CPUS")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

echo "| scene | window | renderer threads | frames | median ms full | median ms damage | p99 ms full | p99 ms damage | worst game-thread ms full | worst game-thread ms damage | median damaged screens |"
echo "|---|---|---|---|---|---|---|---|---|---|---|"
for size in $sizes; do
  for threads in $threads_list; do
    for mode in full damage; do
      flags=()
      [ "$mode" = full ] && flags=(--full-frames --no-load-ahead)
      for chain in splinter dog_bite cold tummy; do
        report=$out/${chain}_${size}_${threads}_${mode}.tsv
        LP_NUM_THREADS=$threads SDL_AUDIODRIVER=dummy "${pin[@]}" "$game" --headless --seed 1 --size "$size" \
          --script "tests/play/${chain}_game.play" --stats "$report" "${flags[@]}" >/dev/null 2>&1 ||
          { echo "bench/scenes.sh: ${chain}_game.play failed at $size ($mode)" >&2; exit 1; }
      done
    done
    # One row per scene: the chain where it ran longest (most frames) speaks for it; the worst
    # game-thread frame is the worst over all chains (scene changes happen in every one).
    for mode in full damage; do
      cat "$out"/*_"${size}"_"${threads}"_"${mode}".tsv | awk -F'\t' -v mode="$mode" '
        /^# / && $1 != "# scene" {
          scene = substr($1, 3)
          if (!(scene in worst) || $12 + 0 > worst[scene]) worst[scene] = $12 + 0
          if (scene == "(transition)" || $2 + 0 < 30) next
          if (!(scene in frames) || $2 + 0 > frames[scene]) { frames[scene] = $2; line[scene] = $2 "\t" $3 "\t" $4 "\t" $13 }
        }
        END { for (s in line) print s "\t" mode "\t" line[s] "\t" worst[s] }'
    done | sort | awk -F'\t' -v size="$size" -v threads="$threads" '
      { key = $1; if ($2 == "full") { f[key] = $0 } else { d[key] = $0 } }
      END {
        for (k in d) {
          if (!(k in f)) continue
          split(f[k], a, "\t"); split(d[k], b, "\t")
          printf "| %s | %s | %s | %s | %s | %s | %s | %s | %.2f | %.2f | %s |\n", k, size, threads, b[3], a[4], b[4], a[5], b[5], a[7], b[7], b[6]
        }
      }' | sort
  done
done
