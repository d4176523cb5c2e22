#!/usr/bin/env bash
# The monkey for hours: many seeds of seeded random play under ASan + UBSan, a few at a time, and
# a summary of what they found. The build is the sanitize preset's (clang, ASan + UBSan, asserts
# and the live-object counter on) but optimised (-O2), in build/soak: a soak wants events.
#   tools/soak.sh HOURS
# Environment: JOBS (parallel seeds, default 4), EVENTS (events per seed, default 5000),
# SEED (the first seed, default 1000), SIZE (window, default 80x120), OUT (default build/soak/out).
# Seeds start until HOURS are over; those running then finish. Each seed's log is kept in
# OUT/logs; its record (a play script replaying it) only when it found something.
set -euo pipefail
cd "$(dirname "$0")/.."

hours=${1:?usage: tools/soak.sh HOURS}
jobs=${JOBS:-4}
events=${EVENTS:-5000}
seed=${SEED:-1000}
size=${SIZE:-80x120}
out=${OUT:-build/soak/out}

cmake -S . -B build/soak -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O2" -DCMAKE_C_FLAGS_DEBUG="-g -O2" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DPOCKET_SANITIZE=ON >/dev/null
cmake --build build/soak -j "${BUILD_JOBS:-6}" --target pocket-clinic >/dev/null
game=build/soak/hosts/pocket-clinic

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0"
export SDL_AUDIODRIVER=dummy LP_NUM_THREADS=1

mkdir -p "$out/logs" "$out/records"
rm -f "$out"/logs/* "$out"/records/*
end=$(( $(date +%s) + $(awk -v h="$hours" 'BEGIN { printf "%d", h * 3600 }') ))
started=$(date -u +%FT%TZ)

one() { # seed
  local s=$1 log="$out/logs/seed$1.txt" record="$out/records/seed$1.play" rc=0
  "$game" --headless --seed "$s" --size "$size" --monkey "$events" --monkey-record "$record" \
    >"$log" 2>&1 || rc=$?
  echo "exit $rc" >>"$log"
  if [ "$rc" = 0 ]; then rm -f "$record"; fi
}

running=0
while [ "$(date +%s)" -lt "$end" ]; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  one "$seed" &
  running=$((running + 1))
  seed=$((seed + 1))
done
wait || true

# The summary: totals from each seed's machine-readable line, crashes and sanitizer reports from
# the logs.
summary="$out/summary.txt"
{
  echo "soak from $started to $(date -u +%FT%TZ), $jobs at a time, $events events a seed, window $size"
  cat "$out"/logs/*.txt | awk '
    /^monkey-summary/ {
      seeds++
      for (i = 2; i <= NF; i++) {
        split($i, kv, "=")
        if (kv[1] == "events") ev += kv[2]
        else if (kv[1] == "frames") fr += kv[2]
        else if (kv[1] == "findings") fi += kv[2]
        else if (kv[1] == "object-checks") oc += kv[2]
        else if (kv[1] == "object-rises") orr += kv[2]
        else if (kv[1] == "scenes") {
          n = split(kv[2], sc, ",")
          for (j = 1; j <= n; j++) { split(sc[j], p, ":"); scenes[p[1]] += p[2] }
        }
      }
    }
    END {
      printf "seeds finished: %d\nevents: %d\nframes: %d\nfindings: %d\n", seeds, ev, fr, fi
      printf "live-object checks: %d (first rises noted, not faults: %d)\n", oc, orr
      printf "events per scene:\n"
      for (s in scenes) printf "  %-28s %d\n", s, scenes[s]
    }'
  echo "seeds run: $(ls "$out"/logs | wc -l)"
  echo "exits other than 0: $(grep -L '^exit 0$' "$out"/logs/*.txt | wc -l)"
  echo "crashes (died): $(grep -l '^monkey: died' "$out"/logs/*.txt | wc -l)"
  echo "sanitizer reports: $(grep -lE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$out"/logs/*.txt | wc -l)"
  echo "findings:"
  grep -h 'monkey: FINDING' "$out"/logs/*.txt | sed 's/^/  /' || true
} >"$summary"
cat "$summary"
