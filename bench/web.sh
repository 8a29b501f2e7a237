#!/usr/bin/env bash
# web.sh -- the browser's figures: first visits on the loopback and on a slow link, transfer, and a walking frame's cost against a page that only presents one picture a frame, in one headless Chromium.
#
# Usage: bench/web.sh [FRAMES] [REPETITIONS] [LOADS]   (defaults 600, 5, 10)
# Installs what is missing (scripts/setup.sh browser), builds the shipped
# world's site with ./web.sh build and the bare SDL loop
# (bench/web/FloorLoop.cpp) in build-web/bench/, and serves, on a free port
# of 127.0.0.1 with scripts/serve.py: the game's site, a copy without its
# .br and .gz files (a host that does not compress), the one-picture page
# (bench/web/present.html), a copy running the bare loop, and a copy whose
# page fetches everything at once and nothing else (bench/web/fetch-all.html,
# the link's floor). With WENDRAKE_BENCH_BEFORE=REV it also builds the
# shipped world's site as revision REV of this repository had it (into
# build-web/before/, reusing this tree's browser builds of SDL and the
# libraries) and measures it beside the others. Then it measures them all in
# one headless Chromium (bench/web/frame-bench.mjs) and leaves the figures in
# build-web/results/web.json.
set -euo pipefail
source "$(dirname "$0")/../scripts/lib/preamble.sh" root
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
cmake --build "$bin/bench" --target wendrake_web_floor -j "$jobs" >/dev/null
rm -rf "$bin/sites/floor" "$bin/sites/present" "$bin/sites/plain" "$bin/sites/link" "$bin/sites/before"
# Copies of the game's site that run another program, or are no site: no
# offline copy of their own.
copy_site() { cp -R "$bin/sites/game" "$bin/sites/$1"; rm -f "$bin/sites/$1"/sw.js*; }
copy_site floor
cp "$bin/bench/floor/wendrake.js" "$bin/bench/floor/wendrake.wasm" "$bin/sites/floor/"
rm -f "$bin/sites/floor"/wendrake.js.* "$bin/sites/floor"/wendrake.wasm.*
cp -R "$bin/sites/game" "$bin/sites/plain"
find "$bin/sites/plain" \( -name '*.br' -o -name '*.gz' \) -delete
copy_site link
cp bench/web/fetch-all.html "$bin/sites/link/index.html"
rm -f "$bin/sites/link"/index.html.*
mkdir -p "$bin/sites/present"
cp bench/web/present.html "$bin/sites/present/index.html"

if [ -n "${WENDRAKE_BENCH_BEFORE:-}" ]; then
  echo "== the site as $WENDRAKE_BENCH_BEFORE built it"
  src="$bin/before/src"
  rm -rf "$bin/before"
  mkdir -p "$src/build-web/sdl" "$src/build-web/libs"
  git -C "$root" archive "$WENDRAKE_BENCH_BEFORE" | tar -x -C "$src"
  # Its scripts take these builds where they are the same scripts' (each
  # build is keyed by its script's hash), and build their own where not.
  cp -a "$bin/sdl/prefix" "$src/build-web/sdl/"
  cp -a "$bin/libs/prefix" "$src/build-web/libs/"
  (cd "$src" && ./web.sh build -o "$bin/sites/before") >"$bin/before/build.log" 2>&1 ||
    { cat "$bin/before/build.log" >&2; exit 1; }
fi

npm ci --no-audit --no-fund --loglevel=error >/dev/null

mkdir -p "$bin/results"
# serve.py counts the bytes it sends, for the transfer of a first visit.
export WENDRAKE_SERVE_COUNT="$bin/results/served.txt"
rm -f "$WENDRAKE_SERVE_COUNT"
source scripts/lib/site-server.sh
trap ws_stop EXIT
ws_start "$bin/sites" "$bin/results/server.log"

echo "== machine: $(lscpu | sed -n 's/^Model name: *//p'), $(nproc) cores; load average $(cut -d' ' -f1-3 /proc/loadavg)"
node bench/web/frame-bench.mjs "$WS_URL" "$@" | tee "$bin/results/web.txt"
sed -n 's/^json: //p' "$bin/results/web.txt" >"$bin/results/web.json"
