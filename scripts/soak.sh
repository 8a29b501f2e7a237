#!/usr/bin/env bash
# soak.sh -- build wendrake-soak and run the game's objects for FRAMES frames of random arrow keys on the shipped world; prints its figures.
#
# Usage: scripts/soak.sh [FRAMES] [SEED] [DATA_FOLDER]
#   FRAMES       frames to run (default 1000000)
#   SEED         the key and frame-gap sequence (default: the program's own)
#   DATA_FOLDER  the folder holding Maps/ and Resource/ (default: the repository root)
# Fails, with a description of the frame, on the first broken check; see
# tests/soak/SoakMain.cpp for what is checked.
set -euo pipefail
source "$(dirname "$0")/lib/preamble.sh" root
frames="${1:-1000000}"
seed="${2:-}"
data="${3:-$root}"

cmake --preset dev >/dev/null
cmake --build --preset dev --target wendrake-soak -j "$jobs" >/dev/null

args=(--frames "$frames" --quiet)
[ -n "$seed" ] && args+=(--seed "$seed")
cd "$data"
headless
start=$(date +%s)
"$root/build/wendrake-soak" "${args[@]}"
echo "  $(( $(date +%s) - start )) s of wall time"
