#!/usr/bin/env bash
# web.sh -- build the game for the browser and serve it on http://127.0.0.1:8000/, or pack any world folder into a static site.
#
# Usage:
#   ./web.sh                                      build the shipped world's site and serve it on the loopback
#   ./web.sh build [WORLD_FOLDER] [-o SITE_FOLDER]
#       build only: the game (in build-web/) and a self-contained site made of
#       WORLD_FOLDER's Maps/ and Resource/ (default: this repository's, the
#       shipped world), in SITE_FOLDER (default: build-web/site/); then print
#       the site's path and size. Any static web host can serve the folder.
# Installs what is missing first (scripts/setup.sh web: Debian's emscripten
# and node-acorn), saying what and why. WENDRAKE_PORT=N serves on port N
# instead of 8000; WENDRAKE_WERROR=ON builds with warnings as errors.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
bin="$root/build-web"

usage() {
  echo "usage: ./web.sh                                  build the shipped world and serve it on http://127.0.0.1:8000/"
  echo "       ./web.sh build [WORLD_FOLDER] [-o SITE_FOLDER]"
}
fail() { echo "web.sh: $*" >&2; exit 1; }

# Debian's emscripten finds its JavaScript parser (node-acorn) only there.
if [ -d /usr/share/nodejs ]; then export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"; fi

# The game for the browser: build-web/cmake/wendrake.js and wendrake.wasm.
build_game() {
  "$root/scripts/setup.sh" web
  local jobs
  jobs="$(nproc)"; [ "$jobs" -gt 4 ] && jobs=4
  mkdir -p "$bin"
  # emcmake says what it runs on stderr: kept in a log, shown when it fails.
  if ! emcmake cmake -S "$root" -B "$bin/cmake" -DCMAKE_BUILD_TYPE=Release -DWENDRAKE_TESTS=OFF \
      -DWENDRAKE_TOOLS=OFF -DWENDRAKE_WERROR="${WENDRAKE_WERROR:-OFF}" >"$bin/configure.log" 2>&1; then
    cat "$bin/configure.log" >&2
    fail "could not configure the browser build"
  fi
  cmake --build "$bin/cmake" -j "$jobs" >/dev/null
}

# bytes of the files named, added up
bytes() { local total=0 f; for f in "$@"; do total=$((total + $(stat -c %s -- "$f"))); done; echo "$total"; }
kb() { awk -v b="$1" 'BEGIN { printf "%.0f kB", b / 1000 }'; }

# Packs the world in folder $1 and the page into site folder $2. Only the
# site's own six files are written there; nothing else in it is touched.
build_site() {
  local world="$1" site="$2" f
  [ -d "$world" ] || fail "no world folder '$world'"
  # The world folder's names are owned by world/GWorldLayout.h.
  for f in Maps Resource; do
    [ -d "$world/$f" ] || fail "'$world' has no $f/ folder: a world folder holds Maps/ (test.area, the tileset and the maps) and Resource/ (ninja.bmp)"
  done
  for f in Maps/test.area Resource/ninja.bmp; do
    [ -f "$world/$f" ] || echo "web.sh: note: '$world' has no $f; the page will say that the game could not start" >&2
  done
  mkdir -p -- "$site"
  site="$(cd -- "$site" && pwd)"

  local packager tmp
  packager="$(em-config EMSCRIPTEN_ROOT)/tools/file_packager.py"
  tmp="$(mktemp -d "$bin/pack.XXXXXX")"
  # The packer runs inside the world folder and is only ever handed fixed
  # names, so no folder name can read as one of its options. Inside the page
  # the files sit at /Maps and /Resource, and the game starts in /.
  if ! (cd -- "$world" && python3 "$packager" "$tmp/world.data" --preload Maps@/Maps Resource@/Resource \
          --js-output="$tmp/world.js" >"$tmp/packer.log" 2>&1); then
    cat "$tmp/packer.log" >&2
    rm -rf -- "$tmp"
    fail "could not pack the world in '$world'"
  fi
  cp -- "$root/web/index.html" "$root/web/page.js" "$bin/cmake/wendrake.js" "$bin/cmake/wendrake.wasm" \
    "$tmp/world.js" "$tmp/world.data" "$site/"
  rm -rf -- "$tmp"

  local game data page
  game="$(bytes "$site/wendrake.js" "$site/wendrake.wasm")"
  data="$(bytes "$site/world.js" "$site/world.data")"
  page="$(bytes "$site/index.html" "$site/page.js")"
  echo "site: $site"
  echo "size: $(kb $((game + data + page))) (game $(kb "$game"), world $(kb "$data"), page $(kb "$page"))"
}

case "${1:-}" in
  "")
    build_game
    build_site "$root" "$bin/site"
    exec python3 "$root/scripts/serve.py" "$bin/site" "${WENDRAKE_PORT:-8000}"
    ;;
  build)
    shift
    world="" site=""
    while [ $# -gt 0 ]; do
      case "$1" in
        -o) [ $# -ge 2 ] || fail "-o needs a folder"; site="$2"; shift 2 ;;
        -o*) site="${1#-o}"; shift ;;
        -h|--help) usage; exit 0 ;;
        --)
          shift
          for f in "$@"; do [ -z "$world" ] || fail "one world folder at most"; world="$f"; done
          break ;;
        -*) usage >&2; exit 2 ;;
        *) [ -z "$world" ] || fail "one world folder at most"; world="$1"; shift ;;
      esac
    done
    build_game
    build_site "${world:-$root}" "${site:-$bin/site}"
    ;;
  -h|--help) usage ;;
  *) usage >&2; exit 2 ;;
esac
