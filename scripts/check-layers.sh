#!/usr/bin/env bash
# check-layers.sh -- fails, naming each line, where the game's or its support code's #include runs from a lower folder up to a higher one.
#
# Usage: scripts/check-layers.sh [ROOT]   (default: this repository)
# The folders are the architecture, lowest first: platform/ (SDL glue, the
# display), world/ (tiles, maps, the area), view/ (the camera, the frame
# timer), entity/ (the entities, which the camera aims and the timer drives),
# app/ (the application). A folder includes only its own headers and those of
# the folders below it. Beside the game, each library says what it stands on:
#   support/       the tools' and tests' support code: platform/ and world/
#   analysis/      the game's rules worked out over a world: the game but app/
#   tools/common/  what the map tools share: the game but app/, support/ and
#                  analysis/, never another tool's folder
#   tools/import/tiled/  the Tiled model and its readers: no game header but
#                  platform/'s file opening, support/, tools/common/ and the
#                  importer's own
# Only quoted includes that name a folder are rules' business; <...> are the
# system's. CTest runs this (the Layers test), so ./test.sh --quick holds it.
set -euo pipefail
source "$(dirname "$0")/lib/preamble.sh" here
tree="${1:-$root}"

# folder: the folders its files may include from
rules=(
  "platform: platform"
  "world: platform world"
  "view: platform world view"
  "entity: platform world view entity"
  "app: platform world view entity app"
  "support: platform world support"
  "analysis: platform world view entity analysis"
  "tools/common: platform world view entity support analysis tools/common"
  "tools/import/tiled: platform support tools/common tools/import"
)

bad=0
checked=0
for rule in "${rules[@]}"; do
  folder="${rule%%:*}"
  allowed=" ${rule#*: } "
  [ -d "$tree/$folder" ] || continue
  while IFS= read -r -d '' file; do
    checked=$((checked + 1))
    # Each quoted include as LINE:PATH.
    while IFS=: read -r line included; do
      # The included file's folder: tools/NAME for a tool's, else its first part.
      case "$included" in
        tools/*/*) from="$(cut -d/ -f1-2 <<<"$included")" ;;
        */*) from="${included%%/*}" ;;
        *) from="$folder" ;;  # a header beside the file
      esac
      if [[ "$allowed" != *" $from "* ]]; then
        echo "${file#"$tree"/}:$line: includes \"$included\" from $from/, which $folder/ does not stand on (it stands on:$(sed 's#\([^ ]\+\)#\1/#g' <<<"${allowed% }"))" >&2
        bad=$((bad + 1))
      fi
    done < <(awk '/^[ \t]*#[ \t]*include[ \t]*"/ { split($0, part, "\""); print FNR ":" part[2] }' "$file")
  done < <(find "$tree/$folder" -maxdepth 1 -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.h.in' \) -print0)
done

if [ "$checked" -eq 0 ]; then
  echo "layers check: no sources found under $tree" >&2
  exit 1
fi
if [ "$bad" -gt 0 ]; then
  echo "layers check: $bad include(s) run back up (the order, lowest first: platform, world, view, entity, app; see scripts/check-layers.sh)" >&2
  exit 1
fi
echo "layers check: the includes of $checked sources run only down"
