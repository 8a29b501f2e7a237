#!/usr/bin/env bash
# screenshot-page.sh -- take a screenshot of the game's page in headless Chromium into docs/web.png: the ninja mid-walk on the lake's bridge.
#
# Usage: scripts/screenshot-page.sh [OUT.png]
# Builds the shipped world's site (./web.sh build), serves it on a free port
# of 127.0.0.1 and walks the ninja with held arrow keys, as a player would,
# from the start to the bridge; the page is caught while a key is still held.
set -euo pipefail
source "$(dirname "$0")/lib/preamble.sh" root
shot="${1:-$root/docs/web.png}"
scripts/setup.sh browser
./web.sh build -o build-web/sites/screenshot >/dev/null
npm ci --no-audit --no-fund --loglevel=error >/dev/null
source scripts/lib/site-server.sh
trap ws_stop EXIT
mkdir -p "$(dirname "$shot")"
ws_start build-web/sites "$(mktemp)"
node scripts/screenshot-page.mjs "${WS_URL}screenshot/" "$shot"
echo "screenshot: $shot"
