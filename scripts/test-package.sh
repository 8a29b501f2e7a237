#!/usr/bin/env bash
# test-package.sh -- builds the Debian package, checks what it holds, and plays the game from its unpacked files only.
#
# Usage: scripts/test-package.sh     (./test.sh runs it)
# ./package.sh builds the package into build-package/; lintian,
# desktop-file-validate and appstreamcli check it; dpkg-deb -x unpacks it into
# a temporary root, which is never /usr, so every run also shows that the
# launcher finds the game and its world from its own location. The game plays
# on SDL's dummy video driver and is asked to quit with SIGTERM, as a desktop
# asks, once it has taken the signal over. The package is built under umask
# 002, as on many desktops, and its folders must still be 0755. Every step
# has a time limit, so that a fault fails the test instead of hanging it.
# Needs scripts/packages/test-package.txt.
set -euo pipefail
source "$(dirname "$0")/lib/preamble.sh" root
scripts/setup.sh need test-package || { echo "package test: not run: a tool above is missing" >&2; exit 1; }
headless

# Runs "$@" for at most $1 seconds (then SIGTERM, and SIGKILL 5 s later);
# its status, or 124 when it ran out of time.
limit() {
  local seconds="$1"
  shift
  timeout -k 5 "$seconds" "$@"
}

