#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
#   tools/test.sh             the normal build (g++)
#   tools/test.sh --sanitize  the whole suite under ASan + UBSan (clang, leak checking on) and the fuzzers
set -euo pipefail
cd "$(dirname "$0")/.."

preset=default
[ "${1:-}" = "--sanitize" ] && preset=sanitize

bash tools/setup.sh
jobs=$(nproc)
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"

if [ "$preset" = sanitize ]; then
  # intercept_tls_get_addr=0: with it on, LeakSanitizer's tracer of this clang can crash at exit
  # ("Tracer caught signal 11") in processes whose libraries (the GL driver) use thread-local storage.
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:intercept_tls_get_addr=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0"
fi
# The suite checks what the game does, not how long its frames take: the headless player skips the
# wait for each frame's GL work that honest timings need (several times faster on two cores).
export POCKET_CLINIC_UNFINISHED_FRAMES=1
# A skipped browser test (tests/web/run.sh leaves its reason) is said again after ctest's summary.
web_skipped=build/$preset/test-tmp/web/SKIPPED
rm -f "$web_skipped"
status=0
ctest --preset "$preset" -j "$jobs" || status=$?
[ ! -f "$web_skipped" ] || echo "*** $(cat "$web_skipped") ***"
exit "$status"
