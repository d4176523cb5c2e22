#!/usr/bin/env bash
# Installs what is missing, builds, and plays: a window when there is a display, otherwise the
# headless player runs the demo script and writes its screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target pocket-clinic

game=build/default/hosts/pocket-clinic
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$game" "$@"
fi
shots=${SHOTS:-build/shots}
mkdir -p "$shots"
echo "No display: playing tools/demo.play headlessly; screenshots go to $shots/"
exec "$game" --headless --script tools/demo.play --shots "$shots" "$@"
