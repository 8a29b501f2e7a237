#!/usr/bin/env bash
# test-web.sh -- the browser test: the game built for the web, served on the loopback, played in headless Chromium with real keys.
#
# Usage: scripts/test-web.sh
# Needs a built build/ (wendrake-shotcheck, wendrake-firstframe,
# wendrake-check) and what scripts/setup.sh test installs (emscripten,
# node-acorn, dpkg-dev, chromium, Node.js and npm). Writes a small generated
# world, packs it into a site with ./web.sh build (and into one without the
# maker, both held byte for byte against what the maker page's path through
# the site builder makes of the same world: tests/web/site-both-ways.mjs),
# and makes the sites that cannot play from it: a world whose sprite sheet
# is not a bitmap and one without its tileset (copied by
# scripts/pack-site.py and packed by scripts/site.mjs directly, since
# ./web.sh build refuses them), a site without its world.data, and sites
# with hostile world.data files (tests/web/hostile-worlds.py). The browser
# test runs twice: with the game in a worker drawing on the canvas, and with
# it on the page's own thread, as in a browser that cannot do that. Checks what
# ./web.sh build refuses (tests/web/site-build-test.sh) and scripts/serve.py's
# limits (tests/web/serve-test.py), serves the sites on a free port of
# 127.0.0.1, installs puppeteer-core with npm ci (package-lock.json pins it)
# and runs tests/web/browser-test.mjs; then the maker page's modules that
# need no browser, under Node.js (tests/web/maker-modules-test.mjs), and the
# maker page on the maps of tests/web/makermaps.mjs and on the island
# example, painted (tests/web/maker-test.mjs and maker-paint.mjs, against
# the desktop wendrake-import and wendrake-check, and Tiled itself run
# headless on the map the page gives back for Tiled), and the importer's own error tables
# (ImportTest in build/wendrake_tests) against the importer built for Node.js.
# Worlds, sites and canvas shots stay in build/web-test/. Where Chromium cannot start it says SKIPPED and why, and
# exits 0.
set -euo pipefail
source "$(dirname "$0")/lib/preamble.sh" root
build="$root/build"
out="$build/web-test"
started=$SECONDS

scripts/setup.sh need web test-web || { echo "browser test: not run: a tool above is missing" >&2; exit 1; }
for f in wendrake-shotcheck wendrake-firstframe wendrake-check wendrake-import wendrake_tests; do
  if [ ! -x "$build/$f" ]; then echo "browser test: $build/$f is missing; build first" >&2; exit 1; fi
done
rm -rf "$out"
mkdir -p "$out/sites"

echo "browser test: building the game for the web and packing the test worlds"
node tests/web/testworld.mjs "$out/world"
export WENDRAKE_WERROR=ON                      # as the desktop build in ./test.sh
export WENDRAKE_CHECK="$build/wendrake-check"  # the checker web.sh build runs the world through
./web.sh build "$out/world" -o "$out/sites/game" | sed 's/^/  /'
./web.sh build --no-maker "$out/world" -o "$out/site-no-maker" >"$out/no-maker.log" 2>&1 ||
  { cat "$out/no-maker.log" >&2; exit 1; }
echo "browser test: the site both ways, ./web.sh build's and the maker page's"
node tests/web/site-both-ways.mjs "$out/world" "$out/sites/game" "$out/site-no-maker" ||
  { echo "browser test: the two ways to make a site differ"; exit 1; }
# For each form the page runs in (a worker drawing on the canvas, and the
# page's own thread): a copy of the site for the offline test, which takes
# its folder away from the server, and a site with the same site rebuilt from
# a changed world, which the test puts in its place.
cp -R "$out/world" "$out/world-changed"
sed -i '1s/^[0-9]*:1/3:1/' "$out/world-changed/Maps/m11.map"
./web.sh build "$out/world-changed" -o "$out/sites/rebuilt-next" >"$out/rebuilt.log" 2>&1 ||
  { cat "$out/rebuilt.log" >&2; exit 1; }
