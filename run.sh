#!/usr/bin/env bash
# run.sh -- set up, build and start the game (and build the map tools) from the repository root.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh build
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target wendrake wendrake-tools -j "$(nproc)" >/dev/null
# The repository's world, through the launcher as the build folder holds it
# (build/games/wendrake): it starts the game in this folder, on the display
# there is (the X display DISPLAY names, or Wayland), says "no display" and
# exits 1 where there is none instead of drawing in the terminal, keeps SDL
# from printing sound-card errors, and says why the game did not start.
exec ./build/games/wendrake "$PWD"
