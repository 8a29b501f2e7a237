#!/usr/bin/env bash
# test-tiled.sh -- the map tools and the Tiled extension in the real Tiled editor: its re-saves of the exporter's maps, the "wendrake world" format, and F5 and Shift+F5 in its window.
#
# Usage: scripts/test-tiled.sh     (./test.sh runs it)
# Needs a built build/ (the map tools, games/wendrake, wendrake-shotcheck)
# and tiled (scripts/packages/test-tiled.txt). Tiled runs with its settings,
# its extensions and the extension's worlds in scratch folders, headless
# (QT_QPA_PLATFORM=offscreen) for its command line and under Xvfb for its
# window:
#   1. build/games/wendrake --install-tiled-extension installs the extension;
#   2. what wendrake-export writes (a world of the test's own, the shipped
#      world, the island example's) is re-saved by Tiled as TMX and as JSON,
#      plain, with embedded tilesets and minimized, and imports back cell for
#      cell; so do the island example's own files;
#   3. tiled --export-map wendrake MAP W/Maps/test.area makes W the world
#      wendrake-import MAP -o W makes, and W plays; it replaces only a world
#      it wrote; a map the importer refuses fails with the importer's words
#      and leaves nothing; the map's properties give the importer's options;
#   4. in Tiled's window, Shift+F5 on a map with a gap lists the finding in
#      the Issues panel, and activating it selects its layer and tile; F5 on
#      the island example opens a wendrake window whose first frame is the
#      island's, and F5 after a change replaces it with the new state.
# Files and screenshots stay in build/tiled-test/. Where Tiled cannot run it
# says SKIPPED and why, and exits 0; where no X server starts, so does the
# window part.
set -euo pipefail
source "$(dirname "$0")/lib/preamble.sh" root
build="$root/build"
out="$build/tiled-test"

for f in wendrake wendrake-import wendrake-export wendrake-check wendrake-shotcheck games/wendrake; do
  if [ ! -x "$build/$f" ]; then echo "tiled test: $build/$f is missing; build first" >&2; exit 1; fi
done
if ! command -v tiled >/dev/null 2>&1; then
  echo "tiled test: SKIPPED: tiled is not installed (scripts/setup.sh test installs it)"
  exit 0
fi

XS_SCREEN=1280x800x24  # holds Tiled's window at TS_WIDTH x TS_HEIGHT
source scripts/lib/xsession.sh
source scripts/lib/tiledsession.sh

rm -rf "$out"
mkdir -p "$out"
tmp="$(mktemp -d)"
game_pid=""
cleanup() {
  ts_stop_window
  if [ -n "$game_pid" ]; then kill -KILL "$game_pid" 2>/dev/null || true; fi
  xs_stop_server
  rm -rf "$tmp"
}
trap cleanup EXIT
ts_scratch "$tmp"

if ! ts_headless --version >"$out/version.txt" 2>&1; then
  echo "tiled test: SKIPPED: Tiled does not run headless: $(tail -n 2 "$out/version.txt" | tr '\n' ' ')"
  exit 0
fi
echo "tiled test: $(head -n 1 "$out/version.txt")"

