#!/usr/bin/env bash
# Installs every Debian package Pocket Clinic needs to build, test, play and regenerate its assets.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

packages=(
  cmake g++ make pkg-config git
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri libgbm1
  libsdl2-dev libsdl2-mixer-dev
  libspng-dev zlib1g-dev
  libfreetype-dev fonts-comic-neue fonts-dejavu-core fonts-vlgothic
  libpugixml-dev
  openjdk-17-jdk-headless
  librsvg2-bin sox libsox-fmt-mp3 lame
  clang libclang-rt-14-dev
  xvfb xauth xdg-utils
  python3 xdotool desktop-file-utils appstream dpkg-dev
)
# The browser build and its test (tools/web.sh, WEB_PARTS=1): emscripten, Chromium to play it, and
# node with npm for the test's driver (Debian ships npm apart from nodejs; a node from elsewhere
# brings its own npm).
if [ "${WEB_PARTS:-0}" = 1 ]; then
  packages+=(emscripten chromium)
  command -v node >/dev/null || packages+=(nodejs)
  command -v npm >/dev/null || packages+=(npm)
fi
# The browser test's driver, puppeteer-core from tests/web's lock file: fetched here from the npm
# registry (and so kept in npm's cache), so that the test itself never reaches the network.
web_driver() {
  [ "${WEB_PARTS:-0}" = 1 ] || return 0
  local dir
  dir="$(cd "$(dirname "$0")/.." && pwd)/tests/web"
  if [ ! -d "$dir/node_modules/puppeteer-core" ] || [ "$dir/package-lock.json" -nt "$dir/node_modules/.package-lock.json" ]; then
    echo "setup: installing the browser test's driver (npm ci in tests/web)"
    (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
  fi
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && { web_driver; exit 0; }

echo "setup: installing ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
web_driver
