#!/usr/bin/env bash
# test-compat-process.sh -- the ctest cases that run the built game as a process, again on the SDL2-based compatibility layer.
#
# Usage: scripts/test-compat-process.sh    (after a build in build/)
# The main ctest run covers them on the classic SDL 1.2 library the game is
# built against; here the compatibility layer (scripts/sdl12-compat.sh) is put
# first on LD_LIBRARY_PATH, for the test runner and for the game it starts.
set -euo pipefail
cd "$(dirname "$0")/.."

compat="$(scripts/sdl12-compat.sh build)"
export LD_LIBRARY_PATH="$compat${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"

# The dynamic linker must now pick the compatibility layer for the game.
if ! ldd build/wendrake | grep -q "=> $compat/libSDL-1.2.so.0"; then
  echo "compat process tests: the game would not load $compat/libSDL-1.2.so.0:" >&2
  ldd build/wendrake | grep -i sdl >&2
  exit 1
fi
echo "compat process tests: build/wendrake loads $compat/libSDL-1.2.so.0"
cd build
ctest -R Process --no-tests=error --output-on-failure -j "$(nproc)"
