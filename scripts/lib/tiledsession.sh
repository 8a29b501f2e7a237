# tiledsession.sh -- sourced by the Tiled extension's test and its screenshot script: the real Tiled with the extension, in scratch folders, headless or in a window under Xvfb.
#
# Tiled is driven only as a map maker drives it: its command line, and in
# its window the mouse and keys through the X server. Needs tiled
# (scripts/packages/test-tiled.txt) and, for the window, what lib/xsession.sh
# needs; source lib/xsession.sh first. Callers set `root` (the repository) and
# use `set -euo pipefail`.

TS_PID=""      # Tiled in its window
TS_WID=""      # its window
TS_CACHE=""    # the extension's cache folder (ts_scratch)
TS_WIDTH=1280  # the size the window is given, pixels (the screen must hold it)
TS_HEIGHT=800

# Scratch folders for everything Tiled and the extension keep: HOME,
# XDG_CONFIG_HOME (Tiled's settings and extensions), XDG_CACHE_HOME (the
# extension's worlds and log, TS_CACHE) and a private XDG_RUNTIME_DIR, all
# under folder $1. Tiled's settings there keep it off the network (no news,
# no update check).
ts_scratch() {
  export HOME="$1/home"
  export XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache" XDG_RUNTIME_DIR="$1/run"
  mkdir -p "$XDG_CONFIG_HOME/mapeditor.org" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  printf '[Install]\nCheckForUpdates=false\nDisplayNews=false\n' >"$XDG_CONFIG_HOME/mapeditor.org/tiled.conf"
  TS_CACHE="$XDG_CACHE_HOME/wendrake/tiled"
}

# Tiled without a display, for its command line (--export-map and the like).
ts_headless() {
  QT_QPA_PLATFORM=offscreen timeout -k 5 120 tiled "$@"
}

# The gap map's tile layer as CSV: $1 (a gid) down column 30 but in rows 18
# to 20, $2 everywhere else.
ts_gap_csv() {
  awk -v wall="$1" -v rest="$2" 'BEGIN {
    for (r = 0; r < 40; r++) {
      line = ""
      for (c = 0; c < 40; c++) line = line ((c == 30 && (r < 18 || r > 20)) ? wall : rest) ((r == 39 && c == 39) ? "" : ",")
      print line
    }
  }'
}

# A 40 x 40 map of sand with a wall of water down column 30, broken by a gap
# of 3 tiles (rows 18 to 20) that the player's 5 x 6 tiles cannot pass: the
# checker finds a gap narrower than the player at tile (30, 18), decided by
# the upper layer, "ground" (the sand), while Tiled opens the map with the
# lower one, "walls", current. Written into folder $1 as gap.tmx, on the
# island example's tileset (its water blocks, its sand says nothing).
ts_gap_map() {
  local dir="$1"
  cp "$root/examples/island/beach.tsx" "$root/examples/island/beach.png" "$dir/"
  {
    echo '<?xml version="1.0" encoding="UTF-8"?>'
    echo '<map version="1.8" orientation="orthogonal" renderorder="right-down" width="40" height="40" tilewidth="16" tileheight="16" infinite="0" nextlayerid="3" nextobjectid="1">'
    echo ' <tileset firstgid="1" source="beach.tsx"/>'
    echo ' <layer id="1" name="walls" width="40" height="40">'
    echo '  <data encoding="csv">'
    ts_gap_csv 1 0
    echo '</data>'
    echo ' </layer>'
    echo ' <layer id="2" name="ground" width="40" height="40">'
    echo '  <data encoding="csv">'
    ts_gap_csv 0 3
    echo '</data>'
    echo ' </layer>'
    echo '</map>'
  } >"$dir/gap.tmx"
}

