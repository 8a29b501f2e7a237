# xsession.sh -- sourced by the window tests (Linux and Windows) and the screenshot script: a private X server, the game in it, keys, shots, the window scenario.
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

# Prints the id of process $1's visible window, waiting up to 10 s for it
# ($3 s with a third argument), or less when the process ends first. With a
# second argument, the window is the one whose name matches that pattern
# (Wine's windows carry no process id).
xs_find_window() {
  local pid="$1" found finder wid by=(--pid "$1")
  if [ -n "${2:-}" ]; then by=(--name "$2"); fi
  found="$(mktemp)"
  timeout "${3:-10}" xdotool search --sync --onlyvisible "${by[@]}" >"$found" 2>/dev/null &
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

# Holds key $1 for $2 seconds, takes screenshot $3 of window $5 while it is
# still held, holds it $4 seconds more, lets go and waits for the ninja to
# stop. Says what failed through the caller's fail.
xs_walk() {
  xs_keydown "$1" || fail "could not press $1"
  sleep "$2"
  xs_shot "$5" "$3" || fail "no screenshot $3"
  sleep "$4"
  xs_keyup "$1" || fail "could not let go of $1"
  sleep 0.8  # braking stops a full-speed walk in about a quarter of a second
}

# Checks screenshot $3 (named $2) of the world in folder $1 with
# wendrake-shotcheck ($XS_SHOTCHECK) and the rest of the arguments; prints
# what it found and sets XS_OX, XS_OY to the view origin and XS_SX, XS_SY to
# the sprite's place, or says what is wrong through the caller's fail.
xs_check_shot() {
  local data="$1" name="$2" shot="$3" result
  shift 3
  if result="$("$XS_SHOTCHECK" "$data" "$shot" "$@" 2>&1)"; then
    read -r _ XS_OX XS_OY _ XS_SX XS_SY _ <<<"$result"
    echo "  $name: $result"
  else
    fail "$name: $result (screenshot: $shot)"
    return 1
  fi
}

# The window scenario on the game's window $1 (process $2) playing the world
# in folder $3, its screenshots going into folder $4: the start-up picture,
# then a walk right and a walk down with real key presses, each seen while
# the key is held and after it is let go; with XS_CORNER="X Y" set (the view
# origin where the camera stops at the world's far corner), then a walk
# right and down together into that corner, where the camera must stay
# pinned while the ninja walks on off-centre; then the close button
# (wendrake-xclose, $XS_XCLOSE), which must end the game with status 0
# within $XS_CLOSE_LIMIT seconds (default 5). Each failure goes to the
# caller's fail.
xs_window_scenario() {
  local wid="$1" pid="$2" data="$3" dir="$4" limit="${XS_CLOSE_LIMIT:-5}"
  sleep 0.5  # let a few frames go by
  xs_shot "$wid" "$dir/start.bmp" || fail "no screenshot after start-up"
  xs_focus "$wid" || fail "could not give the window the focus"
  xs_walk Right 0.6 "$dir/right-held.bmp" 0.4 "$wid"
  xs_shot "$wid" "$dir/right.bmp" || fail "no screenshot after the walk right"
  xs_walk Down 0.6 "$dir/down-held.bmp" 0.4 "$wid"
  xs_shot "$wid" "$dir/down.bmp" || fail "no screenshot after the walk down"
  if [ -n "${XS_CORNER:-}" ]; then
    xs_keydown Right && xs_keydown Down || fail "could not press Right and Down"
    sleep 6
    xs_shot "$wid" "$dir/corner.bmp" || fail "no screenshot in the far corner"
    xs_keyup Down && xs_keyup Right || fail "could not let go of Right and Down"
  fi

  "$XS_XCLOSE" "$wid" || fail "could not send the close request"
  xs_wait_exit "$pid" "$limit"
  if [ "$XS_STATUS" = 0 ]; then echo "  close button: exit status 0"
  else fail "close button: the game ended with '$XS_STATUS', not 0, within $limit s"; fi

  # Each walk: the world moves while the key is held, and by the time the
  # ninja has stopped it has scrolled several tiles from where the walk began
  # (trees or water may end it early; the shots show where).
  local way sx sy hx hy
  if xs_check_shot "$data" start "$dir/start.bmp" start; then
    for way in right down; do
      sx="$XS_OX" sy="$XS_OY"
      xs_check_shot "$data" "$way, held" "$dir/$way-held.bmp" "$way" "$sx" "$sy" 1 || break
      hx="$XS_OX" hy="$XS_OY"
      xs_check_shot "$data" "$way, let go" "$dir/$way.bmp" "$way" "$sx" "$sy" || break
      if [ "$XS_OX" -lt "$hx" ] || [ "$XS_OY" -lt "$hy" ]; then
        fail "$way: the view went back from ($hx, $hy) to ($XS_OX, $XS_OY) after the key was let go"
        break
      fi
    done
  fi
  if [ -n "${XS_CORNER:-}" ]; then
    local cx cy
    read -r cx cy <<<"$XS_CORNER"
    # Past the centre, screen (320, 240) (GCamera's CentreX, CentreY), on both axes.
    if xs_check_shot "$data" "far corner" "$dir/corner.bmp" at "$cx" "$cy" 0 &&
       { [ "$XS_SX" -le 320 ] || [ "$XS_SY" -le 240 ]; }; then
      fail "far corner: the ninja is at ($XS_SX, $XS_SY), not right of and below the centre"
    fi
  fi
}
