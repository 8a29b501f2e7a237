#!/usr/bin/env bash
# run.sh -- set up, build (in build-release/) and start the game, and build the map tools whose libraries are installed, from the repository root.
set -euo pipefail
cd "$(dirname "$0")"
# Only what the game needs: each tool is built where its libraries are
# installed (scripts/setup.sh build installs them), and left out, in one line
# saying why, where they are not.
scripts/setup.sh game
# The release preset (CMakePresets.json): build-release/, no tests.
cmake --preset release | { grep -- '^-- Left out: ' || true; }
cmake --build --preset release --target wendrake wendrake-tools -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >/dev/null
# From the repository root, so that ./Maps/test.area and ./Resource/ninja.bmp resolve.
exec ./build-release/wendrake