# Starts Tiled in its window on the X display DISPLAY names, with map $1,
# its output to $2; waits for its window, puts it at the screen's top-left
# corner with TS_WIDTH x TS_HEIGHT pixels (so that the clicks below find what
# they click at the same places, whatever Tiled remembers), and gives it the
# keyboard (a click on the menu bar's empty end: without a window
# manager, a click is what gives a window the focus). The game it starts
# plays on that display too, as a player's would: no SDL settings of the
# tests' own. Returns 1 with the reason in TS_WHY.
ts_start_window() {
  local map="$1" log="$2"
  (
    unset SDL_VIDEODRIVER SDL_VIDEO_DRIVER SDL_AUDIODRIVER
    export QT_QPA_PLATFORM=xcb
    exec tiled "$map" >"$log" 2>&1
  ) &
  TS_PID=$!
  TS_WID="$(timeout 30 xdotool search --sync --onlyvisible --pid "$TS_PID" 2>/dev/null | head -n 1)" || true
  if [ -z "$TS_WID" ]; then
    TS_WHY="Tiled showed no window in 30 s: $(tail -n 3 "$log" | tr '\n' ' ')"
    return 1
  fi
  xdotool windowmove "$TS_WID" 0 0 2>/dev/null
  xdotool windowsize "$TS_WID" "$TS_WIDTH" "$TS_HEIGHT" 2>/dev/null
  sleep 1.5  # Tiled lays out its docks for the new size
  ts_focus
}

# Gives Tiled's window the keyboard again (after a dialog, say: without a
# window manager nothing hands it back).
ts_focus() {
  xdotool mousemove $((TS_WIDTH - 40)) 10 click 1 2>/dev/null
  sleep 0.3
}

# Presses keys $@ (xdotool's names: F5, shift+F5, ctrl+h) in Tiled.
ts_key() {
  xdotool key "$@" 2>/dev/null
  sleep 0.3
}

# Opens the Issues panel (a click on the status bar's counts), shows only
# the entries holding text $1 (its filter) and activates the first of them
# (a double click), as a map maker picks a finding.
ts_activate_issue() {
  xdotool mousemove 47 $((TS_HEIGHT - 15)) click 1 2>/dev/null
  sleep 1
  xdotool mousemove 500 $((TS_HEIGHT - 165)) click --repeat 3 --delay 80 1 2>/dev/null
  xdotool type --delay 20 "$1" 2>/dev/null
  sleep 0.5
  xdotool mousemove 300 $((TS_HEIGHT - 141)) click --repeat 2 --delay 100 1 2>/dev/null
  sleep 1
}

# The process id of the child of process $1 whose command line holds $2
# (nothing where there is none).
ts_child() {
  local child
  for child in $(cat "/proc/$1/task/$1/children" 2>/dev/null); do
    if tr '\0' ' ' <"/proc/$child/cmdline" 2>/dev/null | grep -F -- "$2" >/dev/null; then
      echo "$child"
      return
    fi
  done
}

# The game Tiled is playing: Tiled's child the launcher ($1: its path), and
# its child the game ($2). Waits up to 20 s for it; sets TS_LAUNCHER and
# TS_GAME, or returns 1.
ts_find_game() {
  local i
  TS_LAUNCHER=""
  TS_GAME=""
  for i in $(seq 200); do
    TS_LAUNCHER="$(ts_child "$TS_PID" "$1")"
    if [ -n "$TS_LAUNCHER" ]; then TS_GAME="$(ts_child "$TS_LAUNCHER" "$2")"; fi
    if [ -n "$TS_GAME" ]; then return 0; fi
    sleep 0.1
  done
  return 1
}

# Ends Tiled and whatever it started (for exit traps too).
ts_stop_window() {
  if [ -n "$TS_PID" ]; then
    local launcher
    for launcher in $(cat "/proc/$TS_PID/task/$TS_PID/children" 2>/dev/null); do kill -TERM "$launcher" 2>/dev/null || true; done
    kill -TERM "$TS_PID" 2>/dev/null || true
    wait "$TS_PID" 2>/dev/null || true
    TS_PID=""
  fi
}
