#!/usr/bin/env bash
# test-windows.sh -- the Windows zip: built by ./package.sh --windows, unzipped as a player would, then played and run under Wine in a fresh prefix and an X server of its own.
#
# Usage: scripts/test-windows.sh
# Needs a built build/ (wendrake-import, wendrake-check, wendrake-shotcheck,
# wendrake-xclose, wendrake_tests) and what scripts/setup.sh test installs
# (MinGW-w64, zip, unzip, Wine, Xvfb, xdotool, xwd, ImageMagick, Node.js).
# Without Wine: the zip is one folder with the game, the shipped world, the
# tools, the examples, README.txt and LICENSE.txt; every program is 64-bit
# (PE32+) and needs no DLL but Windows' own; the game's is of the GUI
# subsystem (no console), the tools of the console's. Then under Wine, in a
# prefix made for the run (build/windows-test/prefix) and Xvfb (started as
# scripts/lib/xsession.sh starts it):
#   - the window scenario (scripts/lib/xsession.sh) on the browser test's small
#     world (tests/web/testworld.mjs), given to wendrake.exe as a folder with
#     a name in Windows' form (a drive letter, backslashes, letters outside
#     ASCII): the start picture, walks right and down with real keys, the
#     camera pinned in the far corner, the close button ending it with 0;
#   - the shipped world from the unzipped folder: wendrake.exe started with no
#     folder, from another working folder, plays the world beside it;
#   - Ctrl+C in the console of the game built as a console program (not in
#     the zip: the zip's game has no console) ends it with 0;
#   - wendrake-import.exe on the island example writes the Linux importer's
#     files byte for byte, into a folder so named, and again over that world
#     (--force, the all-or-nothing replace); wendrake-render.exe and
#     wendrake-export.exe write Linux's picture and map of it there, and
#     wendrake-check.exe finds nothing in it; wendrake-worldgen.exe run twice
#     into one folder writes the committed world, leaving nothing else;
#   - wendrake-check.exe on a broken world: the Linux checker's status and
#     first line (its paths with \ where Linux has /);
#   - every case of the bad-input table (tests/app/BadInputProcessTest.cpp):
#     wendrake.exe ends with the game's status on Linux; a failed start shows
#     its message box (closed here with Enter) and says why on stderr.
# Where Wine cannot run here it says SKIPPED and why, after the checks that
# need no Wine, and exits 0. Logs, shots and worlds stay in build/windows-test/.
set -euo pipefail
source "$(dirname "$0")/lib/preamble.sh" root
build="$root/build"
out="$build/windows-test"
started=$SECONDS
source scripts/lib/xsession.sh
XS_SHOTCHECK="$build/wendrake-shotcheck"
XS_XCLOSE="$build/wendrake-xclose"
XS_CLOSE_LIMIT=15  # Wine takes a second or two to end a process

for f in wendrake-import wendrake-check wendrake-shotcheck wendrake-xclose wendrake_tests; do
  if [ ! -x "$build/$f" ]; then echo "windows test: $build/$f is missing; build first" >&2; exit 1; fi
done
rm -rf "$out"
mkdir -p "$out"

finish() {
  if [ "$failures" -ne 0 ]; then
    echo "windows test: $failures check(s) failed; logs, shots and worlds in $out"
    exit 1
  fi
  echo "windows test: $1 ($((SECONDS - started)) s)"
  exit 0
}

echo "windows test: building the zip (./package.sh --windows)"
if ! zip="$(WENDRAKE_WERROR=ON ./package.sh --windows 2>"$out/package.log")"; then
  tail -n 30 "$out/package.log" >&2
  echo "windows test: ./package.sh --windows failed (all of it in $out/package.log)" >&2
  exit 1
fi
echo "  $(basename "$zip"): $(du -k "$zip" | cut -f1) kB"

