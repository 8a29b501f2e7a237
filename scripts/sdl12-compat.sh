#!/usr/bin/env bash
# sdl12-compat.sh -- unpack Debian's SDL2-based SDL 1.2 compatibility layer into the build folder, installing nothing.
#
# Usage: scripts/sdl12-compat.sh [BUILD-DIR]     (default: build)
# Prints the folder that holds its libSDL-1.2.so.0; run the game with that on
# LD_LIBRARY_PATH to have it load the compatibility layer instead of the
# classic library it was built against. The layer's development package
# conflicts with the classic one, so the system's packages stay as they are;
# it needs libSDL2 at run time (libsdl2-2.0-0, in scripts/packages/test-window.txt).
set -euo pipefail

build="${1:-build}"
dest="$build/sdl12-compat"

find_lib() {
  if [ -d "$dest" ]; then find "$dest" -name 'libSDL-1.2.so.0' -printf '%h\n' | head -n 1; fi
}

lib="$(find_lib)"
if [ -z "$lib" ]; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  mkdir -p "$dest/deb"
  dl="$(mktemp -d)"
  chmod 755 "$dl"  # apt fetches as its own unprivileged user when it can reach the folder
  trap 'rm -rf "$dl"' EXIT
  # A fresh machine may have no package lists yet: refresh them once and retry.
  if ! (cd "$dl" && apt-get download -q libsdl1.2-compat) >"$dest/download.log" 2>&1; then
    $sudo apt-get update -q </dev/null >>"$dest/download.log" 2>&1 || true
    if ! (cd "$dl" && apt-get download -q libsdl1.2-compat) >>"$dest/download.log" 2>&1; then
      echo "sdl12-compat: cannot download libsdl1.2-compat:" >&2
      tail -n 5 "$dest/download.log" >&2
      exit 1
    fi
  fi
  mv "$dl"/libsdl1.2-compat_*.deb "$dest/deb/"
  for deb in "$dest"/deb/libsdl1.2-compat_*.deb; do dpkg-deb -x "$deb" "$dest"; done
  lib="$(find_lib)"
  if [ -z "$lib" ]; then
    echo "sdl12-compat: the package holds no libSDL-1.2.so.0" >&2
    exit 1
  fi
fi
cd "$lib" && pwd