for form in worker main; do
  cp -R "$out/sites/game" "$out/sites/offline-$form"
  cp -R "$out/sites/game" "$out/sites/rebuilt-$form"
  cp -R "$out/sites/rebuilt-next" "$out/sites/rebuilt-$form-next"
done

# Sites of worlds the game cannot start, packed past the checker.
bad_site() {
  local name="$1"
  cp -R "$out/sites/game" "$out/sites/bad/$name"
  rm -f "$out/sites/bad/$name/sw.js"  # a copy of another site: no offline copy of its own
  python3 scripts/pack-site.py stage "$out/$name" "$out/$name-copy"
  node scripts/site.mjs pack "$out/$name-copy" "$out/sites/bad/$name/world.data"
}
mkdir -p "$out/sites/bad"
cp -R "$out/world" "$out/broken"
# The sprite sheet's name is owned by world/GWorldLayout.h.
printf 'not a bitmap\n' >"$out/broken/Resource/ninja.bmp"
bad_site broken
cp -R "$out/world" "$out/no-tileset"
rm "$out/no-tileset/Maps/tiles.bmp"
bad_site no-tileset
cp -R "$out/sites/game" "$out/sites/bad/no-world"
rm "$out/sites/bad/no-world/world.data" "$out/sites/bad/no-world/sw.js"
# Sites whose world.data is hostile: names outside the world, a bomb, ...
python3 tests/web/hostile-worlds.py "$out/sites/game" "$out/sites/bad"

echo "browser test: what ./web.sh build refuses"
tests/web/site-build-test.sh "$out/world" "$out/refused"
echo "browser test: the web server's limits"
python3 tests/web/serve-test.py

npm ci --no-audit --no-fund --loglevel=error >"$out/npm.log" 2>&1 || { cat "$out/npm.log" >&2; exit 1; }

source scripts/lib/site-server.sh
trap ws_stop EXIT
ws_start "$out/sites" "$out/server.log"

status=0
for form in worker main; do
  echo "browser test: the page, the game running $([ "$form" = worker ] && echo "in a worker" || echo "on the page's own thread")"
  node tests/web/browser-test.mjs "${WS_URL}game/" "${WS_URL}bad/" "$out/world" "$build" "$out" "$form" \
    2>"$out/browser-$form.err" || status=$?
  case "$status" in
    0) ;;
    77) echo "browser test: SKIPPED: $(tail -n 1 "$out/browser-$form.err")"; exit 0 ;;
    *)
      cat "$out/browser-$form.err" >&2
      echo "browser test: failed; shots and sites in $out"
      exit 1 ;;
  esac
done

echo "browser test: the maker page's modules, under Node.js"
node tests/web/maker-modules-test.mjs "$build" "$out/maker-modules" 2>"$out/maker-modules.err" ||
  { cat "$out/maker-modules.err" >&2; echo "browser test: the maker page's modules failed"; exit 1; }
echo "browser test: the maker page"
node tests/web/makermaps.mjs "$out/maker-maps"
node tests/web/maker-test.mjs "${WS_URL}game/" "$out/maker-maps" "$build" "$out/maker" 2>"$out/maker.err" || status=$?
if [ "$status" -ne 0 ]; then
  cat "$out/maker.err" >&2
  echo "browser test: the maker page failed; its downloads and shots in $out/maker"
  exit 1
fi

echo "browser test: the importer's error tables, run on the importer built for Node.js"
WENDRAKE_TOOL_DIR="$root/build-web/cmake/node" "$build/wendrake_tests" \
  --gtest_filter='ImportTest.ErrorsAre*:ImportTest.Truncated*' >"$out/node-import.log" 2>&1 ||
  { cat "$out/node-import.log" >&2; echo "browser test: the Node.js importer failed the importer's error tables"; exit 1; }
grep -a -E '^\[  PASSED  \]' "$out/node-import.log" | sed 's/^/  /'
echo "browser test: passed in $((SECONDS - started)) s"
