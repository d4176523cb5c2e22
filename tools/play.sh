#!/usr/bin/env bash
# Installs what is missing, builds, and plays: a window when there is a display, otherwise the
# headless player runs the demo script and writes its screenshots. JOBS=N builds with N jobs
# (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/jobs.sh

bash tools/setup.sh
cmake --preset default >/dev/null
jobs=$(build_jobs)
cmake --build --preset default -j "$jobs" --target pocket-clinic

game=build/default/hosts/pocket-clinic
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$game" "$@"
fi
shots=${SHOTS:-build/shots}
mkdir -p "$shots"
echo "No display: playing tools/demo.play headlessly; screenshots go to $shots/"
exec "$game" --headless --script tools/demo.play --shots "$shots" "$@"
