#!/usr/bin/env bash
# check_bare.sh SOURCE OUT: the game on a bare machine. Configures SOURCE into OUT with the tests
# off and GoogleTest, Google Benchmark and the JDK hidden from CMake (as on a machine without
# them), checks that the benchmarks and the JVM parts switched themselves off, builds the game (the
# one executable is also the headless player) and plays a few frames headless. Then checks that
# only the Android host and its tests name jni.h.
set -euo pipefail
source=$1 out=$2
rm -rf "$out"
cmake -S "$source" -B "$out" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
      -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
      -DCMAKE_DISABLE_FIND_PACKAGE_Java=ON >"$out.log" 2>&1 || { cat "$out.log"; exit 1; }
for switch in POCKET_BENCHMARKS POCKET_JVM; do
    grep -q "^$switch:BOOL=OFF$" "$out/CMakeCache.txt" || { echo "FAIL: $switch did not switch itself off"; exit 1; }
done
if grep -rq "jni" "$out/compile_commands.json"; then echo "FAIL: a bare build compiles against JNI"; exit 1; fi
cmake --build "$out" --target pocket-clinic -j "$(nproc)" >>"$out.log" 2>&1 || { tail -50 "$out.log"; exit 1; }
"$out/hosts/pocket-clinic" --headless --unfinished-frames --frames 3 >>"$out.log" 2>&1 || { echo "FAIL: the headless player did not run"; tail -20 "$out.log"; exit 1; }

# jni.h: the Android host (hosts/android, its JVM test under hosts/android/test) and that host's
# unit tests (tests/android) only.
strays=$(cd "$source" && git grep -l "jni\.h" -- . ':!hosts/android' ':!tests/android' ':!tests/install/check_bare.sh' || true)
if [ -n "$strays" ]; then echo "FAIL: jni.h named outside the Android host:"; echo "$strays"; exit 1; fi
echo "bare configure: passed"
