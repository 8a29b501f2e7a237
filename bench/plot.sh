#!/usr/bin/env bash
# plot.sh -- draw the benchmarks' drawing and loading cost against area size into a PNG, with gnuplot.
#
# Usage: bench/plot.sh DATA OUT.png, where DATA is the table wendrake_bench
# writes with --plot-data (./bench.sh leaves it in build-bench/results/plot.dat).
set -euo pipefail
data="${1:?usage: $0 DATA OUT.png}"
out="${2:?usage: $0 DATA OUT.png}"
# The linear reference: the cost of one map at size 4 (16 maps), in ms, times the number of maps.
per_map_ms="$(awk '!/^#/ && $1 == 4 { print $7 / 1000 }' "$data")"
[ -n "$per_map_ms" ] || { echo "$0: $data has no size-4 row" >&2; exit 1; }
command -v gnuplot >/dev/null || { echo "$0: gnuplot is missing (scripts/setup.sh bench installs it)" >&2; exit 1; }

gnuplot <<GNUPLOT
set terminal pngcairo size 1200,520 font "sans,11"
set output "$out"
set multiplot layout 1,2 title "wendrake: cost against area size (dummy display 640 x 480 x 32, one core)"
set grid
set key bottom right box opaque
set logscale x 2
set xtics ("1" 1, "4" 4, "16" 16, "64" 64)
set xrange [0.8:80]

set title "Drawing one frame of the world"
set xlabel "area size (maps per side)"
set ylabel "microseconds per frame"
set yrange [0:*]
plot "$data" using 1:3 with linespoints lw 2 pt 7 ps 1.3 title "the game (GArea::Render)", \
     "$data" using 1:4 with lines lw 2 dt 2 title "floor: the visible tiles, bare SDL blits", \
     "$data" using 1:5 with lines lw 2 dt 3 title "one full-screen blit (pixel bandwidth)"

set title "Loading the whole area"
set xlabel "maps in the area (log scale)"
set ylabel "milliseconds per load (log scale)"
set logscale xy 10
set xtics auto
set format x "%g"
set xrange [0.7:6000]
set yrange [*:*]
plot "$data" using 2:6 with linespoints lw 2 pt 7 ps 1.3 title "GArea::Load", \
     $per_map_ms * x with lines lw 2 dt 2 title "linear in maps, through the 16-map point"
unset multiplot
GNUPLOT
echo "wrote $out"
