#!/usr/bin/env bash
# Runs every libFuzzer target for MINUTES minutes, all at once, one process each, at the lowest
# priority, and prints a summary (executions, corpus size, findings per target).
#   tools/fuzz.sh MINUTES
# Targets are built with the sanitize preset. New corpus entries go to build/fuzz/corpus/<target>/
# (the committed seeds in tests/fuzz/corpus/<target>/ are only read); findings (crash-*, leak-*,
# timeout-*, oom-*) to build/fuzz/findings/<target>/. A finding worth keeping, once fixed, is
# copied into tests/fuzz/corpus/<target>/ as regression-<what>: the sanitizer pass replays every
# seed there before it fuzzes.
set -euo pipefail
cd "$(dirname "$0")/.."

minutes=${1:-}
if ! [[ "$minutes" =~ ^[0-9]+$ ]] || [ "$minutes" -eq 0 ]; then
  echo "usage: tools/fuzz.sh MINUTES" >&2
  exit 2
fi

bash tools/setup.sh
cmake --preset sanitize >/dev/null
targets=()
for source in tests/fuzz/*.cpp; do targets+=("$(basename "$source" .cpp)"); done
cmake --build --preset sanitize -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

out=build/fuzz
seconds=$((minutes * 60))
export ASAN_OPTIONS="detect_leaks=1:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
pids=()
for target in "${targets[@]}"; do
  mkdir -p "$out/corpus/$target" "$out/findings/$target"
  nice -n 19 "build/sanitize/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$out/findings/$target/" \
    "$out/corpus/$target" "tests/fuzz/corpus/$target" >"$out/$target.log" 2>&1 &
  pids+=($!)
done
echo "fuzzing ${#targets[@]} targets for $minutes min each (logs in $out/<target>.log)"
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done

{
  printf '%-16s %14s %8s %9s\n' target executions corpus findings
  for target in "${targets[@]}"; do
    runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$out/$target.log" | tail -1 | grep -o '[0-9]*$' || true)
    corpus=$(find "$out/corpus/$target" -type f | wc -l)
    findings=$(find "$out/findings/$target" -type f | wc -l)
    printf '%-16s %14s %8s %9s\n' "$target" "${runs:-?}" "$corpus" "$findings"
  done
} | tee "$out/summary.txt"
exit $status
