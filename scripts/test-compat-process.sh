#!/usr/bin/env bash
# test-compat-process.sh -- the ctest cases that run the built game as a process, and the bitmap kinds, again on the SDL2-based compatibility layer.
#
# Usage: scripts/test-compat-process.sh    (after a build in build/)
# The main ctest run covers them on the classic SDL 1.2 library the game is
# built against; here the compatibility layer (scripts/sdl12-compat.sh) is put
# first on LD_LIBRARY_PATH, for the test runner and for the game it starts.
# The bitmap kinds (GSurfaceBitmapKindsTest) run in the test runner itself:
# the two libraries read bitmaps differently, and each kind must give the
# same pixels on both.
set -euo pipefail
source "$(dirname "$0")/lib/preamble.sh" root
scripts/setup.sh need test-window || { echo "compat process tests: not run: a tool above is missing" >&2; exit 1; }

compat="$(scripts/sdl12-compat.sh build)"
export LD_LIBRARY_PATH="$compat${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"

# The dynamic linker must now pick the compatibility layer for the game and
# for the test runner.
for program in build/wendrake build/wendrake_tests; do
  # Not grep -q: ldd cut off at the match would end with SIGPIPE (pipefail).
  if ! ldd "$program" | grep "=> $compat/libSDL-1.2.so.0" >/dev/null; then
    echo "compat process tests: $program would not load $compat/libSDL-1.2.so.0:" >&2
    ldd "$program" | grep -i sdl >&2
    exit 1
  fi
done
echo "compat process tests: build/wendrake and build/wendrake_tests load $compat/libSDL-1.2.so.0"
cd build
ctest -R 'Process|BitmapKinds' --no-tests=error --output-on-failure -j "$(nproc)"
