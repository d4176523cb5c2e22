#!/usr/bin/env bash
# Every class declared under game/ is named in game/README.md, so the map of the game's classes
# cannot fall behind the code. "Declared" means a class or struct at namespace scope in a header
# (what other files can use), or a class at namespace scope in a source (a helper with behaviour);
# nested types and a source's plain structs (rows of its tables) are the file's own business.
# Namespace bodies are not indented here, so namespace scope is column 0. A name counts as listed
# when it appears inside `backticks` in the README, outside its table of earlier names (between
# <!-- earlier-names --> and <!-- /earlier-names -->), which maps names without saying what they are.
#   tests/docs/class_map.sh [ROOT]     (default: the repository this script is in)
set -euo pipefail
export LC_ALL=C
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
readme=$root/game/README.md
[ -f "$readme" ] || { echo "class_map: $readme is missing" >&2; exit 1; }

name='[A-Za-z_][A-Za-z0-9_]*'
template='template[[:space:]]*<[^>]*>[[:space:]]*'
declared=$(
  {
    grep -rhE "^($template)?(class|struct)[[:space:]]+$name" "$root/game" --include='*.h' || true
    grep -rhE "^($template)?class[[:space:]]+$name" "$root/game" --include='*.cpp' || true
  } | grep -vE ';[[:space:]]*(//.*)?$' |             # forward declarations
      sed -E "s/^($template)?(class|struct)[[:space:]]+($name).*/\3/" | sort -u)
[ -n "$declared" ] || { echo "class_map: no classes found under $root/game" >&2; exit 1; }

listed=$(sed '/<!-- earlier-names -->/,/<!-- \/earlier-names -->/d' "$readme" |
         grep -oE '`[^`]+`' | grep -oE "$name" | sort -u || true)
missing=$(comm -23 <(echo "$declared") <(echo "$listed") | tr '\n' ' ' | sed 's/ $//')
count=$(echo "$declared" | wc -l)
if [ -n "$missing" ]; then
  echo "class_map: $count classes declared under game/; missing from game/README.md: $missing"
  exit 1
fi
echo "class_map: all $count classes declared under game/ are in game/README.md"
