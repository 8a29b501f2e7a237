#!/usr/bin/env bash
# test-memcheck.sh -- the game under valgrind's memcheck on the shipped world: no invalid access, no leak of the game's own memory.
#
# Usage: scripts/test-memcheck.sh [DATA_FOLDER]   (default: the repository root, which holds Maps/ and Resource/)
# Two runs, both on the dummy drivers:
#  1. wendrake-soak: the game's own Init, 400 frames of random arrow keys
#     pushed through SDL's event queue and dispatched as the game does, each
#     frame updated and drawn, then the game's own Cleanup;
#  2. the real game binary for a few seconds, then a quit request (SIGTERM,
#     which SDL turns into its quit event): the real start-up, loop and quit
#     path, which must exit 0.
# Any invalid read or write, use of uninitialised memory, or memory lost
# ("definitely" or "indirectly") fails the run. Memory SDL keeps reachable
# until exit (its thread's mutex) is not a loss and needs no suppression.
set -euo pipefail
source "$(dirname "$0")/lib/preamble.sh" root
data="${1:-$root}"
# The world folder's names are owned by world/GWorldLayout.h.
[ -f "$data/Maps/test.area" ] && [ -f "$data/Resource/ninja.bmp" ] || {
  echo "test-memcheck: no Maps/test.area and Resource/ninja.bmp under $data" >&2
  exit 1
}

cmake --preset dev >/dev/null
cmake --build --preset dev --target wendrake wendrake-soak -j "$jobs" >/dev/null

headless
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
memcheck=(valgrind --tool=memcheck --error-exitcode=99 --leak-check=full
          --errors-for-leak-kinds=definite,indirect --show-leak-kinds=definite,indirect
          --num-callers=30)

failed=0
cd "$data"
status=0
"${memcheck[@]}" --log-file="$logs/soak.log" "$root/build/wendrake-soak" --frames 400 --render-every 1 --quiet \
  >"$logs/soak.out" || status=$?
if [ "$status" -ne 0 ]; then
  echo "test-memcheck: the driven game under memcheck ended with status $status" >&2
  cat "$logs/soak.out" "$logs/soak.log" >&2
  failed=1
else
  echo "memcheck, driven game: $(grep -m1 -o '[0-9]* frames' "$logs/soak.out") with arrow keys;" \
       "$(grep -o 'ERROR SUMMARY: [0-9]* errors' "$logs/soak.log")"
fi

# --preserve-status: the game's own exit status (0 after the quit request),
# or valgrind's 99 when it found something.
status=0
timeout --preserve-status -s TERM 6 "${memcheck[@]}" --log-file="$logs/game.log" "$root/build/wendrake" \
  </dev/null >"$logs/game.out" 2>&1 || status=$?
if [ "$status" -ne 0 ] || [ -s "$logs/game.out" ]; then
  echo "test-memcheck: the game under memcheck ended with status $status (0 expected after the quit request)" >&2
  cat "$logs/game.out" "$logs/game.log" >&2
  failed=1
else
  echo "memcheck, real game: quit request after 6 s, exit 0;" \
       "$(grep -o 'ERROR SUMMARY: [0-9]* errors' "$logs/game.log")"
fi
exit "$failed"
