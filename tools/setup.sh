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
  python3 xdotool desktop-file-utils appstream dpkg-dev lintian man-db
)
# The browser build and its test (tools/web.sh, WEB_PARTS=1): emscripten, and Chromium to play it.
if [ "${WEB_PARTS:-0}" = 1 ]; then
  packages+=(emscripten chromium)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
