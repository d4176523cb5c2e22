#!/usr/bin/env bash
# Builds the browser version of the game into build/web: our page (index.html, main.js), the
# program (pocket-clinic.js + .wasm), the packed assets (pocket-clinic.data), the game's font as a
# web font, the web manifest and the service worker that keeps the site for offline play.
#   tools/web.sh            build (installs emscripten first when missing)
#   tools/web.sh --serve    build, then serve build/web on http://127.0.0.1:8017/
#   tools/web.sh --no-setup build with what is installed (the browser test's build)
set -euo pipefail
cd "$(dirname "$0")/.."

[ "${1:-}" = "--no-setup" ] || WEB_PARTS=1 bash tools/setup.sh
# Debian's emscripten tools need the machine's node to find their modules.
export NODE_PATH=/usr/share/nodejs
jobs=${JOBS:-$(nproc)}
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"

out=build/web
font=/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf
rm -rf "$out"
mkdir -p "$out"
cp build/web-build/site/pocket-clinic.{js,wasm,data} "$out/"
cp hosts/web/site/{index.html,main.js,manifest.webmanifest,icon.svg} "$out/"
cp "$font" "$out/pocket-hand.otf"
version=$(cat "$out"/pocket-clinic.{js,wasm,data} "$out"/main.js "$out"/index.html | sha256sum | cut -c1-16)
sed "s/@VERSION@/$version/" hosts/web/site/sw.js >"$out/sw.js"
echo "web: site in $out ($(du -sh "$out" | cut -f1), version $version)"

if [ "${1:-}" = "--serve" ]; then
  echo "web: serving on http://127.0.0.1:8017/"
  exec python3 -m http.server 8017 --bind 127.0.0.1 --directory "$out"
fi
