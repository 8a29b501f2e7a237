#!/usr/bin/env bash
# maker.sh -- the maker page's figures: a large map's picture after its import and the tab's memory, and the findings after a stroke, each beside what the page did before, in headless Chromium.
#
# Usage: bench/maker.sh [REPETITIONS]   (default 3)
# Installs what is missing (scripts/setup.sh browser), builds the site with
# the maker (./web.sh build) into build-web/sites/maker, serves it on a free
# port of 127.0.0.1 and measures it (bench/web/maker-bench.mjs) on islands of
# 400, 1000 and 160 tiles a side written into build-web/bench-maps/. Leaves
# the figures in build-web/results/maker.json.
set -euo pipefail
source "$(dirname "$0")/../scripts/lib/preamble.sh" root
bin="$root/build-web"
scripts/setup.sh browser
if [ -d /usr/share/nodejs ]; then export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"; fi

echo "== the site with the maker"
./web.sh build -o "$bin/sites/maker"
npm ci --no-audit --no-fund --loglevel=error >/dev/null

mkdir -p "$bin/results" "$bin/bench-maps"
source scripts/lib/site-server.sh
trap ws_stop EXIT
ws_start "$bin/sites/maker" "$bin/results/maker-server.log"

echo "== machine: $(lscpu | sed -n 's/^Model name: *//p'), $(nproc) cores; load average $(cut -d' ' -f1-3 /proc/loadavg)"
node bench/web/maker-bench.mjs "$WS_URL" "$bin/bench-maps" "$@" | tee "$bin/results/maker.txt"
sed -n 's/^json: //p' "$bin/results/maker.txt" >"$bin/results/maker.json"
