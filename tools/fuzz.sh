#!/usr/bin/env bash
# Runs every libFuzzer target for MINUTES minutes, all at once, one process each, at the lowest
# priority, and prints a summary (CPU time, executions, corpus size, findings per target).
#   tools/fuzz.sh MINUTES [CPU_MINUTES]
# With CPU_MINUTES, a target stops as soon as it has had that much CPU time (on a busy machine
# the lowest priority gets far less than the wall time), or after MINUTES in any case.
# Targets are built with the sanitize preset. New corpus entries go to build/fuzz/corpus/<target>/
# (the committed seeds in tests/fuzz/corpus/<target>/ are only read); findings (crash-*, leak-*,
# timeout-*, oom-*) to build/fuzz/findings/<target>/. A finding worth keeping, once fixed, is
# copied into tests/fuzz/corpus/<target>/ as regression-<what>: the sanitizer pass replays every
# seed there before it fuzzes.
set -euo pipefail
cd "$(dirname "$0")/.."

minutes=${1:-}
cpu_minutes=${2:-0}
if ! [[ "$minutes" =~ ^[0-9]+$ ]] || [ "$minutes" -eq 0 ] || ! [[ "$cpu_minutes" =~ ^[0-9]+$ ]]; then
  echo "usage: tools/fuzz.sh MINUTES [CPU_MINUTES]" >&2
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
  nice -n 19 /usr/bin/time -o "$out/$target.time" -f "%U %S" \
    "build/sanitize/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$out/findings/$target/" \
    "$out/corpus/$target" "tests/fuzz/corpus/$target" >"$out/$target.log" 2>&1 &
  pids+=($!)
done
echo "fuzzing ${#targets[@]} targets for $minutes min each (logs in $out/<target>.log)"
if [ "$cpu_minutes" -gt 0 ]; then
  # The fuzzer is the child of `time`; libFuzzer stops on SIGINT with its final figures.
  ticks=$(( cpu_minutes * 60 * $(getconf CLK_TCK) ))
  while :; do
    running=0
    for pid in "${pids[@]}"; do
      fuzzer=$(pgrep -P "$pid" || true)
      [ -n "$fuzzer" ] || continue
      running=1
      used=$(awk '{ print $14 + $15 }' "/proc/$fuzzer/stat" 2>/dev/null || echo 0)
      [ "$used" -ge "$ticks" ] && kill -INT "$fuzzer" 2>/dev/null || true
    done
    [ "$running" -eq 1 ] || break
    sleep 10
  done
fi
# A target stopped on purpose exits non-zero too: what counts is what it found.
for pid in "${pids[@]}"; do wait "$pid" || true; done

{
  printf '%-16s %12s %14s %8s %9s\n' target "CPU minutes" executions corpus findings
  for target in "${targets[@]}"; do
    runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$out/$target.log" | tail -1 | grep -o '[0-9]*$' || true)
    corpus=$(find "$out/corpus/$target" -type f | wc -l)
    findings=$(find "$out/findings/$target" -type f | wc -l)
    cpu=$(awk '/^[0-9.]+ [0-9.]+$/ { printf "%.1f", ($1 + $2) / 60 }' "$out/$target.time" 2>/dev/null || true)
    printf '%-16s %12s %14s %8s %9s\n' "$target" "${cpu:-?}" "${runs:-?}" "$corpus" "$findings"
  done
} | tee "$out/summary.txt"
[ -z "$(find "$out/findings" -type f)" ]