# --- The zip, without Wine ---------------------------------------------------
unzip -q "$zip" -d "$out/unzipped"
tops=("$out/unzipped"/*)
[ "${#tops[@]}" -eq 1 ] && [ -d "${tops[0]}" ] || fail "the zip holds ${#tops[@]} entries at its top, not one folder"
game="${tops[0]}"
programs=(wendrake wendrake-import wendrake-check wendrake-render wendrake-export wendrake-worldgen)
# The world folder's names are owned by world/GWorldLayout.h.
for f in "${programs[@]/%/.exe}" Maps/test.area Maps/tileset.bmp Resource/ninja.bmp examples/island/island.tmx \
         docs/maps.md README.txt LICENSE.txt; do
  [ -f "$game/$f" ] || fail "the zip has no $f"
done
if [ -d tiled ] && [ ! -d "$game/tiled" ]; then fail "the repository has tiled/, the zip has not"; fi
if grep -q '@' "$game/README.txt"; then fail "README.txt still holds a placeholder: $(grep -m1 '@' "$game/README.txt")"; fi
[ "$(head -c 2000 "$game/README.txt" | grep -c $'\r$')" -gt 0 ] || fail "README.txt is not in Windows' line endings"
# What every Windows has: nothing of MinGW's (libstdc++-6.dll, libgcc_s_seh-1.dll,
# libwinpthread-1.dll) or SDL's own DLL.
system_dlls=" kernel32.dll user32.dll gdi32.dll winmm.dll advapi32.dll msvcrt.dll shell32.dll "
for p in "${programs[@]}"; do
  exe="$game/$p.exe"
  [ -f "$exe" ] || continue
  kind="$(file -b "$exe")"
  [[ "$kind" == "PE32+ executable"*"x86-64"* ]] || fail "$p.exe is not a 64-bit Windows program: $kind"
  for dll in $(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\tDLL Name: //p' | tr 'A-Z' 'a-z'); do
    [[ "$system_dlls" == *" $dll "* ]] || fail "$p.exe needs $dll, which Windows does not have"
  done
  subsystem="$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^Subsystem[[:space:]]*[0-9a-f]*[[:space:]]*//p')"
  want="(Windows CUI)"
  if [ "$p" = wendrake ]; then want="(Windows GUI)"; fi
  [ "$subsystem" = "$want" ] || fail "$p.exe is of the subsystem $subsystem, not $want"
done
echo "  the zip: one folder, ${#programs[@]} PE32+ programs needing only Windows' own DLLs, the game without a console"

# --- Under Wine ----------------------------------------------------------------
skip() {
  echo "windows test: SKIPPED under Wine: $*"
  finish "the zip checked; the programs not run"
}
command -v wine >/dev/null 2>&1 || skip "Wine is not installed"
export WINEPREFIX="$out/prefix" WINEDEBUG=-all WINEARCH=win64
# No Mono or Gecko: a fresh prefix would ask to download them.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset SDL_VIDEODRIVER SDL_VIDEO_DRIVER SDL_AUDIODRIVER
cleanup() {
  xs_stop_game
  if [ -d "$WINEPREFIX" ]; then wineserver -k 2>/dev/null || true; fi
  xs_stop_server
}
trap cleanup EXIT
xs_start_server "$out/xvfb.log" || skip "no X server: $XS_WHY"
echo "windows test: a fresh Wine prefix on $DISPLAY"
if ! timeout 180 wineboot -i >"$out/wineboot.log" 2>&1; then
  skip "wineboot could not make a prefix: $(tail -n 2 "$out/wineboot.log" | tr '\n' ' ')"
fi

# The Windows form of a path here: the drive Wine maps to /, backslashes.
winpath() { local p="${1//\//\\}"; echo "Z:$p"; }

# Starts Windows program $1 under Wine in folder $2 with the rest as its
# arguments, its output into $out/LOG ($3, stderr into LOG.err); sets
# XS_GAME_PID (wine becomes the program's process).
win_start() {
  local exe="$1" dir="$2" log="$3"
  shift 3
  (cd "$dir" && exec wine "$exe" "$@" >"$out/$log" 2>"$out/$log.err" </dev/null) &
  XS_GAME_PID=$!
}
# Runs tool $1 of the zip in folder $2 with the rest as its arguments; sets
# status, and the output's and errors' text (carriage returns dropped).
win_run() {
  local tool="$1" dir="$2"
  shift 2
  status=0
  (cd "$dir" && timeout 120 wine "$game/$tool.exe" "$@" >"$out/run.out" 2>"$out/run.err" </dev/null) || status=$?
  run_out="$(tr -d '\r' <"$out/run.out")"
  run_err="$(tr -d '\r' <"$out/run.err")"
}
# The game's window (640 x 480) or another of the program's, found by name.
window_size() { xdotool getwindowgeometry "$1" 2>/dev/null | sed -n 's/^ *Geometry: //p'; }

echo "windows test: the window scenario on a small world of its own, given as a folder"
worlds="$out/wörld 世界"
mkdir -p "$worlds"
node tests/web/testworld.mjs "$worlds/small" >/dev/null
mkdir -p "$out/small"
win_start "$game/wendrake.exe" "$out" small.log "$(winpath "$worlds/small")"
if wid="$(xs_find_window "$XS_GAME_PID" '^wendrake$' 30)"; then
  size="$(window_size "$wid")"
  [ "$size" = 640x480 ] || fail "the game's window is $size, not 640x480"
  # The view origin where the camera stops in the far corner: the world's
  # side (2 maps of 40 tiles of 16 pixels) less the window's.
  XS_CORNER="$((2 * 40 * 16 - 640)) $((2 * 40 * 16 - 480))" xs_window_scenario "$wid" "$XS_GAME_PID" "$worlds/small" "$out/small"
else
  xs_wait_exit "$XS_GAME_PID" 1
  fail "no window appeared (status ${XS_STATUS}; $out/small.log.err: $(head -c 300 "$out/small.log.err"))"
fi
[ ! -s "$out/small.log" ] && [ ! -s "$out/small.log.err" ] || fail "the game printed: $(head -c 300 "$out/small.log" "$out/small.log.err")"

echo "windows test: the shipped world, from the unzipped folder, with no folder given"
win_start "$game/wendrake.exe" "$out" shipped.log
if wid="$(xs_find_window "$XS_GAME_PID" '^wendrake$' 30)"; then
  sleep 0.5
  xs_shot "$wid" "$out/shipped.bmp" || fail "no screenshot of the shipped world"
  xs_check_shot "$game" "shipped world, start" "$out/shipped.bmp" start || true
  "$XS_XCLOSE" "$wid" || fail "could not send the close request"
  xs_wait_exit "$XS_GAME_PID" "$XS_CLOSE_LIMIT"
  [ "$XS_STATUS" = 0 ] && echo "  close button: exit status 0" || fail "close button: status '$XS_STATUS', not 0"
else
  xs_wait_exit "$XS_GAME_PID" 1
  fail "no window appeared for the shipped world (status ${XS_STATUS})"
fi

echo "windows test: Ctrl+C in the console of the game built as a console program"
(cd "$game" && trap - INT && exec wine "$root/build-windows/cmake/wendrake-console.exe" >"$out/console.log" 2>&1 </dev/null) &
XS_GAME_PID=$!
if wid="$(xs_find_window "$XS_GAME_PID" '^wendrake$' 30)"; then
  sleep 1  # past the start-up, which sets the console's handler
  kill -INT "$XS_GAME_PID"
  xs_wait_exit "$XS_GAME_PID" "$XS_CLOSE_LIMIT"
  [ "$XS_STATUS" = 0 ] && echo "  Ctrl+C: exit status 0" || fail "Ctrl+C: status '$XS_STATUS', not 0"
else
  xs_wait_exit "$XS_GAME_PID" 1
  fail "no window appeared for the console build (status ${XS_STATUS})"
fi

echo "windows test: the tools against Linux's"
# The world the Linux importer writes, and the Windows one's in a folder of
# Windows' naming, then again over it.
"$build/wendrake-import" examples/island/island.tmx -o "$out/island-linux" >"$out/import-linux.log"
for pass in first again; do
  force=()
  if [ "$pass" = again ]; then force=(--force); fi
  win_run wendrake-import "$root" "$(winpath "$root/examples/island/island.tmx")" -o "$(winpath "$worlds/island")" "${force[@]}"
  if [ "$status" -ne 0 ]; then
    fail "wendrake-import.exe ($pass): status $status: $run_err"
  elif ! diff -r "$out/island-linux" "$worlds/island" >"$out/island.diff"; then
    fail "wendrake-import.exe ($pass) wrote other files than Linux's: $(head -n 3 "$out/island.diff")"
  else
    echo "  wendrake-import.exe, the island ($pass): the Linux importer's $(find "$worlds/island" -type f | wc -l) files, byte for byte"
  fi
done
first_line="$(head -n 1 <<<"$run_out")"
case "$first_line" in
  "wendrake-import: wrote Z:\\"*"\\wörld 世界\\island\\Maps\\test.area: "*) ;;
  *) fail "wendrake-import.exe named the world it wrote as: $first_line" ;;
