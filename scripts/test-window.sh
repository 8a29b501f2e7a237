#!/usr/bin/env bash
# test-window.sh -- the game as players get it: a real X window, real keys, the close button and signals, on both SDL 1.2s.
#
# Usage: scripts/test-window.sh [DATA-DIR]
#   DATA-DIR holds the Maps/ and Resource/ to play (default: the repository's).
# Needs a built build/ (wendrake, games/wendrake, wendrake-xclose,
# wendrake-xicon, wendrake-shotcheck). Runs
# every check once with the classic SDL 1.2 library the game was built
# against and once with the SDL2-based compatibility layer (unpacked by
# scripts/sdl12-compat.sh). Screenshots and logs stay in build/window-test/.
# Where no X server can start it says SKIPPED and why, and exits 0.
set -euo pipefail
source "$(dirname "$0")/lib/preamble.sh" root
data="$(cd "${1:-$root}" && pwd)"
build="$root/build"
out="$build/window-test"
XS_GAME="$build/wendrake"
source scripts/lib/xsession.sh

# The tools it drives the window with, each asked (a convert that is not
# ImageMagick's would leave every check without its screenshot).
scripts/setup.sh need test-window || { echo "window test: not run: a tool above is missing" >&2; exit 1; }
for f in "$XS_GAME" "$build/games/wendrake" "$build/wendrake-xclose" "$build/wendrake-xicon" "$build/wendrake-shotcheck"; do
  if [ ! -x "$f" ]; then echo "window test: $f is missing; build first" >&2; exit 1; fi
done
# The world folder's names are owned by world/GWorldLayout.h.
for f in Maps/test.area Resource/ninja.bmp; do
  if [ ! -f "$data/$f" ]; then echo "window test: $data/$f is missing" >&2; exit 1; fi
done

compat="$(scripts/sdl12-compat.sh "$build")"
rm -rf "$out"
mkdir -p "$out"
play=""
cleanup() {
  xs_stop_game
  xs_stop_server
  if [ -n "$play" ]; then rm -rf "$play"; fi
}
trap cleanup EXIT

if ! xs_start_server "$out/xvfb.log"; then
  echo "window test: SKIPPED: no X server: $XS_WHY"
  exit 0
fi

# A fresh copy of the data for each start, so the game only ever sees what ships.
fresh_data() {
  if [ -n "$play" ]; then rm -rf "$play"; fi
  play="$(mktemp -d)"
  cp -R "$data/Maps" "$data/Resource" "$play/"
}

# Which SDL 1.2 the running game really loaded, read from its memory map.
check_library() {
  local pid="$1" impl="$2" maps
  maps="$(grep -o '/[^ ]*lib[^ /]*SDL[^ /]*\.so[^ /]*' "/proc/$pid/maps" | sort -u | tr '\n' ' ')"
  echo "  loaded: $maps"
  case "$impl" in
    compat)
      [[ "$maps" == *"$compat/libSDL-1.2.so"* && "$maps" == *libSDL2* ]] ||
        fail "the compatibility layer from $compat is not what the game loaded" ;;
    classic)
      [[ "$maps" != *libSDL2* ]] ||
        echo "  note: this system's own SDL 1.2 is itself the compatibility layer" ;;
  esac
}

# The pictures are checked, and the window closed, with the build's own programs.
XS_SHOTCHECK="$build/wendrake-shotcheck"
XS_XCLOSE="$build/wendrake-xclose"

# Starts the game; sets wid to its window's id, or returns 1.
#
# A start that ends with status 255 before any window appears is tried again,
# twice at most: under load Xvfb now and then resets a connection opened right
# after another one closed, which is what the classic SDL does at start-up
# (it probes the display, closes it and opens it again at once), and the game
# then cannot open its window. A start-up fault of the game's own fails every
# time and so still fails here.
start_game() {
  local libdir="$1" log="$2" try started
  for try in 1 2 3; do
    fresh_data
    xs_start_game "$play" "$libdir" "$log"
    started=$SECONDS
    XS_STATUS=""
    if wid="$(xs_find_window "$XS_GAME_PID")"; then return 0; fi
    if ! xs_running "$XS_GAME_PID"; then
      xs_wait_exit "$XS_GAME_PID" 0
      if [ "$XS_STATUS" = 255 ] && [ "$try" -lt 3 ]; then
        echo "  note: the game exited with 255 before opening its window; starting it again"
        sleep 0.5
        continue
      fi
    fi
    fail "no window appeared (game log: $log)"
    echo "    after $((SECONDS - started)) s, the game: $(xs_describe "$XS_GAME_PID")${XS_STATUS:+, ended with status $XS_STATUS}"
    xs_stop_game
    return 1
  done
}

