#!/usr/bin/env bash
# run.sh -- set up, build (in build-release/) and start the game, and build the map tools whose libraries are installed, from the repository root.
set -euo pipefail
source "$(dirname "$0")/scripts/lib/preamble.sh" root
# Only what the game needs: each tool is built where its libraries are
# installed (scripts/setup.sh build installs them), and left out, in one line
# saying why, where they are not.
scripts/setup.sh game
# The release preset (CMakePresets.json): build-release/, no tests. The
# manual pages and the changelog too, so that `cmake --install build-release`
# finds everything it installs.
cmake --preset release | { grep -- '^-- Left out: ' || true; }
cmake --build --preset release --target wendrake wendrake-tools wendrake-docs -j "$jobs" >/dev/null
# The repository's world, through the launcher as the build folder holds it
# (build-release/games/wendrake): it starts the game in this folder, on the
# display there is (the X display DISPLAY names, or Wayland), says "no
# display" and exits 1 where there is none instead of drawing in the
# terminal, keeps SDL from printing sound-card errors, and says why the game
# did not start.
if [ -x ./build-release/games/wendrake ]; then
  exec ./build-release/games/wendrake "$PWD"
fi
# Without the map tools' libraries there is no launcher: the same choice of
# drivers here, then the game itself from the repository root, where
# ./Maps/test.area and ./Resource/ninja.bmp resolve (the world folder's names
# are owned by world/GWorldLayout.h).
if [ -z "${SDL_VIDEODRIVER:-}" ]; then
  if [ -n "${DISPLAY:-}" ]; then export SDL_VIDEODRIVER=x11
  elif [ -n "${WAYLAND_DISPLAY:-}" ]; then export SDL_VIDEODRIVER=wayland
  else echo "wendrake: no display (DISPLAY and WAYLAND_DISPLAY are not set)" >&2; exit 1
  fi
fi
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
exec ./build-release/wendrake
