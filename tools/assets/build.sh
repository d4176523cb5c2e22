#!/usr/bin/env bash
# Regenerates every asset under assets/ (and the review sheets under assets-src/) from the sources
# in assets-src/, then checks them. Needs librsvg2-bin, sox, libsox-fmt-mp3 and lame
# (tools/setup.sh installs them). Arguments: output names to rebuild only those.
set -euo pipefail
cd "$(dirname "$0")/../.."
python3 tools/assets/build.py "$@"
python3 tools/assets/check.py
