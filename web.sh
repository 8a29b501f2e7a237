#!/usr/bin/env bash
# web.sh -- build the game for the browser and serve it on http://127.0.0.1:8000/, or pack any world folder into a static site.
#
# Usage:
#   ./web.sh                                      build the shipped world's site and serve it on the loopback
#   ./web.sh build [WORLD_FOLDER] [-o SITE_FOLDER] [--no-maker]
#       build only: the game (in build-web/) and a self-contained site made of
#       WORLD_FOLDER's Maps/ and Resource/ (default: this repository's, the
#       shipped world), in SITE_FOLDER (default: build-web/site/); then print
#       the site's path and size. Any static web host can serve the folder.
#       The site has the maker page too (maker.html, linked from the game's
#       page), which turns a Tiled map into a world in the browser; with
#       --no-maker it has neither the page nor the link.
#       A world the game would not start is refused (status 1) with the first
#       error wendrake-check finds, and so is a world holding anything but
#       folders and regular files (a link, a FIFO, a device), named.
# Installs what is missing first (scripts/setup.sh web: Debian's emscripten,
# node-acorn and dpkg-dev; scripts/setup.sh build for the checker), saying
# what and why. The first build fetches the sources of SDL 1.2 and of the
# map tools' libraries through apt and builds them for the browser
# (scripts/sdl-from-source.sh, scripts/libs-from-source.sh), once. WENDRAKE_PORT=N serves on port N
# instead of 8000; WENDRAKE_WERROR=ON builds with warnings as errors.
set -euo pipefail
source "$(dirname "$0")/scripts/lib/preamble.sh" here
bin="$root/build-web"

usage() {
  echo "usage: ./web.sh                                  build the shipped world and serve it on http://127.0.0.1:8000/"
  echo "       ./web.sh build [WORLD_FOLDER] [-o SITE_FOLDER] [--no-maker]"
}
fail() { echo "web.sh: $*" >&2; exit 1; }

# Debian's emscripten finds its JavaScript parser (node-acorn) only there.
if [ -d /usr/share/nodejs ]; then export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"; fi

# The game for the browser: build-web/cmake/wendrake.js and wendrake.wasm,
# linked against the classic SDL 1.2 built for it by scripts/sdl-from-source.sh; the
# maker page's wendrake-maker.js and .wasm and the importer for Node.js
# (wendrake-import.js, node/wendrake-import), on the libraries
# scripts/libs-from-source.sh builds.
build_game() {
  "$root/scripts/setup.sh" web
  mkdir -p "$bin"
  WENDRAKE_WEB_SDL="$("$root/scripts/sdl-from-source.sh" web "$bin")" || fail "could not build SDL for the browser"
  WENDRAKE_WEB_LIBS="$("$root/scripts/libs-from-source.sh" web "$bin")" || fail "could not build the map tools' libraries for the browser"
  export WENDRAKE_WEB_SDL WENDRAKE_WEB_LIBS
  # The web preset (CMakePresets.json); what CMake says is kept in a log, shown when it fails.
  if ! cmake -S "$root" --preset web -DWENDRAKE_WERROR="${WENDRAKE_WERROR:-OFF}" >"$bin/configure.log" 2>&1; then
    cat "$bin/configure.log" >&2
    fail "could not configure the browser build"
  fi
  cmake --build "$bin/cmake" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >"$bin/build.log" 2>&1 || { cat "$bin/build.log" >&2; fail "could not build the game for the browser"; }
}

# The checker the world goes through before it is packed: $WENDRAKE_CHECK
# where set (the tests point it at their build), else the desktop
# wendrake-check built from this tree in build-web/check/.
checker() {
  if [ -n "${WENDRAKE_CHECK:-}" ]; then echo "$WENDRAKE_CHECK"; return; fi
  "$root/scripts/setup.sh" build >&2
  if ! cmake -S "$root" --preset web-check >"$bin/check-configure.log" 2>&1 ||
     ! cmake --build "$bin/check" --target wendrake-check -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >"$bin/check-build.log" 2>&1; then
    cat "$bin/check-configure.log" "$bin/check-build.log" >&2
    fail "could not build wendrake-check, which checks the world first"
  fi
  echo "$bin/check/wendrake-check"
}

# bytes of the files named, added up
bytes() { local total=0 f; for f in "$@"; do total=$((total + $(stat -c %s -- "$f"))); done; echo "$total"; }
kb() { awk -v b="$1" 'BEGIN { printf "%.0f kB", b / 1000 }'; }

# The folders a site's files are taken from, first match first (web/site.js
# names the files): the page bundled into the build's working folder, the
# page's own files and the maker's, the game and the maker built, the icons.
site_sources() {
  echo "$pack_tmp" "$root/web" "$bin/cmake" "$bin/icons"
}
# The maker page's files in the site, which it has apart from the offline
# copy: the game page's first visit never fetches them.
maker_files() {
  node --input-type=module -e 'import { pathToFileURL } from "node:url";
    console.log((await import(pathToFileURL(process.argv[1]))).MakerFiles.join("\n"));' "$root/web/site.js"
}

