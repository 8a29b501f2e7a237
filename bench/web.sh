#!/usr/bin/env bash
# web.sh -- the browser's figures: the site's size, the time to the first frame, and a frame's cost against a bare Emscripten SDL loop blitting the same tiles.
#
# Usage: bench/web.sh [FRAMES] [REPETITIONS] [LOADS]   (defaults 600, 7, 15)
# Installs what is missing (scripts/setup.sh browser), builds the shipped
# world's site with ./web.sh build and the floor (bench/web/FloorLoop.cpp) in
# build-web/bench/, serves the game's site and a copy of it running the floor
# on a free port of 127.0.0.1, and measures both in one headless Chromium
# (bench/web/frame-bench.mjs). Leaves the figures in build-web/results/web.json.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bin="$root/build-web"
scripts/setup.sh browser
if [ -d /usr/share/nodejs ]; then export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"; fi

echo "== the site of the shipped world"
./web.sh build -o "$bin/sites/game"

if ! cmake --preset web-bench >"$bin/bench-configure.log" 2>&1; then
  cat "$bin/bench-configure.log" >&2
  exit 1
fi
cmake --build "$bin/bench" --target wendrake_web_floor -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >/dev/null
rm -rf "$bin/sites/floor"
cp -R "$bin/sites/game" "$bin/sites/floor"
cp "$bin/bench/floor/wendrake.js" "$bin/bench/floor/wendrake.wasm" "$bin/sites/floor/"

npm ci --no-audit --no-fund --loglevel=error >/dev/null

mkdir -p "$bin/results"
source scripts/webserve.sh
trap ws_stop EXIT
ws_start "$bin/sites" "$bin/results/server.log"

echo "== machine: $(lscpu | sed -n 's/^Model name: *//p'), $(nproc) cores; load average $(cut -d' ' -f1-3 /proc/loadavg)"
node bench/web/frame-bench.mjs "${WS_URL}game/" "${WS_URL}floor/" "$@" | tee "$bin/results/web.txt"
sed -n 's/^json: //p' "$bin/results/web.txt" >"$bin/results/web.json"
