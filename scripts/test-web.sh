#!/usr/bin/env bash
# test-web.sh -- the browser test: the game built for the web, served on the loopback, played in headless Chromium with real keys.
#
# Usage: scripts/test-web.sh
# Needs a built build/ (wendrake-shotcheck, wendrake-firstframe) and
# what scripts/setup.sh test installs (emscripten, node-acorn, chromium,
# Node.js and npm). Writes a small generated world and a broken copy of it
# (its sprite sheet is not a bitmap), packs each into a site with
# ./web.sh build, adds a copy of the first site without its world.data,
# serves them on a free port of 127.0.0.1, installs
# puppeteer-core with npm ci (package-lock.json pins it) and runs
# tests/web/browser-test.mjs. Worlds, sites and canvas shots stay in
# build/web-test/. Where Chromium cannot start it says SKIPPED and why, and
# exits 0.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
build="$root/build"
out="$build/web-test"
started=$SECONDS

for f in wendrake-shotcheck wendrake-firstframe; do
  if [ ! -x "$build/$f" ]; then echo "browser test: $build/$f is missing; build first" >&2; exit 1; fi
done
rm -rf "$out"
mkdir -p "$out/sites"

echo "browser test: building the game for the web and packing the test worlds"
node tests/web/testworld.mjs "$out/world"
cp -R "$out/world" "$out/broken"
# The sprite sheet's name is owned by world/GWorldLayout.h.
printf 'not a bitmap\n' >"$out/broken/Resource/ninja.bmp"
export WENDRAKE_WERROR=ON  # as the desktop build in ./test.sh
./web.sh build "$out/world" -o "$out/sites/game" | sed 's/^/  /'
./web.sh build "$out/broken" -o "$out/sites/bad/broken" 2>/dev/null | sed 's/^/  /'
cp -R "$out/sites/game" "$out/sites/bad/no-world"
rm "$out/sites/bad/no-world/world.data"

npm ci --no-audit --no-fund --loglevel=error >"$out/npm.log" 2>&1 || { cat "$out/npm.log" >&2; exit 1; }

source scripts/webserve.sh
trap ws_stop EXIT
ws_start "$out/sites" "$out/server.log"

status=0
node tests/web/browser-test.mjs "${WS_URL}game/" "${WS_URL}bad/" "$out/world" "$build" "$out" 2>"$out/browser.err" || status=$?
case "$status" in
  0) echo "browser test: passed in $((SECONDS - started)) s" ;;
  77) echo "browser test: SKIPPED: $(tail -n 1 "$out/browser.err")" ;;
  *)
    cat "$out/browser.err" >&2
    echo "browser test: failed; shots and sites in $out"
    exit 1 ;;
esac