esac
# The renderer's picture and the exporter's map and image of that world,
# written into the folder of Windows' naming, against Linux's.
mkdir -p "$out/linux-out" "$worlds/out"
"$build/wendrake-render" "$out/island-linux" --blocking --reach -o "$out/linux-out/island.png" >/dev/null
"$build/wendrake-export" "$out/island-linux" -o "$out/linux-out/island.tmj" >/dev/null
win_run wendrake-render "$out" "$(winpath "$worlds/island")" --blocking --reach -o "$(winpath "$worlds/out/island.png")"
[ "$status" -eq 0 ] || fail "wendrake-render.exe: status $status: $run_err"
win_run wendrake-export "$out" "$(winpath "$worlds/island")" -o "$(winpath "$worlds/out/island.tmj")"
[ "$status" -eq 0 ] || fail "wendrake-export.exe: status $status: $run_err"
if diff -r "$out/linux-out" "$worlds/out" >"$out/out.diff"; then
  echo "  wendrake-render.exe and wendrake-export.exe: Linux's picture, map and tileset image, byte for byte"
else
  fail "wendrake-render.exe or wendrake-export.exe wrote other files than Linux's: $(head -n 3 "$out/out.diff")"
fi
win_run wendrake-check "$out" "$(winpath "$worlds/island")"
[ "$status" -eq 0 ] && [ "$(tail -n 1 <<<"$run_out")" = "0 errors, 0 warnings" ] ||
  fail "wendrake-check.exe on the imported island: status $status, $(tail -n 1 <<<"$run_out")"
