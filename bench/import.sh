#!/usr/bin/env bash
# import.sh -- the importer's time and peak memory on the maps that once cost it the most, and on the largest it takes, beside another build of it.
#
# Usage: bench/import.sh [--before OLD] [--runs N] [IMPORTER] [FOLDER]
#   --before OLD  another wendrake-import (an earlier build) to measure beside it, in the same run
#   --runs N      imports of each map by each program, taking turns (default 1; the median is printed)
#   IMPORTER      the wendrake-import to measure (default build/wendrake-import)
#   FOLDER        where bench/import-cases.py writes the maps (default a temporary folder, removed after)
# Prints one line a map and program: exit status, wall-clock seconds and peak
# resident memory (from /usr/bin/time -v; the median of the runs, with their
# range), and the importer's first line of output; with --before, the
# ratios of the medians, this build over the other.
set -euo pipefail
source "$(dirname "$0")/../scripts/lib/preamble.sh" root
before=""
runs=1
while [ $# -gt 0 ]; do
  case "$1" in
    --before) before="$(realpath "$2")"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    *) break ;;
  esac
done
importer="$(realpath "${1:-build/wendrake-import}")"
folder="${2:-}"
if [ -z "$folder" ]; then
  folder="$(mktemp -d)"
  trap 'rm -rf "$folder"' EXIT
fi
[ -x /usr/bin/time ] || { echo "$0: /usr/bin/time is missing (Debian package time)" >&2; exit 1; }
[ -f "$folder/tilesets.tmj" ] || python3 bench/import-cases.py "$folder"
headless

# One import of $2 by $1: "status seconds peak-MB", and its first line in $folder/$3.says.
one() {
  local program="$1" map="$2" tag="$3" status=0 seconds peak
  rm -rf "$folder/out-$tag"
  /usr/bin/time -v -o "$folder/$tag.time" "$program" "$folder/$map.tmj" -o "$folder/out-$tag" --no-sprite \
    >"$folder/$tag.out" 2>"$folder/$tag.err" || status=$?
  seconds="$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$folder/$tag.time" |
    awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; printf "%.2f", s }')"
  peak="$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$folder/$tag.time" | awk '{ printf "%.0f", $1 / 1024 }')"
  { grep -v '^	' "$folder/$tag.err" | head -1 || true; } >"$folder/$tag.says"
  [ -s "$folder/$tag.says" ] || head -1 "$folder/$tag.out" >"$folder/$tag.says"
  rm -rf "$folder/out-$tag"
  echo "$status $seconds $peak"
}

# The median and range of the numbers on stdin: "median (lowest-highest)".
spread() {
  sort -n | awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
    if (NR > 1) printf "%s (%s-%s)", m, v[1], v[NR]; else printf "%s", m }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

programs=(this)
[ -n "$before" ] && programs=(before this)
printf '%-10s %-7s %6s %20s %18s  %s\n' map build status seconds "peak MB" "says"
for map in layers big-image tilesets layers20 csv6; do
  : >"$folder/$map.this.runs"
  : >"$folder/$map.before.runs"
  for ((r = 0; r < runs; r++)); do
    for p in "${programs[@]}"; do
      [ "$p" = this ] && program="$importer" || program="$before"
      one "$program" "$map" "$map.$p" >>"$folder/$map.$p.runs"
    done
  done
  for p in "${programs[@]}"; do
    status="$(awk '{ print $1 }' "$folder/$map.$p.runs" | sort -u | tr '\n' ' ')"
    seconds="$(awk '{ print $2 }' "$folder/$map.$p.runs" | spread)"
    peak="$(awk '{ print $3 }' "$folder/$map.$p.runs" | spread)"
    says="$(cat "$folder/$map.$p.says")"
    printf '%-10s %-7s %6s %20s %18s  %s\n' "$map" "$p" "$status" "$seconds" "$peak" "${says:0:90}"
  done
  if [ -n "$before" ]; then
    t1="$(awk '{ print $2 }' "$folder/$map.this.runs" | median)"; t0="$(awk '{ print $2 }' "$folder/$map.before.runs" | median)"
    m1="$(awk '{ print $3 }' "$folder/$map.this.runs" | median)"; m0="$(awk '{ print $3 }' "$folder/$map.before.runs" | median)"
    awk -v t1="$t1" -v t0="$t0" -v m1="$m1" -v m0="$m0" -v map="$map" \
      'BEGIN { printf "%-10s %-7s %6s %20s %18s\n", map, "ratio", "", (t0 > 0 ? sprintf("%.2f x", t1 / t0) : "-"), (m0 > 0 ? sprintf("%.2f x", m1 / m0) : "-") }'
  fi
done
