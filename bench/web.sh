#!/usr/bin/env bash
# web.sh -- the browser's figures: first frame, transfer and a walking frame's cost against a page that only presents one picture a frame, in one headless Chromium.
#
# Usage: bench/web.sh [FRAMES] [REPETITIONS] [LOADS]   (defaults 600, 5, 10)
# Installs what is missing (scripts/setup.sh browser), builds the shipped
# world's site with ./web.sh build and the bare SDL loop
# (bench/web/FloorLoop.cpp) in build-web/bench/, serves the game's site, the
# one-picture page (bench/web/present.html) and a copy of the game's site
# running the bare loop on a free port of 127.0.0.1, and measures them in one
# headless Chromium (bench/web/frame-bench.mjs). Leaves the figures in
# build-web/results/web.json.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bin="$root/build-web"
scripts/setup.sh browser
if [ -d /usr/share/nodejs ]; then export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"; fi

echo "== the site of the shipped world"
./web.sh build -o "$bin/sites/game"

# The bare loop links the same SDL as the game (scripts/sdl-from-source.sh, cached).
WENDRAKE_WEB_SDL="$(scripts/sdl-from-source.sh web)"
export WENDRAKE_WEB_SDL
if ! cmake --preset web-bench >"$bin/bench-configure.log" 2>&1; then
  cat "$bin/bench-configure.log" >&2
  exit 1
fi
cmake --build "$bin/bench" --target wendrake_web_floor -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >/dev/null
rm -rf "$bin/sites/floor" "$bin/sites/present"
cp -R "$bin/sites/game" "$bin/sites/floor"
rm -f "$bin/sites/floor/sw.js"  # the copy runs another program: no offline copy of it
cp "$bin/bench/floor/wendrake.js" "$bin/bench/floor/wendrake.wasm" "$bin/sites/floor/"
mkdir -p "$bin/sites/present"
cp bench/web/present.html "$bin/sites/present/index.html"

npm ci --no-audit --no-fund --loglevel=error >/dev/null

mkdir -p "$bin/results"
# serve.py counts the bytes it sends, for the transfer of a first visit.
export WENDRAKE_SERVE_COUNT="$bin/results/served.txt"
rm -f "$WENDRAKE_SERVE_COUNT"
source scripts/webserve.sh
trap ws_stop EXIT
ws_start "$bin/sites" "$bin/results/server.log"

echo "== machine: $(lscpu | sed -n 's/^Model name: *//p'), $(nproc) cores; load average $(cut -d' ' -f1-3 /proc/loadavg)"
node bench/web/frame-bench.mjs "${WS_URL}game/" "${WS_URL}present/" "${WS_URL}floor/" "$@" | tee "$bin/results/web.txt"
sed -n 's/^json: //p' "$bin/results/web.txt" >"$bin/results/web.json"