# Waits at most $2 seconds for background job $1 to end and sets
# waited_status to its exit status; past the limit it is killed, the status
# is 124 and the test fails with $3 in the message.
waited_status=0
wait_bounded() {
  local pid="$1" seconds="$2" what="$3" i
  waited_status=0
  for ((i = 0; i < seconds * 20; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    waited_status=124
    fail "$what: still running after $seconds s"
    return
  fi
  wait "$pid" || waited_status=$?
}

log="$(mktemp)"
deb="$( (umask 002 && limit 1800 ./package.sh) 2>"$log")" || { cat "$log" >&2; rm -f "$log"; exit 1; }
rm -f "$log"
echo "package: $deb"
version="$(dpkg-deb -f "$deb" Version)"

# Built under umask 002: folders 0755 and files 0644 or 0755 all the same.
modes="$(limit 60 dpkg-deb -c "$deb" | awk '{print $1}' | sort | uniq -c | sed 's/^ *//' | tr '\n' ' ')"
odd="$(limit 60 dpkg-deb -c "$deb" | awk '$1 !~ /^(drwxr-xr-x|-rw-r--r--|-rwxr-xr-x|lrwxrwxrwx)$/' || true)"
if [ -z "$odd" ]; then echo "modes under umask 002: $modes"
else fail "modes that follow the builder's umask: $(head -n 5 <<<"$odd")"; fi

lintian_status=0
lintian_out="$(limit 900 lintian --fail-on error,warning --display-info "$deb" 2>&1)" || lintian_status=$?
echo "lintian (status $lintian_status):"
grep -v '^running with root privileges' <<<"$lintian_out" | sed 's/^/  /' || true
[ "$lintian_status" -eq 0 ] || fail "lintian reports errors or warnings"

root="$(mktemp -d)"
launcher_pid=""
cleanup() {
  if [ -n "$launcher_pid" ]; then kill -KILL "$launcher_pid" 2>/dev/null || true; fi
  rm -rf "$root"
}
trap cleanup EXIT
limit 300 dpkg-deb -x "$deb" "$root"
usr="$root/usr"

desktop=("$usr"/share/applications/*.desktop)
limit 60 desktop-file-validate "${desktop[@]}" || fail "desktop-file-validate: ${desktop[*]}"
limit 120 appstreamcli validate --no-net --strict "$usr"/share/metainfo/*.metainfo.xml | sed 's/^/  /' ||
  fail "appstreamcli validate"
# The menu entry starts the launcher and shows an icon the package has.
exec_line="$(sed -n 's/^Exec=//p' "${desktop[0]}")"
icon="$(sed -n 's/^Icon=//p' "${desktop[0]}")"
[ -x "$usr/games/${exec_line%% *}" ] || fail "the menu entry runs $exec_line, which is not in usr/games"
[ -f "$usr/share/icons/hicolor/48x48/apps/$icon.png" ] || fail "the menu entry's icon $icon has no 48x48 picture"

for program in games/wendrake bin/wendrake-check bin/wendrake-render bin/wendrake-import bin/wendrake-export; do
  got="$(limit 30 "$usr/$program" --version)" || true
  [ "$got" = "$(basename "$program") $version" ] || fail "$program --version printed \"$got\", not the package's version $version"
done

# Starts the unpacked launcher with "$@" (its stderr to $err, its temporary
# folders in $tmp), with $libdir first on LD_LIBRARY_PATH when set; sets
# launcher_pid.
err="$root/stderr"
tmp="$root/tmp"
mkdir "$tmp"
libdir=""
start() {
  (
    if [ -n "$libdir" ]; then export LD_LIBRARY_PATH="$libdir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"; fi
    exec env --default-signal=INT,TERM TMPDIR="$tmp" "$usr/games/wendrake" "$@" 2>"$err"
  ) &
  launcher_pid=$!
}

# The launcher's child: the game. Waits until it has taken SIGTERM over from
# the default (SDL's start-up), then a little longer for the game's own
# handler to be in place. Returns 1 when the launcher or the game ends first.
wait_for_game() {
  local i children sigcgt
  game_pid=""
  for i in $(seq 1000); do
    kill -0 "$launcher_pid" 2>/dev/null || return 1
    children="$(cat "/proc/$launcher_pid/task/$launcher_pid/children" 2>/dev/null || true)"
    game_pid="${children%% *}"
    if [ -n "$game_pid" ] && sigcgt="$(sed -n 's/^SigCgt:\s*//p' "/proc/$game_pid/status" 2>/dev/null)" &&
      [ -n "$sigcgt" ] && (((0x$sigcgt >> 14) & 1)); then  # bit 14: SIGTERM (15)
      sleep 0.1
      return 0
    fi
    sleep 0.01
  done
  return 1
}

# Plays: the game must run from the unpacked files, see the maps of world
# folder $2 and the sprite sheet $want_sheet (the unpacked one unless set), and
# quit with status 0 on SIGTERM to the launcher. The remaining arguments go to
# the launcher.
# The sprite sheet's name in a world folder is owned by world/GWorldLayout.h.
sheet="$usr/share/games/wendrake/Resource/ninja.bmp"
want_sheet=""
play() {
  local name="$1" folder="$2" status=0
  shift 2
  start "$@"
  if ! wait_for_game; then
    kill -TERM "$launcher_pid" 2>/dev/null || true
    wait_bounded "$launcher_pid" 20 "$name: the launcher"
    status="$waited_status"
    launcher_pid=""
    fail "$name: the game did not start (launcher status $status: $(cat "$err"))"
    return
  fi
  local exe cwd
  exe="$(readlink "/proc/$game_pid/exe")" || true
  cwd="$(readlink "/proc/$game_pid/cwd")" || true
  [ "$exe" = "$usr/lib/games/wendrake/wendrake" ] || fail "$name: the game running is $exe"
  [ "$(readlink -f "$cwd/Maps")" = "$(readlink -f "$folder/Maps")" ] || fail "$name: the game in $cwd sees other maps"
  [ "$(readlink -f "$cwd/Resource/ninja.bmp")" = "$(readlink -f "${want_sheet:-$sheet}")" ] ||
    fail "$name: the game in $cwd sees another sprite sheet"
  if [ -n "$libdir" ] && ! grep -q "$libdir/libSDL-1.2.so" "/proc/$game_pid/maps"; then
    fail "$name: the game did not load $libdir/libSDL-1.2.so.0"
  fi
  kill -TERM "$launcher_pid"
  wait_bounded "$launcher_pid" 20 "$name: the launcher after SIGTERM"
  status="$waited_status"
  launcher_pid=""
  if [ -n "$(ls -A "$tmp")" ]; then fail "$name: the launcher left $(ls -A "$tmp") in its temporary folder"; fi
  if [ "$status" -eq 0 ] && [ ! -s "$err" ]; then
    echo "  $name: played from $exe in $cwd, quit with status 0"
  else
    fail "$name: status $status after SIGTERM, not 0 (stderr: $(cat "$err"))"
  fi
}

# Runs the launcher to its end, in the environment that `env $run_env` gives;
# checks the status and that stderr has the line $3.
run_env=""
expect() {
  local name="$1" want="$2" line="$3" status=0
  shift 3
  # shellcheck disable=SC2086 # run_env is a list of env's own arguments
  limit 60 env $run_env "$usr/games/wendrake" "$@" 2>"$err" || status=$?
  if [ "$status" -eq "$want" ] && grep -qxF -- "$line" "$err"; then
    echo "  $name: status $status, \"$line\""
  else
    fail "$name: status $status (want $want), stderr: $(cat "$err") (want the line \"$line\")"
  fi
}

echo "playing from $root:"
play "the shipped world" "$usr/share/games/wendrake"
# A world imported by the packaged importer from the packaged example gets a
# copy of the installed sprite sheet, found from where the importer is.
world="$root/my-world"
limit 120 "$usr/bin/wendrake-import" "$usr/share/doc/wendrake/examples/meadow.tmj" -o "$world" >/dev/null
cmp -s "$world/Resource/ninja.bmp" "$sheet" || fail "the imported world did not get the installed sprite sheet"
before="$(cd "$world" && find . | sort)"
want_sheet="$world/Resource/ninja.bmp"
play "an imported world" "$world" "$world"
want_sheet=""
[ "$(cd "$world" && find . | sort)" = "$before" ] || fail "playing wrote into $world"
# Imported without one, a world is lent the installed sprite sheet by the launcher.
world="$root/lent-world"
limit 120 "$usr/bin/wendrake-import" "$usr/share/doc/wendrake/examples/meadow.tmj" -o "$world" --no-sprite >/dev/null
play "an imported world without a sprite sheet" "$world" "$world"
# Where the SDL 1.2 compatibility layer provides the library (unpacked by
# scripts/sdl12-compat.sh, installing nothing).
libdir="$(limit 600 scripts/sdl12-compat.sh build)"
play "the imported world on the compatibility layer" "$world" "$world"
libdir=""

# The Tiled extension ships with the game, and one command installs it,
# pointed at the package's own tools; where Tiled is there, the extension it
# installed exports the packaged example as the packaged importer imports it.
echo "the Tiled extension:"
shipped="$usr/share/games/wendrake/tiled"
config="$root/config"
if ! diff -r "tiled" "$shipped" >/dev/null 2>&1; then
  fail "the package's $shipped is not the repository's tiled/"
elif ! said="$(limit 60 env -u XDG_CONFIG_HOME HOME="$config" "$usr/games/wendrake" --install-tiled-extension 2>&1)"; then
  fail "wendrake --install-tiled-extension: $said"
elif [ "$(cat "$config/.config/tiled/extensions/wendrake/settings.json")" != "{\"tools\": \"$usr/bin\"}" ]; then
  fail "the installed extension's tools are not the package's: $(cat "$config/.config/tiled/extensions/wendrake/settings.json")"
else
  echo "  $said"
  if command -v tiled >/dev/null 2>&1; then
    # Tiled's settings: off the network (no news, no update check).
    mkdir -p "$root/run" "$config/.config/mapeditor.org" && chmod 700 "$root/run"
    printf '[Install]\nCheckForUpdates=false\nDisplayNews=false\n' >"$config/.config/mapeditor.org/tiled.conf"
    by_hand="$root/meadow-by-hand"
    by_tiled="$root/meadow-by-tiled"
    limit 120 "$usr/bin/wendrake-import" "$usr/share/doc/wendrake/examples/meadow.tmj" -o "$by_hand" >/dev/null
    if ! said="$(limit 120 env HOME="$config" XDG_CONFIG_HOME="$config/.config" XDG_CACHE_HOME="$config/.cache" \
      XDG_RUNTIME_DIR="$root/run" QT_QPA_PLATFORM=offscreen \
      tiled --export-map wendrake "$usr/share/doc/wendrake/examples/meadow.tmj" "$by_tiled/Maps/test.area" 2>&1)"; then
      fail "tiled --export-map wendrake with the installed extension: $said"
    elif ! diff -r "$by_hand" "$by_tiled" >/dev/null; then
      fail "the extension's world differs from the packaged importer's"
    else
      echo "  tiled --export-map wendrake examples/meadow.tmj: the world the packaged wendrake-import makes"
      want_sheet="$by_tiled/Resource/ninja.bmp"
      play "the world the extension exported" "$by_tiled" "$by_tiled"
      want_sheet=""
    fi
  else
    echo "  (Tiled is not installed: the export through it is left out)"
  fi
fi

expect "a mistyped world folder" 2 "wendrake: $root/my-wrold: no such folder" "$root/my-wrold"
mkdir "$root/not-a-world"
expect "a folder without an area file" 2 \
  "wendrake: $root/not-a-world has no world to play: $root/not-a-world/Maps/test.area is missing" "$root/not-a-world"
expect "a plain file" 2 \
  "wendrake: $world/Maps/test.area is not a folder: give the folder that holds a world's Maps/ and Resource/" \
  "$world/Maps/test.area"
run_env="-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER"
expect "no display" 1 "wendrake: the game could not start: no display (DISPLAY and WAYLAND_DISPLAY are not set)"
run_env="-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11"
expect "no display, the X driver asked for" 1 \
  "wendrake: the game could not start: no display on SDL_VIDEODRIVER=x11 (SDL: No available video device)"
run_env=""
rm "$sheet"
expect "a world without a sprite sheet" 1 \
  "wendrake: the game could not start: $sheet:1:1: error: cannot open the player's sprite sheet" \
  "$world"

# Every file the installed README and docs link to (a page, a picture) is
# installed where the link points.
echo "links of the installed docs:"
doc="$usr/share/doc/wendrake"
for page in "$doc/README.md" "$doc"/docs/*.md; do
  links=0
  while IFS= read -r target; do
    links=$((links + 1))
    [ -f "$(dirname "$page")/$target" ] || fail "${page#"$doc/"} links to $target, which the package does not hold"
  done < <(grep -oE '\]\([^)]*\)' "$page" | sed -E 's/^\]\(//; s/\)$//; s/#.*//' | grep -vE '^$|:' || true)
  echo "  ${page#"$doc/"}: $links links"
done

echo "manual pages:"
for page in "$usr"/share/man/man*/*.gz; do
  name="$(basename "$page" .gz)"
  warnings="$(MANWIDTH=80 limit 60 man --warnings -l "$page" 2>&1 >/dev/null)" || true
  text="$(MANWIDTH=80 limit 60 man -l "$page" 2>/dev/null)" || true
  if [ -n "$warnings" ] || ! grep -q '^NAME' <<<"$text"; then
    fail "man -l $name: ${warnings:-no NAME section}"
  else
    echo "  $name: $(grep -A1 '^NAME' <<<"$text" | tail -n 1 | sed 's/^ *//')"
  fi
done

# `cmake --install build-release --prefix P` after ./run.sh, as the README
# says: ./run.sh builds everything installed (here it ends on "no display",
# with none), and the prefix holds the commands, the world and the manual
# pages.
echo "cmake --install after ./run.sh:"
run_log="$root/run.log"
run_status=0
limit 1800 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u SDL_VIDEO_DRIVER ./run.sh >"$run_log" 2>&1 || run_status=$?
grep -q "no display" "$run_log" || fail "./run.sh (status $run_status) did not end on \"no display\": $(tail -n 3 "$run_log")"
prefix="$root/prefix"
if limit 300 cmake --install build-release --prefix "$prefix" >"$run_log" 2>&1; then
  for file in games/wendrake lib/games/wendrake/wendrake bin/wendrake-import share/man/man6/wendrake.6.gz \
    share/man/man1/wendrake-import.1.gz share/doc/wendrake/docs/maps.md share/games/wendrake/Maps/test.area; do
    [ -e "$prefix/$file" ] || fail "cmake --install put no $file under the prefix"
  done
  got="$(limit 30 "$prefix/games/wendrake" --version)" || true
  [ "$got" = "wendrake $version" ] && echo "  installed under a prefix: $got" || fail "the installed wendrake --version printed \"$got\""
else
  fail "cmake --install build-release --prefix P after ./run.sh: $(tail -n 3 "$run_log")"
fi

if [ "$failures" -ne 0 ]; then
  echo "package test: $failures failed"
  exit 1
fi
echo "package test: passed"
