#!/usr/bin/env bash
# setup.sh -- install what building, testing or benchmarking the game needs, on Debian or Ubuntu.
#
# Usage: scripts/setup.sh build|test|bench|package|web|browser
#   build:   scripts/packages/build*.txt (the game and its tools)
#   test:    those, web.txt and every scripts/packages/test-*.txt (one per test stage)
#   bench:   those and bench.txt
#   package: those and package.txt (./package.sh)
#   web:     web.txt alone (./web.sh: the browser build and its site)
#   browser: web.txt and test-web.txt (the browser build and headless Chromium: bench/web.sh)
# Installs only what is missing, through sudo when not root, and says what and why.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
lists=()
if [ "${1:-build}" != web ] && [ "${1:-build}" != browser ]; then
  for f in "$here"/packages/build*.txt; do [ -e "$f" ] && lists+=("$f"); done
fi
case "${1:-build}" in
  build) ;;
  test)
    lists+=("$here/packages/web.txt")
    for f in "$here"/packages/test-*.txt; do [ -e "$f" ] && lists+=("$f"); done ;;
  bench) lists+=("$here/packages/bench.txt") ;;
  package) lists+=("$here/packages/package.txt") ;;
  web) lists+=("$here/packages/web.txt") ;;
  browser) lists+=("$here/packages/web.txt" "$here/packages/test-web.txt") ;;
  *) echo "usage: $0 build|test|bench|package|web|browser" >&2; exit 2 ;;
esac

missing=()
whys=()
while IFS= read -r line; do
  case "$line" in ''|'#'*) continue ;; esac
  pkg="${line%%:*}"
  why="${line#*:}"
  # Node.js builds from outside Debian carry npm inside their nodejs package
  # and conflict with Debian's npm: any npm will do.
  if [ "$pkg" = npm ] && command -v npm >/dev/null 2>&1; then continue; fi
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
    whys+=("${why# }")
  fi
done < <(cat "${lists[@]}")
[ ${#missing[@]} -eq 0 ] && exit 0

if ! command -v apt-get >/dev/null 2>&1 || ! command -v dpkg-query >/dev/null 2>&1; then
  echo "wendrake: this is not a Debian or Ubuntu system; please install these yourself:" >&2
  for i in "${!missing[@]}"; do echo "  ${missing[$i]}: ${whys[$i]}" >&2; done
  exit 1
fi

echo "wendrake: installing what is missing:"
for i in "${!missing[@]}"; do echo "  ${missing[$i]}: ${whys[$i]}"; done
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
  echo "wendrake: installing packages needs root, so this goes through sudo"
fi
export DEBIAN_FRONTEND=noninteractive
# Refresh the package lists only when installing from the current ones fails.
if ! $sudo apt-get install -y -q "${missing[@]}" </dev/null; then
  $sudo apt-get update -q </dev/null
  $sudo apt-get install -y -q "${missing[@]}" </dev/null
fi
