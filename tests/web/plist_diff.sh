#!/usr/bin/env bash
# The web build's XML reader against the desktop's library: every property list the game ships,
# the fuzz seeds and the edge cases in tests/web/plist/ must read the same (or be refused by both).
#   tests/web/plist_diff.sh DESKTOP_DUMP WEB_DUMP
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
files=()
while IFS= read -r -d '' f; do files+=("$f"); done < <(find "$ROOT/assets" "$ROOT/tests/fuzz/corpus" \
  "$ROOT/tests/engine/data" "$ROOT/tests/web/plist" -type f \( -name '*.plist' -o -name '*.xml' \) -print0 | sort -z)
[ ${#files[@]} -gt 10 ] || { echo "plist_diff: too few files found (${#files[@]})" >&2; exit 1; }
if diff <("$1" "${files[@]}") <("$2" "${files[@]}"); then
  echo "plist_diff: ${#files[@]} files read alike"
else
  echo "plist_diff: the web reader differs from the desktop's (< desktop, > web)" >&2
  exit 1
fi
