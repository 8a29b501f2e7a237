#!/usr/bin/env bash
# run.sh -- set up, build and start the game (and build the map tools) from the repository root.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh build
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target wendrake wendrake-tools -j "$(nproc)" >/dev/null
# From the repository root, so that ./Maps/test.area and ./Resource/ninja.bmp resolve
# (the world folder's names are owned by world/GWorldLayout.h).
exec ./build/wendrake
