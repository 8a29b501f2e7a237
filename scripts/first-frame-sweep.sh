#!/usr/bin/env bash
# first-frame-sweep.sh -- what an arrow held through a slow start does: the soak's first frame at many gaps and seeds.
#
# Usage: scripts/first-frame-sweep.sh [DATA_FOLDER] [SEEDS]
#   DATA_FOLDER  the folder holding Maps/ and Resource/ (default: the repository root)
#   SEEDS        how many seeds to try at each gap (default 16); the seed picks the arrow
# For each first-frame gap (ms after start-up) and seed, runs wendrake-soak for
# 300 frames with that arrow held through the first frame, and prints where
# the first frame left the player's box and whether the run then held every
# check (ok) or failed one (its message). See docs/robustness.md.
set -euo pipefail
source "$(dirname "$0")/lib/preamble.sh" root
data="${1:-$root}"
seeds="${2:-16}"

cmake --preset dev >/dev/null
cmake --build --preset dev --target wendrake-soak -j "$jobs" >/dev/null

cd "$data"
headless
printf '%-8s %-6s %-5s %-28s %s\n' "gap ms" "arrow" "seed" "box after the first frame" "then"
for gap in 500 560 600 800 1000 1500 2000 2400 2600 2800 2900 3000 4000 6000 10000 30000 60000; do
  for seed in $(seq 1 "$seeds"); do
    out="$("$root/build/wendrake-soak" --seed "$seed" --first-gap "$gap" --frames 300 --quiet 2>&1)" && status=ok || status=fail
    first="$(sed -n 's/^first frame [0-9]* ms after start-up with \([A-Za-z]*\) held: box top-left at world \(.*\)$/\1 \2/p' <<<"$out")"
    arrow="${first%% *}"
    where="${first#* }"
    if [ "$status" = ok ]; then then="ok"
    else then="$(grep -m1 -o 'frame [0-9]* ([^)]*): [^:]*$\|frame [0-9]* (seed[^)]*), [^:]*: .*' <<<"$out" | sed 's/.*: //')"; fi
    printf '%-8s %-6s %-5s %-28s %s\n' "$gap" "$arrow" "$seed" "$where" "$then"
  done
done
