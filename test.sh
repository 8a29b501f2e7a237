#!/usr/bin/env bash
# test.sh -- set up, build and run the whole test suite headless; non-zero on any failure.
#
# Usage: ./test.sh [--quick]
#   --quick  only the build and the unit and in-process suite (ctest in build/), a minute or so
# Builds with every core; CMAKE_BUILD_PARALLEL_LEVEL=N uses N.
set -euo pipefail
source "$(dirname "$0")/scripts/lib/preamble.sh" root
quick=0
case "${1:-}" in
  "") ;;
  --quick) quick=1 ;;
  -h|--help) sed -n '2,5s/^# \{0,1\}//p' "$0"; exit 0 ;;
  *) echo "usage: ./test.sh [--quick]" >&2; exit 2 ;;
esac
scripts/setup.sh test

headless
# Every core (CMAKE_BUILD_PARALLEL_LEVEL=N asks for N jobs instead).

# The dev preset (CMakePresets.json): build/, warnings as errors, the tests.
# Only the lines saying what is left out (and why) are shown.
cmake --preset dev | { grep -- '^-- Left out: ' || true; }
cmake --build --preset dev -j "$jobs"
ctest --preset dev -j "$jobs"
[ "$quick" -eq 1 ] && exit 0

# The tree itself: the C++ sources laid out as .clang-format says; setup.sh
# where no Debian package tools are; the game configured and built where
# pkg-config finds only SDL 1.2 and no other library or program is in view.
scripts/check-format.sh
scripts/test-setup.sh
scripts/test-game-alone.sh

# The game as players get it: a real X window under Xvfb, real keys, the close
# button and signals, once on the classic SDL 1.2 and once on the SDL2-based
# compatibility layer; then the process-level ctest cases on that layer too.
scripts/test-window.sh
scripts/test-compat-process.sh

# The map tools and the Tiled extension in the real Tiled editor: its re-saves
# of the exporter's maps, the "wendrake world" format from its command line,
# and F5 and Shift+F5 in its window under Xvfb (SKIPPED where Tiled cannot run).
scripts/test-tiled.sh

# The Debian package (./package.sh): lintian, desktop-file-validate and
# appstreamcli on what it holds, then the game played from its unpacked files.
scripts/test-package.sh

# The Windows zip (./package.sh --windows): one folder of 64-bit programs
# that need no DLL but Windows' own; then under Wine, in a fresh prefix and
# Xvfb, the window scenario on a small world given as a folder, the shipped
# world from the unzipped folder, Ctrl+C, the tools' files and words against
# Linux's and the bad-input table's statuses (SKIPPED where Wine cannot run).
scripts/test-windows.sh

# The game in the browser: built with Emscripten from a small generated world,
# served on the loopback, played in headless Chromium with real key and touch
# events and a stand-in gamepad, in windows of many sizes and offline, its
# first frame compared with the desktop's, once in a worker drawing on the
# canvas and once on the page's own thread; hostile world.data files; what
# ./web.sh build refuses and the web server's limits (SKIPPED where Chromium
# cannot start).
scripts/test-web.sh

# The benchmarks are built, not run: ./bench.sh runs them.
scripts/test-bench-build.sh

# Robustness: the whole suite again with ASan + UBSan, the four fuzz targets
# for a minute each (at once), the game under valgrind's memcheck on the
# shipped world, and a short soak run (the long one is scripts/soak.sh).
scripts/test-sanitize.sh
scripts/fuzz.sh 60
scripts/test-memcheck.sh
scripts/soak.sh 50000
