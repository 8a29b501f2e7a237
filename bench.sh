#!/usr/bin/env bash
# bench.sh -- set up, build (Release) and run every benchmark headless, then print the figures against their goals.
#
# Pinned to one core (WENDRAKE_BENCH_CPUS, default the last one) with WENDRAKE_BENCH_REPETITIONS
# repetitions (default 9), interleaved at random so that the game and its floors
# share the machine's moods alike. Leaves the JSON, the plot table and the plot in
# build-bench/results/. Exits 1 when a figure misses its goal, after printing them all.
set -euo pipefail
source "$(dirname "$0")/scripts/lib/preamble.sh" root
here="$PWD"
scripts/setup.sh bench

headless
cpus="${WENDRAKE_BENCH_CPUS:-$(( $(nproc) - 1 ))}"  # default: the last core
reps="${WENDRAKE_BENCH_REPETITIONS:-9}"
bin=build-bench  # the bench preset's folder (CMakePresets.json)
results="$bin/results"
pin=(taskset -c "$cpus")

cmake --preset bench >/dev/null
cmake --build --preset bench --target wendrake-bench -j "$jobs" >/dev/null
mkdir -p "$results"

echo "== machine: $(lscpu | sed -n 's/^Model name: *//p'), $(nproc) cores; load average $(cut -d' ' -f1-3 /proc/loadavg); pinned to core(s) $cpus"

# Every figure is printed before the status says whether one missed its goal.
missed=0
"${pin[@]}" "$bin/wendrake_bench" --benchmark_repetitions="$reps" --benchmark_display_aggregates_only=true \
  --benchmark_enable_random_interleaving=true --benchmark_min_time=0.2 \
  --benchmark_out="$results/bench.json" --benchmark_out_format=json --plot-data="$results/plot.dat" || missed=1

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
# The world folder's names are owned by world/GWorldLayout.h.
if [ -f Maps/test.area ] && [ -f Resource/ninja.bmp ]; then
  small=.
  small_name="the shipped world"
else
  "$bin/wendrake_bench_world" "$tmp/size3" 3
  small="$tmp/size3"
  small_name="a generated 3 x 3 world (no shipped world in this checkout)"
fi
"$bin/wendrake_bench_world" "$tmp/size64" 64

# "peak_rss_kb=N ..." -> N
peak_of() { "${pin[@]}" "$bin/wendrake_peak_rss" "$bin/wendrake" "$1" | sed -n 's/^peak_rss_kb=\([0-9]*\).*/\1/p'; }
peak_small="$(peak_of "$small")"
peak_64="$(peak_of "$tmp/size64")"
first="$(cd "$small" && "${pin[@]}" "$here/$bin/wendrake_first_frame" 20)"
first_median="$(echo "$first" | sed -n 's/.*median=\([0-9.]*\).*/\1/p')"

# Sets v to ok or MISSED for the awk condition $1; a miss is remembered.
goal() { if awk "BEGIN { exit !($1) }"; then v=ok; else v=MISSED; missed=1; fi; }
echo "== the real game on the dummy driver, with $small_name"
goal "$peak_small < 16 * 1024"
echo "peak memory: $(awk "BEGIN { printf \"%.1f\", $peak_small / 1024 }") MiB ($peak_small kB) (goal < 16 MB: $v)"
echo "first frame: $first"
goal "$first_median <= 50"
echo "first frame median ${first_median} ms after the start (goal <= 50 ms: $v)"
echo "== the real game with a generated area of size 64 (4096 maps)"
goal "$peak_64 < 80 * 1024"
echo "peak memory: $(awk "BEGIN { printf \"%.1f\", $peak_64 / 1024 }") MiB ($peak_64 kB) (goal < 80 MB: $v)"

if command -v gnuplot >/dev/null; then
  bench/plot.sh "$results/plot.dat" "$results/performance.png" >/dev/null
  echo "== plot: $results/performance.png (bench/plot.sh $results/plot.dat docs/performance.png updates the docs' copy)"
fi
if [ "$missed" -ne 0 ]; then
  echo "== a figure missed its goal (MISSED above)" >&2
  exit 1
fi