# The temporary folder of build_site, removed however it ends. A build
# killed outright (SIGKILL) cannot remove its own, so each holds a lock on
# the file "owner" inside it for as long as it runs (and its children with
# it); the next build removes every build-web/pack.* whose lock it can take.
# One lock on build-web/pack.lock keeps a new folder from being swept before
# its owner has locked it.
pack_tmp=""
remove_pack_tmp() { if [ -n "$pack_tmp" ]; then rm -rf -- "$pack_tmp"; pack_tmp=""; fi; }
make_pack_tmp() {
  local stale owner_fd sweep_fd
  exec {sweep_fd}>"$bin/pack.lock"
  flock "$sweep_fd"
  for stale in "$bin"/pack.??????; do
    [ -d "$stale" ] && [ ! -L "$stale" ] || continue
    if flock -n "$stale/owner" true 2>/dev/null; then rm -rf -- "$stale"; fi
  done
  pack_tmp="$(mktemp -d "$bin/pack.XXXXXX")"
  exec {owner_fd}>"$pack_tmp/owner"
  flock -n "$owner_fd" || fail "could not lock $pack_tmp/owner"
  flock -u "$sweep_fd"
  exec {sweep_fd}>&-
}

# Packs the world in folder $1 and the page into site folder $2, with the
# checker $3. The world is copied first (its regular files only: a link, a
# FIFO or a device is refused, naming it), the copy goes through the checker,
# which sees exactly what the page will, and a world the game would not start
# is refused with the checker's first error; then the copy is packed. Only
# the site's own files are written there, each renamed into place (a link
# there is replaced, not written through); nothing else in it is touched.
build_site() {
  local world="$1" site="$2" check="$3" maker="$4" tmp
  [ -d "$world" ] || fail "no world folder '$world'"
  # The world folder's names are owned by world/GWorldLayout.h.
  trap remove_pack_tmp EXIT
  make_pack_tmp
  tmp="$pack_tmp"
  python3 "$root/scripts/pack-site.py" stage "$world" "$tmp/world" || exit 1

  local said status=0
  said="$(cd -- "$tmp/world" && "$check" 2>&1)" || status=$?
  if [ "$status" -ne 0 ]; then
    local first
    first="$(printf '%s\n' "$said" | grep -a -m 1 ': error: ' || printf '%s\n' "$said" | head -n 1)"
    [ "$status" -eq 1 ] && [ -n "$first" ] || fail "wendrake-check could not check '$world' (status $status): $said"
    fail "'$world' is not a world the game would start (its Maps/ and Resource/ as a site has them): $first"
  fi
  printf '%s\n' "$said" | grep -a ': warning: ' | sed 's/^/web.sh: note: /' >&2 || true

  node "$root/scripts/site.mjs" bundle "$root/web/page.js" "$tmp/page.js" || exit 1
  mkdir -p "$bin/icons"
  cp -- "$root/packaging/icons/hicolor/192x192/apps/wendrake.png" "$bin/icons/icon-192.png"
  cp -- "$root/packaging/icons/hicolor/512x512/apps/wendrake.png" "$bin/icons/icon-512.png"
  mkdir -p -- "$site"
  site="$(cd -- "$site" && pwd)"
  local flags=()
  [ "$maker" = yes ] || flags=(--no-maker)
  # shellcheck disable=SC2046
  node "$root/scripts/site.mjs" site "${flags[@]}" "$site" "$tmp/world" $(site_sources) >/dev/null || exit 1
  remove_pack_tmp
  trap - EXIT

  local game data page
  game="$(bytes "$site/wendrake.js" "$site/wendrake.wasm")"
  data="$(bytes "$site/world.data")"
  page="$(bytes "$site/index.html" "$site/page.js" "$site/sw.js" "$site/manifest.webmanifest" "$site/icon-192.png" \
    "$site/icon-512.png")"
  # What a host that sends the .br files sends instead (the world and the
  # icons are compressed already).
  local br=0 f
  for f in wendrake.js wendrake.wasm index.html page.js sw.js manifest.webmanifest; do
    br=$((br + $(stat -c %s -- "$site/$f.br")))
  done
  br=$((br + data + $(bytes "$site/icon-192.png" "$site/icon-512.png")))
  echo "site: $site"
  echo "size: $(kb $((game + data + page))) (game $(kb "$game"), world $(kb "$data"), page $(kb "$page")); $(kb "$br") from a host that sends its .br files"
  if [ "$maker" = yes ]; then
    # shellcheck disable=SC2046
    echo "maker: $(kb "$(bytes $(for f in $(maker_files); do echo "$site/$f"; done))") more, fetched only by maker.html"
  fi
}

case "${1:-}" in
  "")
    build_game
    check="$(checker)" || exit 1
    build_site "$root" "$bin/site" "$check" yes
    exec python3 "$root/scripts/serve.py" "$bin/site" "${WENDRAKE_PORT:-8000}"
    ;;
  build)
    shift
    world="" site="" maker=yes
    while [ $# -gt 0 ]; do
      case "$1" in
        --no-maker) maker=no; shift ;;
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
    check="$(checker)" || exit 1
    build_site "${world:-$root}" "${site:-$bin/site}" "$check" "$maker"
    ;;
  -h|--help) usage ;;
  *) usage >&2; exit 2 ;;
esac