mkdir -p "$out/worldgen"
for pass in first again; do
  win_run wendrake-worldgen "$out" "$(winpath "$out/worldgen")"
  [ "$status" -eq 0 ] || fail "wendrake-worldgen.exe ($pass): status $status: $run_err"
done
differ=0
for folder in Maps Resource packaging/icons examples/island; do
  diff -r "$root/$folder" "$out/worldgen/$folder" >>"$out/worldgen.diff" || differ=1
done
left="$(find "$out/worldgen" -name '.*' | head -n 3)"
if [ "$differ" -ne 0 ]; then fail "wendrake-worldgen.exe, run twice, wrote another world: $(head -n 3 "$out/worldgen.diff")"
elif [ -n "$left" ]; then fail "wendrake-worldgen.exe left behind: $left"
else echo "  wendrake-worldgen.exe, twice into one folder: the committed world, byte for byte, nothing else"; fi

cp -R "$out/island-linux" "$out/broken"
printf 'not a bitmap\n' >"$out/broken/Maps/tileset.bmp"
linux_status=0
linux_out="$(cd "$out" && "$build/wendrake-check" broken)" || linux_status=$?
win_run wendrake-check "$out" broken
windows_line="$(head -n 1 <<<"$run_out" | tr '\\' '/')"
if [ "$status" != "$linux_status" ] || [ "$windows_line" != "$(head -n 1 <<<"$linux_out")" ]; then
  fail "wendrake-check.exe on a broken world: status $status and \"$(head -n 1 <<<"$run_out")\"; Linux: $linux_status and \"$(head -n 1 <<<"$linux_out")\""
else
  echo "  wendrake-check.exe on a broken world: status $status, $(head -n 1 <<<"$run_out")"
fi

echo "windows test: the bad-input table, each case's world given to wendrake.exe"
bad="$out/bad-input"
mkdir -p "$bad"
WENDRAKE_BAD_INPUT_WORLDS="$bad" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  "$build/wendrake_tests" --gtest_filter='BadInputWorlds.*' >"$out/bad-input.log" 2>&1 ||
  { cat "$out/bad-input.log" >&2; fail "could not write the bad-input worlds"; }
passed=0
while read -r name want; do
  win_start "$game/wendrake.exe" "$out" "bad-$name.log" "$(winpath "$bad/$name")"
  box="" closed="" deadline=$((SECONDS + 60))
  # The game's window is closed once it has stayed a second; a message box
  # (a window of another size) is answered with Enter.
  while xs_running "$XS_GAME_PID" && [ "$SECONDS" -lt "$deadline" ]; do
    wid="$(xdotool search --onlyvisible --name '^wendrake$' 2>/dev/null | head -n 1 || true)"
    if [ -n "$wid" ]; then
      if [ "$(window_size "$wid")" = 640x480 ]; then
        sleep 1
        if [ -z "$closed" ] && [ "$(window_size "$wid")" = 640x480 ]; then "$XS_XCLOSE" "$wid" 2>/dev/null && closed=1; fi
      elif [ "$box" != "$wid" ]; then
        xdotool key --window "$wid" Return 2>/dev/null || true
        box="$wid"
      fi
    fi
    sleep 0.2
  done
  xs_wait_exit "$XS_GAME_PID" 1
  err="$(tr -d '\r' <"$out/bad-$name.log.err")"
  if [ "$XS_STATUS" != "$want" ]; then
    fail "$name: status '$XS_STATUS', not $want (stderr: $(head -c 200 <<<"$err"))"
  elif [ "$want" = 255 ] && { [ -z "$box" ] || [[ "$err" != "wendrake: the game could not start: "* ]]; }; then
    fail "$name: no message box, or no reason on stderr: $(head -c 200 <<<"$err")"
  elif [ "$want" = 0 ] && [ -n "$err$(cat "$out/bad-$name.log")" ]; then
    fail "$name: the game printed: $(head -c 200 <<<"$err")"
  else
    passed=$((passed + 1))
  fi
done <"$bad/cases.txt"
echo "  $passed of $(wc -l <"$bad/cases.txt") cases: the status the game has on Linux (a failed start with its message box and reason)"

finish "passed under $(wine --version)"
