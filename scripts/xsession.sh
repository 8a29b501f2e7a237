# xsession.sh -- sourced by the window test and the screenshot script: a private X server, the game in it, keys, shots.
#
# Everything goes through the X server: the game is started as its own
# process and seen and driven only as a player's desktop would see and drive it.
# Needs Xvfb, xdotool, xwd (x11-apps) and ImageMagick's convert
# (scripts/packages/test-window.txt). Callers use `set -euo pipefail`.

XS_GAME="${XS_GAME:-build/wendrake}"  # the game executable, set by the caller
XS_SCREEN="${XS_SCREEN:-1024x768x24}"  # the X server's screen, WIDTHxHEIGHTxDEPTH
XS_SERVER_PID=""
XS_GAME_PID=""
XS_WHY=""

# Starts Xvfb on a display number nobody uses, picked at random well above
# the numbers people and other scripts choose by hand, and waits until it
# accepts clients (it says so by writing the number to -displayfd); sets
# DISPLAY. Returns 1 with the reason in XS_WHY.
xs_start_server() {
  local log="$1" fdfile n try i
  if ! command -v Xvfb >/dev/null 2>&1; then XS_WHY="Xvfb is not installed"; return 1; fi
  fdfile="$(mktemp)"
  for try in $(seq 10); do
    n=$((200 + RANDOM % 700))
    if [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; then continue; fi
    : >"$fdfile"
    Xvfb ":$n" -displayfd 3 -screen 0 "$XS_SCREEN" -nolisten tcp 3>"$fdfile" >"$log" 2>&1 &
    XS_SERVER_PID=$!
    for i in $(seq 100); do
      if [ -s "$fdfile" ]; then
        DISPLAY=":$n"
        export DISPLAY
        rm -f "$fdfile"
        return 0
      fi
      if ! kill -0 "$XS_SERVER_PID" 2>/dev/null; then break; fi
      sleep 0.1
    done
    xs_stop_server  # taken meanwhile, or too slow: try another number
  done
  rm -f "$fdfile"
  XS_WHY="Xvfb did not start: $(tail -n 3 "$log" | tr '\n' ' ')"
  return 1
}

xs_stop_server() {
  if [ -n "$XS_SERVER_PID" ]; then
    kill "$XS_SERVER_PID" 2>/dev/null || true
    wait "$XS_SERVER_PID" 2>/dev/null || true
    XS_SERVER_PID=""
  fi
}

# Whether process $1 is still running (an exited child stays a zombie until waited for).
xs_running() {
  [ -r "/proc/$1/stat" ] && ! grep -q '^[0-9]* (.*) Z' "/proc/$1/stat" 2>/dev/null
}

# Starts the game in folder $1 with SDL 1.2 from $2 (empty: the library it was
# built against), output to $3; sets XS_GAME_PID. SIGINT is set back to its
# default on the way, as in a game started from a terminal: a non-interactive
# shell starts background jobs with it ignored (and cannot undo that when it
# was itself started so), and SDL leaves an ignored signal alone.
xs_start_game() {
  local dir="$1" libdir="$2" log="$3"
  (
    cd "$dir"
    # As a player starts it: no test-only drivers, and none of the compatibility
    # layer's own settings (a scaled window would not be 640 x 480).
    unset SDL_VIDEO_DRIVER SDL_AUDIODRIVER "${!SDL12COMPAT_@}"
    export SDL_VIDEODRIVER=x11
    if [ -n "$libdir" ]; then export LD_LIBRARY_PATH="$libdir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"; fi
    exec env --default-signal=INT "$XS_GAME" >"$log" 2>&1
  ) &
  XS_GAME_PID=$!
}

# Ends a game still running (for exit traps).
xs_stop_game() {
  if [ -n "$XS_GAME_PID" ]; then
    kill -KILL "$XS_GAME_PID" 2>/dev/null || true
    wait "$XS_GAME_PID" 2>/dev/null || true
    XS_GAME_PID=""
  fi
}

# Prints the id of process $1's visible window, waiting up to 10 s for it, or
# less when the process ends first.
xs_find_window() {
  local pid="$1" found finder wid
  found="$(mktemp)"
  timeout 10 xdotool search --sync --onlyvisible --pid "$pid" >"$found" 2>/dev/null &
  finder=$!
  while kill -0 "$finder" 2>/dev/null; do
    if ! xs_running "$pid"; then
      kill "$finder" 2>/dev/null || true
      break
    fi
    sleep 0.1
  done
  wait "$finder" 2>/dev/null || true
  wid="$(head -n 1 "$found")"
  rm -f "$found"
  [ -n "$wid" ] && echo "$wid"
}

# One line on process $1 and its windows, for a report on what went wrong.
xs_describe() {
  local state="gone" wins
  if [ -r "/proc/$1/stat" ]; then
    state="$(awk '{print "state " $3}' "/proc/$1/stat" 2>/dev/null) in $(cat "/proc/$1/wchan" 2>/dev/null)"
  fi
  wins="$(xdotool search --pid "$1" 2>/dev/null | tr '\n' ' ')"
  echo "$state; its windows, visible or not: ${wins:-none}"
}

# Waits up to $2 seconds for the game, process $1, to end; sets XS_STATUS to
# its exit status, or to "still running" (and kills it) when it does not end in
# time. Not for a subshell: only the shell that started the game can wait for it.
XS_STATUS=""
xs_wait_exit() {
  local pid="$1" limit="$2" i
  for i in $(seq $((limit * 10))); do
    xs_running "$pid" || break
    sleep 0.1
  done
  XS_STATUS=0
  if xs_running "$pid"; then
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    XS_STATUS="still running"
  else
    wait "$pid" || XS_STATUS=$?
  fi
  if [ "$pid" = "$XS_GAME_PID" ]; then XS_GAME_PID=""; fi
}

# A 24-bit uncompressed BMP of window $1's contents, as the X server holds them, into $2.
xs_shot() {
  xwd -silent -id "$1" | convert xwd:- -alpha off -type TrueColor -compress None "BMP3:$2"
}

# Gives window $1 the keyboard focus, as clicking into it would.
xs_focus() {
  timeout 5 xdotool windowfocus --sync "$1" 2>/dev/null
}

# Presses key $1 (an X keysym name) on the X server's own keyboard, through
# its test extension, so the focused window gets it as it would a real key.
xs_keydown() { xdotool keydown "$1" 2>/dev/null; }
xs_keyup() { xdotool keyup "$1" 2>/dev/null; }
