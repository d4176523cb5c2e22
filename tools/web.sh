#!/usr/bin/env bash
# Builds the browser version of the game into build/web: our page (index.html, page.css, main.js),
# the program (pocket-clinic.js + .wasm), the packed assets (pocket-clinic.data), the game's font as
# a web font, the web manifest with its icons, and the service worker that keeps the site for
# offline play and brings new builds.
#   tools/web.sh              build (installs emscripten first when missing)
#   tools/web.sh --serve      build, then serve build/web on http://127.0.0.1:8017/ with the headers
#                             a host should send (docs/web.md): CSP, caching, brotli/gzip, MIME types
#   tools/web.sh --no-setup   build with what is installed (the browser test's build)
#   tools/web.sh --stamp DIR  stamp DIR's service worker with the digest of DIR's files again
set -euo pipefail
cd "$(dirname "$0")/.."

# The worker's version: a digest of every file the site serves but the worker itself, so that a
# change to any of them (the manifest, an icon, the font) reaches devices that visited before.
stamp() {
  local dir=$1 version
  version=$(cd "$dir" && find . -type f ! -name sw.js -print0 | LC_ALL=C sort -z | xargs -0 sha256sum | sha256sum | cut -c1-16)
  sed "s/@VERSION@/$version/" hosts/web/site/sw.js >"$dir/sw.js"
  echo "$version"
}
if [ "${1:-}" = "--stamp" ]; then
  stamp "$2" >/dev/null
  exit 0
fi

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
cp hosts/web/site/{index.html,page.css,main.js,manifest.webmanifest} "$out/"
cp "$font" "$out/pocket-hand.otf"
cp assets/icons/pocket-clinic.svg "$out/icon.svg"
cp assets/icons/web-192.png "$out/icon-192.png"
cp assets/icons/pocket-clinic-512.png "$out/icon-512.png"
cp assets/icons/web-maskable-512.png "$out/icon-maskable.png"
cp assets/icons/web-apple-touch-180.png "$out/apple-touch-icon.png"
version=$(stamp "$out")
echo "web: site in $out ($(du -sh "$out" | cut -f1), version $version)"

if [ "${1:-}" = "--serve" ]; then
  exec node hosts/web/serve.mjs "$out" 8017
fi
