#!/usr/bin/env bash
# From a fresh clone of this repository's HEAD: a packager's build (no tests, benchmarks or JVM
# parts), `cmake --install` to a temporary prefix, the clone and its build tree moved away, and the
# installed game plays tests/play/first_game.play headlessly from a temporary directory.
# Slow (a whole build); the test suite checks the same from the default build (install.tree).
#   tools/check_fresh_install.sh [JOBS]
set -euo pipefail
repo=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
jobs=${1:-6}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
git clone -q "$repo" "$tmp/clone"
cmake -S "$tmp/clone" -B "$tmp/clone/build" -DCMAKE_BUILD_TYPE=Release \
      -DBUILD_TESTING=OFF -DPOCKET_BENCHMARKS=OFF -DPOCKET_JVM=OFF >/dev/null
cmake --build "$tmp/clone/build" -j "$jobs" >/dev/null
cmake --install "$tmp/clone/build" --prefix "$tmp/prefix" >/dev/null
mkdir "$tmp/play"
cp "$tmp/clone/tests/play/first_game.play" "$tmp/play/"
mv "$tmp/clone" "$tmp/moved-away"
cd "$tmp/play"
env -u POCKET_CLINIC_ASSETS SDL_AUDIODRIVER=dummy "$tmp/prefix/bin/pocket-clinic" \
    --headless --script first_game.play --shots shots --strict-assets
echo "fresh clone install: passed"
