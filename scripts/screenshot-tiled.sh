#!/usr/bin/env bash
# screenshot-tiled.sh -- take a real screenshot of the Tiled editor with the extension into docs/tiled.png: the island example with a rock on the player's start, the finding in the Issues panel, and the extension's Map menu.
#
# Usage: scripts/screenshot-tiled.sh [OUT.png]
#   OUT.png defaults to docs/tiled.png.
# Builds the tools if needed, installs the extension from the build into
# scratch folders, opens the map in Tiled's window in a private Xvfb, checks
# it with Shift+F5, picks the finding in the Issues panel (which selects its
# tile) and opens the Map menu, as a map maker would, then grabs the screen.
set -euo pipefail
source "$(dirname "$0")/lib/preamble.sh" root
shot="${1:-$root/docs/tiled.png}"
build="$root/build"
XS_SCREEN=1280x800x24
source scripts/lib/xsession.sh
source scripts/lib/tiledsession.sh

scripts/setup.sh test
cmake --preset dev >/dev/null
cmake --build --preset dev --target wendrake-tools -j "$jobs" >/dev/null

tmp="$(mktemp -d)"
cleanup() {
  ts_stop_window
  xs_stop_server
  rm -rf "$tmp"
}
trap cleanup EXIT
ts_scratch "$tmp"
"$build/games/wendrake" --install-tiled-extension >/dev/null

# The island example with a second rock (2 x 2 tiles, the first one's
# tiles) at map tiles (21, 16) to (22, 17), under the player's start box.
map="$tmp/map"
mkdir -p "$map"
cp "$root"/examples/island/* "$map/"
awk '
  /<layer .*name="rocks"/ { rocks = 1; row = -3 }
  rocks { row++ }
  rocks && (row == 16 || row == 17) {
    n = split($0, cell, ",")
    cell[22] = (row == 16 ? 9 : 11); cell[23] = (row == 16 ? 10 : 12)
    line = cell[1]; for (i = 2; i <= n; i++) line = line "," cell[i]
    print line; next
  }
  { print }
' "$root/examples/island/island.tmx" >"$map/island.tmx"

if ! xs_start_server "$tmp/xvfb.log"; then
  echo "screenshot-tiled: cannot start an X server: $XS_WHY" >&2
  exit 1
fi
if ! ts_start_window "$map/island.tmx" "$tmp/tiled.log"; then
  echo "screenshot-tiled: $TS_WHY" >&2
  exit 1
fi
ts_key shift+F5
for i in $(seq 100); do
  if grep -qF 'jump' "$TS_CACHE/log.txt" 2>/dev/null || grep -qF 'wendrake-check: ' "$TS_CACHE/log.txt" 2>/dev/null; then break; fi
  sleep 0.1
done
if ! grep -qF '[start-blocked]' "$TS_CACHE/log.txt"; then
  echo "screenshot-tiled: the check found no blocked start: $(cat "$TS_CACHE/log.txt")" >&2
  exit 1
fi
ts_activate_issue start-blocked
# The Map menu, opened as a click on it opens it.
xdotool mousemove 207 10 click 1 2>/dev/null
sleep 1
mkdir -p "$(dirname "$shot")"
# A palette of 256 colours keeps the picture sharp and small.
xwd -silent -root | convert xwd:- -alpha off -strip -colors 256 "PNG8:$shot"
echo "screenshot-tiled: $shot"