# Whether worlds $1 and $2 hold the same map files with the same cells
# (whatever their layout of lines and spaces); says what differs.
same_cells() {
  local a="$1" b="$2" f
  if [ "$(cd "$a/Maps" && ls -- *.map)" != "$(cd "$b/Maps" && ls -- *.map)" ]; then
    echo "other map files: $(cd "$b/Maps" && ls -- *.map | tr '\n' ' ')"
    return 1
  fi
  for f in "$a"/Maps/*.map; do
    if ! cmp -s <(tr -s ' \t\r\n' '\n' <"$f") <(tr -s ' \t\r\n' '\n' <"$b/Maps/$(basename "$f")"); then
      echo "$(basename "$f") differs"
      return 1
    fi
  done
}

# --- 1. The install --------------------------------------------------------
echo "the install:"
extension="$XDG_CONFIG_HOME/tiled/extensions/wendrake"
if ! said="$("$build/games/wendrake" --install-tiled-extension 2>&1)"; then
  fail "wendrake --install-tiled-extension: $said"
elif ! diff -r -x settings.json "$root/tiled" "$extension" >"$out/install.diff"; then
  fail "the installed extension differs from tiled/: $(head -n 3 "$out/install.diff")"
elif [ "$(cat "$extension/settings.json")" != "{\"tools\": \"$build/bin\"}" ]; then
  fail "the installed settings are $(cat "$extension/settings.json"), not the build's tools $build/bin"
else
  echo "  $said"
fi
formats="$(ts_headless --export-formats 2>&1)" || true
if grep -qx ' wendrake' <<<"$formats"; then
  echo "  Tiled lists the map format wendrake"
else
  fail "Tiled does not list the map format wendrake (tiled --export-formats)"
fi

# --- 2. Tiled's re-saves ---------------------------------------------------
# A 2 x 2 world of the test's own: walled all round, open ground of two
# cells, tileset cell 5 blocking in some places and walkable in others (the
# exporter gives those "blocks" paint), and a few empty tiles.
own_world() {
  local dir="$1" r c
  mkdir -p "$dir/Maps" "$dir/Resource"
  cp "$root/Maps/tileset.bmp" "$dir/Maps/"
  cp "$root/Resource/ninja.bmp" "$dir/Resource/"
  printf './Maps/tileset.bmp\n2\n./Maps/0-0.map ./Maps/0-1.map\n./Maps/1-0.map ./Maps/1-1.map\n' >"$dir/Maps/test.area"
  for r in 0 1; do
    for c in 0 1; do
      awk -v R="$r" -v C="$c" 'BEGIN {
        for (y = 0; y < 40; y++) {
          line = ""
          for (x = 0; x < 40; x++) {
            wx = C * 40 + x; wy = R * 40 + y
            if (wx == 0 || wy == 0 || wx == 79 || wy == 79) cell = "0:2"
            else if ((wx + wy) % 17 == 0) cell = "5:2"
            else if ((wx * wy) % 23 == 1) cell = "5:1"
            else if (wx == 50 && wy > 60 && wy < 64) cell = "0:0"
            else cell = ((wx + wy) % 2 ? "1:1" : "2:1")
            line = line cell (x < 39 ? " " : "")
          }
          print line
        }
      }' >"$dir/Maps/$r-$c.map"
    done
  done
}

echo "Tiled's re-saves of the exporter's maps, imported back:"
resaves="$tmp/resaves"
mkdir -p "$resaves"
own_world "$resaves/own"
"$build/wendrake-import" "$root/examples/island/island.tmx" -o "$resaves/island" >/dev/null
cp -R "$root/Maps" "$root/Resource" "$(mkdir -p "$resaves/shipped" && echo "$resaves/shipped")/"
for world in own shipped island; do
  ok=0
  tried=0
  for src in tmj tmx; do
    "$build/wendrake-export" "$resaves/$world" -o "$resaves/$world.$src" >/dev/null 2>"$out/export.err" ||
      fail "wendrake-export $world -o $world.$src: $(cat "$out/export.err")"
    for format in tmx json; do
      ext="$format"
      if [ "$format" = json ]; then ext=tmj; fi
      for options in "" "--embed-tilesets" "--minimize" "--embed-tilesets --minimize"; do
        tried=$((tried + 1))
        name="$world-from-$src${options// /}.$ext"
        # shellcheck disable=SC2086 # the options are words of their own
        if ! ts_headless --export-map $options "$format" "$resaves/$world.$src" "$resaves/$name" >"$out/tiled.out" 2>&1; then
          fail "Tiled did not re-save $world.$src as $format $options: $(tail -n 2 "$out/tiled.out" | tr '\n' ' ')"
          continue
        fi
        if ! "$build/wendrake-import" "$resaves/$name" -o "$resaves/back" --force --no-sprite >/dev/null 2>"$out/import.err"; then
          fail "$name does not import: $(cat "$out/import.err")"
        elif ! why="$(same_cells "$resaves/$world" "$resaves/back")"; then
          fail "$name imports with other cells than $world's: $why"
        else
          ok=$((ok + 1))
        fi
      done
    done
  done
  echo "  $world: $ok of $tried re-saves (TMX and JSON into TMX and JSON; plain, embedded tilesets, minimized) import cell for cell"
done

# The island example's own files, on their external tilesets, re-saved with
# and without them embedded: the same world as the originals make.
isle="$tmp/isle"
mkdir -p "$isle"
cp "$root"/examples/island/* "$isle/"
ok=0
for src in tmx tmj; do
  "$build/wendrake-import" "$isle/island.$src" -o "$isle/original-$src" >/dev/null
  for format in tmx json; do
    ext="$format"
    if [ "$format" = json ]; then ext=tmj; fi
    for options in "" "--embed-tilesets"; do
      dir="$isle/resaved-$src-$format${options// /}"
      mkdir -p "$dir"
      # shellcheck disable=SC2086
      if ! ts_headless --export-map $options "$format" "$isle/island.$src" "$dir/island.$ext" >"$out/tiled.out" 2>&1; then
        fail "Tiled did not re-save island.$src as $format $options"
      elif ! "$build/wendrake-import" "$dir/island.$ext" -o "$dir/world" >/dev/null 2>"$out/import.err"; then
        fail "island.$src re-saved as $format $options does not import: $(cat "$out/import.err")"
      elif ! diff -r -x source.json "$isle/original-$src" "$dir/world" >/dev/null; then
        fail "island.$src re-saved as $format $options imports otherwise than the original"
      else
        ok=$((ok + 1))
      fi
    done
  done
done
echo "  the island example's own files: $ok of 8 re-saves (external tilesets kept or embedded) import as the originals do"

# --- 3. The map format "wendrake world", from the command line -------------
echo "tiled --export-map wendrake:"
fmt="$tmp/format"
mkdir -p "$fmt"
cp "$root"/examples/island/* "$fmt/"
# From $fmt, so that Tiled and the importer are given the same relative paths.
export_world() {
  (cd "$fmt" && ts_headless --export-map wendrake "$@")
}
for src in tmx tmj; do
  status=0
  export_world "island.$src" "by-tiled-$src/Maps/test.area" >"$out/tiled.out" 2>&1 || status=$?
  (cd "$fmt" && "$build/wendrake-import" "island.$src" -o "by-hand-$src" >/dev/null)
  if [ "$status" -ne 0 ]; then
    fail "island.$src: status $status: $(cat "$out/tiled.out")"
  elif ! diff -r "$fmt/by-hand-$src" "$fmt/by-tiled-$src" >"$out/format.diff"; then
    fail "island.$src: the world differs from wendrake-import's: $(head -n 3 "$out/format.diff")"
  else
    echo "  island.$src: the world wendrake-import makes, every file the same"
  fi
done
world="$fmt/by-tiled-tmx"

# The world plays: it checks clean, and the game runs on it (SDL's dummy
# driver) until asked to quit.
if ! said="$("$build/wendrake-check" "$world")"; then
  fail "wendrake-check on the exported world: $said"
else
  (cd "$world" && exec env --default-signal=TERM SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$build/wendrake") &
  game_pid=$!
  sleep 1
  if ! kill -0 "$game_pid" 2>/dev/null; then
    status=0
    wait "$game_pid" || status=$?
    fail "the game ended on the exported world with status $status"
  else
    kill -TERM "$game_pid"
    status=0
    wait "$game_pid" || status=$?
    if [ "$status" -eq 0 ]; then echo "  the exported world checks clean ($said) and plays"; else fail "the game on the exported world quit with status $status"; fi
  fi
  game_pid=""
fi

# Export again: it replaces the world it wrote.
status=0
export_world island.tmx by-tiled-tmx/Maps/test.area >"$out/tiled.out" 2>&1 || status=$?
if [ "$status" -eq 0 ] && diff -r "$fmt/by-hand-tmx" "$world" >/dev/null; then
  echo "  exported again, it replaces the world it wrote"
else
  fail "exporting again onto its own world: status $status: $(cat "$out/tiled.out")"
fi

# A world it did not write is never replaced from the command line.
cp -R "$root/Maps" "$root/Resource" "$(mkdir -p "$fmt/other" && echo "$fmt/other")/"
status=0
export_world island.tmx other/Maps/test.area >"$out/tiled.out" 2>&1 || status=$?
if [ "$status" -eq 1 ] && grep -qF "holds a world this extension did not write" "$out/tiled.out" &&
  diff -r "$root/Maps" "$fmt/other/Maps" >/dev/null; then
  echo "  a world it did not write: status 1, left as it was"
else
  fail "exporting onto a world it did not write: status $status, $(cat "$out/tiled.out")"
fi

# A map the importer refuses: status 1, the importer's first error, nothing written.
sed 's/orientation="orthogonal"/orientation="isometric"/' "$fmt/island.tmx" >"$fmt/iso.tmx"
refusal="$(cd "$fmt" && "$build/wendrake-import" iso.tmx -o by-hand-iso 2>&1 >/dev/null | head -n 1)" || true
status=0
export_world iso.tmx refused/Maps/test.area >"$out/tiled.out" 2>&1 || status=$?
if [ -z "$refusal" ]; then
  fail "the importer took the isometric map"
elif [ "$status" -eq 1 ] && grep -qxF "qml: $refusal" "$out/tiled.out" && [ ! -e "$fmt/refused" ]; then
  echo "  a refused map: status 1, \"$refusal\", nothing written"
else
  fail "a refused map: status $status, $(cat "$out/tiled.out") (want \"$refusal\" and no $fmt/refused)"
fi

# The importer's options as the map's properties: wendrake-import.open-edges
# keeps the gap map's open edge as drawn, as --open-edges does.
ts_gap_map "$fmt"
awk 'NR == 2 { print; print " <properties>"; print "  <property name=\"wendrake-import.open-edges\" type=\"bool\" value=\"true\"/>"; print " </properties>"; next } { print }' \
  "$fmt/gap.tmx" >"$fmt/open.tmx"
status=0
export_world open.tmx open-by-tiled/Maps/test.area >"$out/tiled.out" 2>&1 || status=$?
(cd "$fmt" && "$build/wendrake-import" open.tmx -o open-by-hand --open-edges >/dev/null 2>&1)
(cd "$fmt" && "$build/wendrake-import" open.tmx -o closed-by-hand >/dev/null 2>&1)
if [ "$status" -ne 0 ]; then
  fail "the map with wendrake-import.open-edges: status $status: $(cat "$out/tiled.out")"
elif ! diff -r "$fmt/open-by-hand" "$fmt/open-by-tiled" >/dev/null || diff -r "$fmt/closed-by-hand" "$fmt/open-by-tiled" >/dev/null; then
  fail "the map property wendrake-import.open-edges did not give --open-edges"
else
  echo "  the map property wendrake-import.open-edges gives the importer --open-edges"
fi
# A number as the option's value: wendrake-import.scale = 2 on the island is
# --scale=2, which writes a world whose player cannot move (the importer's
# status 3): the export still writes it, and the importer's last line, the
# reason and its fix, is an error; with wendrake-import.crop-to-start too it
# is the world the importer makes with both options.
awk 'NR == 2 { print; print " <properties>"; print "  <property name=\"wendrake-import.scale\" type=\"int\" value=\"2\"/>"; print " </properties>"; next } { print }' \
  "$fmt/island.tmx" >"$fmt/island2.tmx"
verdict="$(cd "$fmt" && "$build/wendrake-import" island2.tmx -o stuck-by-hand --scale 2 2>/dev/null | tail -n 1)" && status=0 || status=$?
status_tiled=0
export_world island2.tmx stuck-by-tiled/Maps/test.area >"$out/tiled.out" 2>&1 || status_tiled=$?
if [ "$status" -ne 3 ]; then
  fail "the island at --scale 2: the importer's status $status, not 3 (the player cannot move)"
elif [ "$status_tiled" -ne 0 ] || ! diff -r "$fmt/stuck-by-hand" "$fmt/stuck-by-tiled" >/dev/null; then
  fail "the map property wendrake-import.scale: status $status_tiled, or another world than --scale 2's: $(cat "$out/tiled.out")"
elif ! grep -qxF "qml: $verdict" "$out/tiled.out"; then
  fail "the island at --scale 2 through Tiled did not give the importer's last line \"$verdict\": $(cat "$out/tiled.out")"
else
  echo "  the map property wendrake-import.scale = 2 gives --scale=2; a world the player cannot move in is written, the importer's reason said"
fi
sed 's#</properties>#  <property name="wendrake-import.crop-to-start" type="bool" value="true"/>\n </properties>#' "$fmt/island2.tmx" >"$fmt/island2c.tmx"
status=0
export_world island2c.tmx cropped-by-tiled/Maps/test.area >"$out/tiled.out" 2>&1 || status=$?
(cd "$fmt" && "$build/wendrake-import" island2c.tmx -o cropped-by-hand --scale 2 --crop-to-start >/dev/null 2>&1)
if [ "$status" -eq 0 ] && diff -r "$fmt/cropped-by-hand" "$fmt/cropped-by-tiled" >/dev/null; then
  echo "  wendrake-import.scale and wendrake-import.crop-to-start together: the world the importer makes with both"
else
  fail "the map properties wendrake-import.scale and crop-to-start: status $status: $(cat "$out/tiled.out")"
fi
sed 's/wendrake-import.open-edges/wendrake-import.force/' "$fmt/open.tmx" >"$fmt/forced.tmx"
status=0
export_world forced.tmx forced/Maps/test.area >"$out/tiled.out" 2>&1 || status=$?
if [ "$status" -eq 1 ] && grep -qF 'the extension gives --force itself' "$out/tiled.out" && [ ! -e "$fmt/forced" ]; then
  echo "  the map property wendrake-import.force: refused, nothing written"
else
  fail "the map property wendrake-import.force: status $status, $(cat "$out/tiled.out")"
fi

# Any other target than FOLDER/Maps/test.area is refused.
status=0
export_world island.tmx elsewhere/world.area >"$out/tiled.out" 2>&1 || status=$?
if [ "$status" -eq 1 ] && grep -qF "a world is exported as FOLDER/Maps/test.area" "$out/tiled.out" && [ ! -e "$fmt/elsewhere" ]; then
  echo "  a target other than FOLDER/Maps/test.area: refused"
else
  fail "the target elsewhere/world.area: status $status, $(cat "$out/tiled.out")"
fi

# Where the tools are not found (the setting names no such folder, and the
# PATH has none), it says so, with what to do.
cp "$extension/settings.json" "$tmp/settings.json"
echo '{"tools": "/nowhere"}' >"$extension/settings.json"
status=0
(export PATH=/usr/bin:/bin && export_world island.tmx untooled/Maps/test.area) >"$out/tiled.out" 2>&1 || status=$?
cp "$tmp/settings.json" "$extension/settings.json"
if [ "$status" -eq 1 ] && grep -qF "cannot find wendrake-import and wendrake-check (looked in the tools folder /nowhere, beside the extension and on the PATH): install the game" "$out/tiled.out" &&
  [ ! -e "$fmt/untooled" ]; then
  echo "  no tools to be found: status 1, \"$(grep -o 'cannot find [^(]*' "$out/tiled.out" | head -n 1)...\""
else
  fail "without the tools: status $status, $(cat "$out/tiled.out")"
fi

# --- 4. Tiled's window -----------------------------------------------------
# Waits up to $2 seconds for the extension's log (what it gave Tiled, and
# the jumps it made) to hold text $1; returns 1 when it does not come.
log="$TS_CACHE/log.txt"
wait_for_log() {
  local want="$1" seconds="$2"
  for _ in $(seq $((seconds * 10))); do
    if [ -f "$log" ] && grep -qF -- "$want" "$log"; then return 0; fi
    sleep 0.1
  done
  return 1
}

if ! xs_start_server "$out/xvfb.log"; then
  echo "Tiled's window: SKIPPED: no X server: $XS_WHY"
else
  echo "Tiled's window (Xvfb $XS_SCREEN):"
  win="$tmp/window"
  mkdir -p "$win"
  ts_gap_map "$win"
  rm -f "$log"
  if ! ts_start_window "$win/gap.tmx" "$out/tiled-gap.log"; then
    fail "$TS_WHY"
  else
    ts_key shift+F5
    gap='warning: tile (30, 18), layer "ground": a gap narrower than the player'
    if ! wait_for_log "wendrake-check: " 30; then
      fail "Shift+F5 checked nothing (log: $(tr '\n' ' ' 2>/dev/null <"$log"))"
    elif ! grep -F -- "$gap" "$log" | grep -F '[gap-narrow]' >/dev/null; then
      fail "Shift+F5 put no gap at tile (30, 18) into the Issues panel: $(tr '\n' ' ' <"$log")"
    else
      echo "  Shift+F5 on gap.tmx: $(grep -F -- "$gap" "$log" | cut -c 1-110)..."
      ts_activate_issue gap-narrow
      xwd -silent -root | convert xwd:- "$out/gap-jump.png" || true  # for whoever looks into a failure
      if wait_for_log 'jump: layer "ground", tile (30, 18) selected' 10; then
        echo "  activated in the Issues panel: layer \"ground\" current, tile (30, 18) selected"
      else
        fail "activating the gap in the Issues panel did not go to it (log: $(tail -n 2 "$log" | tr '\n' ' '); screen: $out/gap-jump.png)"
      fi
    fi
    ts_stop_window
  fi

  cp "$root"/examples/island/* "$win/"
  (cd "$win" && "$build/wendrake-import" island.tmx -o island-by-hand >/dev/null)
  rm -f "$log"
  if ! ts_start_window "$win/island.tmx" "$out/tiled-island.log"; then
    fail "$TS_WHY"
  else
    # File > Export As... onto a new folder's Maps/test.area (Tiled's file
    # dialog takes the typed name, and the format from its extension): the
    # world wendrake-import makes. Export again (Ctrl+E): Tiled asks; No
    # keeps the world, Yes replaces it.
    exported="$win/exported"
    ts_key ctrl+shift+e
    sleep 1.5
    xdotool type --delay 10 "$exported/Maps/test.area" 2>/dev/null
    ts_key Return
    sleep 2
    if ! diff -r "$win/island-by-hand" "$exported" >"$out/window-export.diff" 2>&1; then
      fail "File > Export As... wendrake world: not the world wendrake-import makes: $(head -n 3 "$out/window-export.diff")"
    else
      echo "  File > Export As... onto exported/Maps/test.area: the world wendrake-import makes"
      before="$(stat -c %Y.%y "$exported/Maps/test.area")"
      ts_focus
      ts_key ctrl+e
      sleep 1.5
      ts_key Escape  # No
      sleep 1
      ts_key Return  # Tiled's message that the export was refused
      kept="$(stat -c %Y.%y "$exported/Maps/test.area")"
      said_kept="$(cat "$log")"
      ts_focus
      ts_key ctrl+e
      sleep 1.5
      ts_key Return  # Yes
      sleep 2
      if [ "$kept" != "$before" ] || ! grep -qxF "note: wendrake: the world in $exported was kept" <<<"$said_kept"; then
        fail "Export again, answered No: the world was not kept (log: $(tr '\n' ' ' <<<"$said_kept"))"
      elif [ "$(stat -c %Y.%y "$exported/Maps/test.area")" = "$before" ] || ! diff -r "$win/island-by-hand" "$exported" >/dev/null; then
        fail "Export again, answered Yes: the world was not replaced"
      else
        echo "  exported again: Tiled asks; No keeps the world, Yes replaces it"
      fi
    fi
    ts_focus

    # F5: a wendrake window playing the island, its first frame the island's.
    ts_key F5
    first_game=""
    if ! ts_find_game "$build/games/wendrake" "$build/lib/games/wendrake/wendrake"; then
      fail "F5 started no game (log: $(tr '\n' ' ' 2>/dev/null <"$log"))"
    elif ! game_wid="$(xs_find_window "$TS_GAME")"; then
      fail "the game F5 started opened no window"
    else
      first_game="$TS_GAME"
      sleep 0.5
      xs_shot "$game_wid" "$out/f5-first.bmp" || fail "no screenshot of the game's window"
      if ! diff -r "$win/island-by-hand/Maps" "$TS_CACHE/play/Maps" >/dev/null; then
        fail "F5 played another world than the island's"
      elif said="$("$build/wendrake-shotcheck" "$TS_CACHE/play" "$out/f5-first.bmp" start 2>&1)"; then
        echo "  F5 on island.tmx: a wendrake window, its first frame the island's: $said"
      else
        fail "F5's first frame: $said (shot: $out/f5-first.bmp)"
      fi
    fi
    # A change (the current layer hidden, Ctrl+H), then F5 again: the game
    # plays the new state, in one window.
    if [ -n "$first_game" ]; then
      cp "$TS_CACHE/play/Maps/0-0.map" "$out/f5-first.map"
      ts_key ctrl+h
      ts_key F5
      sleep 1
      if ! ts_find_game "$build/games/wendrake" "$build/lib/games/wendrake/wendrake" || [ "$TS_GAME" = "$first_game" ]; then
        fail "F5 again started no new game"
      elif xs_running "$first_game"; then
        fail "F5 again left the first game running"
      elif ! game_wid="$(xs_find_window "$TS_GAME")"; then
        fail "the second game opened no window"
      else
        windows="$( (xdotool search --onlyvisible --name '^wendrake$' 2>/dev/null || true) | wc -l)"
        sleep 0.5
        xs_shot "$game_wid" "$out/f5-second.bmp" || fail "no screenshot of the second game's window"
        if [ "$windows" -ne 1 ]; then
          fail "after F5 again, $windows wendrake windows"
        elif cmp -s "$out/f5-first.map" "$TS_CACHE/play/Maps/0-0.map"; then
          fail "F5 again played the map as it was before the change"
        elif said="$("$build/wendrake-shotcheck" "$TS_CACHE/play" "$out/f5-second.bmp" start 2>&1)"; then
          echo "  F5 again after a change: the first game ended, one window, the new state: $said"
        else
          fail "the second F5's first frame: $said (shot: $out/f5-second.bmp)"
        fi
      fi
      # Closing Tiled (the change undone, so that it asks nothing) ends the game too.
      game="$TS_GAME"
      ts_key ctrl+z
      ts_key ctrl+q
      for _ in $(seq 100); do
        if ! xs_running "$TS_PID" && ! xs_running "$game"; then break; fi
        sleep 0.1
      done
      if xs_running "$TS_PID"; then
        fail "Tiled did not quit on Ctrl+Q"
      elif xs_running "$game"; then
        fail "the game played on after Tiled quit"
      else
        echo "  Tiled closed: the game ended with it"
      fi
    fi
    ts_stop_window
  fi
  xs_stop_server
fi

if [ "$failures" -ne 0 ]; then
  echo "tiled test: $failures failed; files in $out"
  exit 1
fi
echo "tiled test: passed"
