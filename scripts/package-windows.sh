#!/usr/bin/env bash
# package-windows.sh -- the game and its map tools cross-built for 64-bit Windows and zipped with the shipped world: what ./package.sh --windows does; prints the zip's path.
#
# Usage: scripts/package-windows.sh [JOBS]   (./package.sh --windows runs it
#                                            after scripts/setup.sh windows)
# Builds SDL 1.2 and the map tools' libraries for Windows from Debian's source
# packages (cached in build-windows/sdl/ and build-windows/libs/), the
# windows preset in build-windows/cmake/, and then the folder
# build-windows/wendrake-VERSION-windows-x86_64/ and its zip beside it:
#   wendrake.exe                       the game; double-clicked, it plays the world beside it
#   Maps\, Resource\                   the shipped world and the sprite sheet
#   wendrake-import.exe, -check, -render, -export, -worldgen   the map tools
#   examples\, docs\maps.md            Tiled maps to start from, the map makers' guide
#   tiled\                             the Tiled extension, where the repository has tiled/
#   README.txt, LICENSE.txt            in Windows' line endings
# The programs are stripped; every file's time is the release's day, and the
# zip lists them in one order, so the same tree gives the same zip.
# WENDRAKE_WERROR=ON builds with warnings as errors. Logs stay in build-windows/.
set -euo pipefail
source "$(dirname "$0")/lib/preamble.sh" root
jobs="${1:-$jobs}"
out="$root/build-windows"
say() { echo "package.sh --windows: $*" >&2; }
fail() { say "$*"; exit 1; }
mkdir -p "$out"

WENDRAKE_WINDOWS_SDL="$(scripts/sdl-from-source.sh windows "$out")" || fail "could not build SDL 1.2 for Windows"
WENDRAKE_WINDOWS_LIBS="$(scripts/libs-from-source.sh windows "$out")" || fail "could not build the map tools' libraries for Windows"
export WENDRAKE_WINDOWS_SDL WENDRAKE_WINDOWS_LIBS
# The windows preset (CMakePresets.json); what CMake says is kept in a log, shown when it fails.
if ! cmake --preset windows -DWENDRAKE_WERROR="${WENDRAKE_WERROR:-OFF}" >"$out/configure.log" 2>&1; then
  cat "$out/configure.log" >&2
  fail "could not configure the Windows build"
fi
say "building the game and its tools for Windows in $out/cmake"
if ! cmake --build --preset windows -j "$jobs" >"$out/build.log" 2>&1; then
  tail -n 40 "$out/build.log" >&2
  fail "could not build the game for Windows (all of it in $out/build.log)"
fi

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/cmake/CMakeCache.txt")"
released="$(sed -n 's/^set(WENDRAKE_RELEASE_DATE \([0-9-]*\))$/\1/p' CMakeLists.txt)"
[ -n "$version" ] && [ -n "$released" ] || fail "no version or release date in CMakeCache.txt and CMakeLists.txt"
name="wendrake-$version-windows-x86_64"
stage="$out/$name"
zip="$out/$name.zip"
rm -rf "$stage" "$zip"
mkdir -p "$stage/docs"

for program in wendrake wendrake-import wendrake-check wendrake-render wendrake-export wendrake-worldgen; do
  x86_64-w64-mingw32-strip -o "$stage/$program.exe" "$out/cmake/$program.exe"
done
cp -R Maps Resource examples "$stage/"
cp docs/maps.md "$stage/docs/"
# Windows' own line endings for the two texts a player opens first.
crlf() { sed 's/\r$//; s/$/\r/'; }
if [ -d tiled ]; then
  cp -R tiled "$stage/tiled"
  keep_tiled='/^@TILED_\(BEGIN\|END\)@$/d'
else
  keep_tiled='/^@TILED_BEGIN@$/,/^@TILED_END@$/d'
fi
sed -e "s/@VERSION@/$version/" -e "$keep_tiled" packaging/windows/README.txt.in | crlf >"$stage/README.txt"
crlf <LICENSE >"$stage/LICENSE.txt"

# One time and one order for every entry: the same tree, the same zip.
find "$stage" -exec touch -h -d "$released 00:00:00 UTC" {} +
(cd "$out" && find "$name" | LC_ALL=C sort | TZ=UTC zip -X -q -@ "$zip")
say "$(du -k "$zip" | cut -f1) kB, $(find "$stage" -type f | wc -l) files"
echo "$zip"
