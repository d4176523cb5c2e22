#!/usr/bin/env bash
# What each scene draws, from frame reports (--stats FILE): per scene the frames, and the median
# blended and opaque fill (screens of pixels), quads, draw calls and frame time. These counts do not
# move with machine load; compare them between builds on the same scripts and window.
#   bench/scene_fill.sh REPORT.tsv ...
#   e.g. for c in splinter dog_bite cold tummy; do
#          build/default/hosts/pocket-clinic --headless --seed 1 --size 720x1280 \
#            --script tests/play/${c}_game.play --stats $c.tsv; done; bench/scene_fill.sh *.tsv
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: bench/scene_fill.sh REPORT.tsv ..." >&2; exit 2; }
echo "| scene | frames | blended screens | opaque screens | damaged screens | quads | draw calls | median ms |"
echo "|---|---|---|---|---|---|---|---|"
# Per-frame lines: frame, scene, input, update, visit, gpu, total, draw calls, quads, blended, opaque,
# damaged, MB.
awk -F'\t' '
  $1 ~ /^[0-9]+$/ && NF >= 13 {
    s = $2; n = ++count[s]
    total[s, n] = $7; calls[s, n] = $8; quads[s, n] = $9; blended[s, n] = $10; opaque[s, n] = $11; damaged[s, n] = $12
  }
  function median(arr, s, n,    i, v, k, tmp) {
    for (i = 1; i <= n; ++i) v[i] = arr[s, i] + 0
    # insertion sort: a few thousand frames at most
    for (i = 2; i <= n; ++i) { tmp = v[i]; k = i - 1; while (k >= 1 && v[k] > tmp) { v[k + 1] = v[k]; --k } v[k + 1] = tmp }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  END {
    for (s in count) {
      if (s == "(transition)" || count[s] < 30) continue
      n = count[s]
      printf "| %s | %d | %.3f | %.3f | %.3f | %d | %d | %.2f |\n", s, n, median(blended, s, n), median(opaque, s, n),
             median(damaged, s, n), median(quads, s, n), median(calls, s, n), median(total, s, n)
    }
  }' "$@" | sort
