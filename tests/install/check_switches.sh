#!/usr/bin/env bash
# check_switches.sh SOURCE OUT: configures SOURCE into OUT as a packager would (Debian's build type
# None: no optimisation or NDEBUG of ours, so assert keeps its file names) and checks that the
# tests, the benchmarks and the JVM parts are left out while the game and its install rules stay,
# and that an object built there (one that asserts) names no folder of the source or the build.
set -euo pipefail
source=$1 out=$2
rm -rf "$out"
cmake -S "$source" -B "$out" -DCMAKE_BUILD_TYPE=None \
      -DBUILD_TESTING=OFF -DPOCKET_BENCHMARKS=OFF -DPOCKET_JVM=OFF >"$out.log" 2>&1 || { cat "$out.log"; exit 1; }
cmake --build "$out" --target help >"$out/targets.txt"
grep -q "pocket-clinic" "$out/targets.txt" || { echo "FAIL: no game target"; exit 1; }
for left_out in host_tests engine_tests game_tests bench_ pocketclinic_java pocketclinic_test; do
    if grep -q "$left_out" "$out/targets.txt"; then echo "FAIL: $left_out is still built"; exit 1; fi
done
[ -f "$out/CPackConfig.cmake" ] || { echo "FAIL: no package configuration"; exit 1; }
# One object, not the game: a few seconds where the whole build would take minutes.
make -C "$out/engine" -s base/Ref.cpp.o >"$out/object.log" 2>&1 || { cat "$out/object.log"; exit 1; }
object=$out/engine/CMakeFiles/engine.dir/base/Ref.cpp.o
grep -q "assert" <(strings "$object") || { echo "FAIL: $object keeps no assert (not a None build?)"; exit 1; }
for path in "$(realpath "$source")" "$(realpath "$out")"; do
    if strings "$object" | grep -qF "$path"; then echo "FAIL: $object holds $path"; exit 1; fi
done
echo "packager switches: passed"
