#!/usr/bin/env bash
# The game thread's worst frame at each scene change of the four chain scripts, as before (full
# frames, pictures decoded where a scene asks for them: --full-frames --no-load-ahead) and now, in
# the same run. A change starts at the first frame whose scene differs from the frame before (the
# tap that built the next scene is that frame's input time) and ends three frames after the fade;
# game-thread time is input + update + visit from the frame report (the GPU's share is not in it).
#   bench/scene_changes.sh [BUILD_DIR]      SIZES="720x1280 1080x1920" CPUS=0-3 (taskset's list)
# BEFORE="FLAGS" and BEFORE_ENV="NAME=VALUE ..." say what "before" is instead (e.g. BEFORE= and
# BEFORE_ENV=POCKET_CLINIC_PICTURE_SET=2x: the 2x pictures against the set the screen picks).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
game=$build/hosts/pocket-clinic
[ -x "$game" ] || { echo "bench/scene_changes.sh: build first ($game is missing)" >&2; exit 1; }
sizes=${SIZES:-720x1280 1080x1920}
pin=()
[ -n "${CPUS:-}" ] && pin=(taskset -c "$CPUS")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

echo "| window | chain | change | worst game-thread ms before | worst game-thread ms now |"
echo "|---|---|---|---|---|"
for size in $sizes; do
  for chain in splinter dog_bite cold tummy; do
    for mode in before now; do
      flags=() environment=()
      if [ "$mode" = before ]; then
        read -r -a flags <<<"${BEFORE---full-frames --no-load-ahead}"
        read -r -a environment <<<"${BEFORE_ENV:-}"
      fi
      env "${environment[@]}" LP_NUM_THREADS=2 SDL_AUDIODRIVER=dummy "${pin[@]}" "$game" --headless --seed 1 --size "$size" \
        --script "tests/play/${chain}_game.play" --stats "$out/$mode.tsv" "${flags[@]}" >/dev/null 2>&1 ||
        { echo "bench/scene_changes.sh: ${chain}_game.play failed at $size ($mode)" >&2; exit 1; }
      awk -F'\t' '
        function close_change() { if (open) printf "%s\t%.2f\n", name, worst; open = 0 }
        $1 !~ /^[0-9]+$/ { next }
        {
          cpu = $3 + $4 + $5
          if (seen && $2 != prev) {
            if ($2 == "(transition)") { close_change(); open = 1; fading = 1; from = prev; worst = 0 }
            else if (open && fading) { name = from " > " $2; fading = 0; tail = 3 }
            else { close_change(); open = 1; fading = 0; name = prev " > " $2; worst = 0; tail = 3 }
          }
          if (open) {
            if (cpu > worst) worst = cpu
            if (!fading && tail-- == 0) close_change()
          }
          prev = $2; seen = 1
        }
        END { close_change() }' "$out/$mode.tsv" > "$out/$mode.txt"
    done
    paste "$out/before.txt" "$out/now.txt" | awk -F'\t' -v size="$size" -v chain="$chain" \
      '{ printf "| %s | %s | %s | %s | %s |\n", size, chain, $1, $2, $4 }'
  done
done