# The title and the icon that window managers and task bars show: the icon
# read back from the X server must be the compiled-in bitmap's pixels, its
# black see-through (wendrake-xicon knows both SDLs' ways of setting one).
check_title_and_icon() {
  local wid="$1" title icon
  title="$(xdotool getwindowname "$wid" 2>/dev/null || true)"
  if [ "$title" != wendrake ]; then fail "the window's title is '$title', not wendrake"; fi
  if icon="$(timeout 10 "$build/wendrake-xicon" "$wid" "$root/packaging/icons/wendrake-window.bmp" 2>&1)"; then
    echo "  title and icon: '$title'; $icon"
  else
    fail "the window's icon: $(tr '\n' ' ' <<<"$icon")"
  fi
}

# The launcher from the build folder, as ./run.sh starts it, with DISPLAY set
# and no video driver chosen: it must open the game's window on that display
# (never draw in the terminal), and end with status 0 once it is closed,
# having printed nothing: not even the sound library's lines, since it asks
# SDL for its dummy sound driver. A start that fails before any window
# appears is tried again, as in start_game.
check_launcher() {
  local libdir="$1" log="$2" try lpid game i wid
  for try in 1 2 3; do
    fresh_data
    (
      unset SDL_VIDEODRIVER SDL_VIDEO_DRIVER SDL_AUDIODRIVER "${!SDL12COMPAT_@}"
      if [ -n "$libdir" ]; then export LD_LIBRARY_PATH="$libdir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"; fi
      exec env --default-signal=INT,TERM "$build/games/wendrake" "$play" >"$log" 2>&1
    ) &
    lpid=$!
    game=""
    for i in $(seq 100); do
      game="$(cat "/proc/$lpid/task/$lpid/children" 2>/dev/null || true)"
      game="${game%% *}"
      if [ -n "$game" ] || ! xs_running "$lpid"; then break; fi
      sleep 0.1
    done
    if [ -n "$game" ] && wid="$(xs_find_window "$game")"; then
      "$build/wendrake-xclose" "$wid" || fail "launcher: could not send the close request"
      xs_wait_exit "$lpid" 5
      if [ "$XS_STATUS" != 0 ]; then fail "launcher: ended with '$XS_STATUS', not 0, within 5 s of the close request (log: $log)"
      elif [ -s "$log" ]; then fail "launcher: printed $(wc -l <"$log") line(s), such as: $(head -n 1 "$log")"
      else echo "  launcher, no driver chosen: a window on $DISPLAY, closed with status 0, nothing printed"; fi
      return
    fi
    xs_wait_exit "$lpid" 5
    if [ "$XS_STATUS" = 1 ] && [ "$try" -lt 3 ]; then
      echo "  note: the launcher could not start the game before any window appeared ($(head -n 1 "$log")); starting it again"
      sleep 0.5
      continue
    fi
    fail "launcher: no window appeared, status '$XS_STATUS' (log $log: $(head -n 2 "$log" | tr '\n' ' '))"
    return
  done
}

run_window_test() {
  local impl="$1" libdir="$2" dir="$out/$1"
  mkdir -p "$dir"
  echo "window test, $impl SDL 1.2:"

  # Start-up picture, then a walk right and a walk down, then the close button.
  if start_game "$libdir" "$dir/game.log"; then
    check_library "$XS_GAME_PID" "$impl"
    check_title_and_icon "$wid"
    xs_window_scenario "$wid" "$XS_GAME_PID" "$play" "$dir"
  fi

  check_launcher "$libdir" "$dir/launcher.log"

  # Ctrl+C in the terminal the game was started from, a plain kill, and the
  # hang-up of that terminal closing.
  local sig
  for sig in INT TERM HUP; do
    if start_game "$libdir" "$dir/game-$sig.log"; then
      kill -"$sig" "$XS_GAME_PID"
      xs_wait_exit "$XS_GAME_PID" 5
      if [ "$XS_STATUS" = 0 ]; then echo "  SIG$sig: exit status 0"
      else fail "SIG$sig: the game ended with '$XS_STATUS', not 0, within 5 s"; fi
    fi
  done

  # The game itself prints nothing; a library may (the classic one reports a
  # missing sound card on stderr).
  local f
  for f in "$dir"/game*.log; do
    if [ -s "$f" ]; then
      echo "  note: SDL wrote $(wc -l <"$f") line(s) to the game's output, such as: $(head -n 1 "$f")"
      break
    fi
  done
}

run_window_test classic ""
run_window_test compat "$compat"

if [ "$failures" -ne 0 ]; then
  echo "window test: $failures check(s) failed; screenshots and logs in $out"
  exit 1
fi
echo "window test: passed on both SDL 1.2 implementations"
