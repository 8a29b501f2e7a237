#!/usr/bin/env bash
# import.sh -- the importer's time and peak memory on the maps that once cost it the most, and on the largest it takes.
#
# Usage: bench/import.sh [IMPORTER] [FOLDER]
#   IMPORTER  the wendrake-import to measure (default build/wendrake-import)
#   FOLDER    where bench/import-cases.py writes the maps (default a temporary folder, removed after)
# Prints one line a map: exit status, wall-clock seconds and peak resident
# memory (from /usr/bin/time -v), and the importer's first line of output.
set -euo pipefail
source "$(dirname "$0")/../scripts/lib/preamble.sh" root
importer="$(realpath "${1:-build/wendrake-import}")"
folder="${2:-}"
if [ -z "$folder" ]; then
  folder="$(mktemp -d)"
  trap 'rm -rf "$folder"' EXIT
fi
[ -x /usr/bin/time ] || { echo "$0: /usr/bin/time is missing (Debian package time)" >&2; exit 1; }
[ -f "$folder/tilesets.tmj" ] || python3 bench/import-cases.py "$folder"
headless

printf '%-14s %6s %9s %10s  %s\n' map status seconds "peak MB" "says"
for map in layers big-image tilesets layers20 csv6; do
  rm -rf "$folder/out-$map"
  status=0
  /usr/bin/time -v -o "$folder/$map.time" "$importer" "$folder/$map.tmj" -o "$folder/out-$map" --no-sprite \
    >"$folder/$map.out" 2>"$folder/$map.err" || status=$?
  seconds="$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$folder/$map.time" |
    awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; printf "%.1f", s }')"
  peak="$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$folder/$map.time" | awk '{ printf "%.0f", $1 / 1024 }')"
  says="$(grep -v '^	' "$folder/$map.err" | head -1 || true)"
  [ -n "$says" ] || says="$(head -1 "$folder/$map.out")"
  printf '%-14s %6s %9s %10s  %s\n' "$map" "$status" "$seconds" "$peak" "${says:0:110}"
  rm -rf "$folder/out-$map"
done
