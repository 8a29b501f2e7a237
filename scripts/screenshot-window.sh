#!/usr/bin/env bash
# screenshot-window.sh -- take a real screenshot of the game into docs/screenshot.png: the ninja mid-walk on the lake's bridge.
#
# Usage: [WALK="KEY SECONDS ..."] scripts/screenshot-window.sh [DATA-DIR] [OUT.png]
#   DATA-DIR holds the Maps/ and Resource/ to play (default: the repository's);
#   OUT.png defaults to docs/screenshot.png; WALK the keys held in turn
#   (default "Down 3.8 Right 2.3", the shipped world's walk to the bridge).
# Builds the game if needed, plays it in a private Xvfb with held arrow keys,
# as a player would, and grabs the window while a key is still held.
set -euo pipefail
source "$(dirname "$0")/lib/preamble.sh" root
data="$(cd "${1:-$root}" && pwd)"
shot="${2:-$root/docs/screenshot.png}"
XS_GAME="$root/build/wendrake"
source scripts/lib/xsession.sh

scripts/setup.sh test
cmake --preset dev >/dev/null
cmake --build --preset dev --target wendrake -j "$jobs" >/dev/null

play="$(mktemp -d)"
log="$(mktemp)"
cleanup() {
  xs_stop_game
  xs_stop_server
  rm -rf "$play" "$log"
}
trap cleanup EXIT
cp -R "$data/Maps" "$data/Resource" "$play/"

if ! xs_start_server "$log"; then
  echo "screenshot: cannot start an X server: $XS_WHY" >&2
  exit 1
fi
xs_start_game "$play" "" "$log"
if ! wid="$(xs_find_window "$XS_GAME_PID")"; then
  echo "screenshot: the game opened no window" >&2
  exit 1
fi
sleep 0.5
xs_focus "$wid"

# From the start on the path in the north-west: south along the west path,
# then east onto the bridge, caught halfway across. Held times in seconds;
# at full speed the ninja covers about 288 pixels a second.
hold() {
  xs_keydown "$1"
  sleep "$2"
  xs_keyup "$1"
  sleep 0.5  # stop before turning
}
# WALK="KEY SECONDS ..." walks another way (another world's): each key held
# in turn, the last one still held when the shot is taken.
read -r -a walk <<<"${WALK:-Down ${WALK_SOUTH:-3.8} Right ${WALK_EAST:-2.3}}"
last=$((${#walk[@]} - 2))
for ((i = 0; i < last; i += 2)); do hold "${walk[i]}" "${walk[i + 1]}"; done
xs_keydown "${walk[last]}"
sleep "${walk[last + 1]}"
mkdir -p "$(dirname "$shot")"
xwd -silent -id "$wid" | convert xwd:- -alpha off -strip "$shot"
xs_keyup "${walk[last]}"

"$root/build/wendrake-xclose" "$wid" 2>/dev/null || kill -TERM "$XS_GAME_PID"
xs_wait_exit "$XS_GAME_PID" 5
echo "screenshot: $shot"
