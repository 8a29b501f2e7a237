#!/usr/bin/env bash
# package.sh -- build the game's Debian package in build-package/ with CPack, or its Windows zip in build-windows/, and print its path.
#
# Usage: ./package.sh [--windows]
#   (nothing)  build-package/wendrake_VERSION_amd64.deb
#   --windows  build-windows/wendrake-VERSION-windows-x86_64.zip: one folder
#              with wendrake.exe and the shipped world beside it, the map
#              tools, the examples, README.txt and LICENSE.txt (and the Tiled
#              extension, where tiled/ exists); every program 64-bit and
#              linked statically, so nothing needs installing on Windows
# The Debian build uses Debian's own compiler and linker flags
# (dpkg-buildflags, all hardening on) and installs to /usr; CPack strips the
# programs and finds the package's dependencies with dpkg-shlibdeps. The
# Windows build cross-compiles with MinGW-w64 (the windows preset) on SDL 1.2
# and the map tools' libraries built from Debian's source packages
# (scripts/sdl-from-source.sh, scripts/libs-from-source.sh, once);
# WENDRAKE_WERROR=ON builds it with warnings as errors. Everything but the
# path goes to stderr, so `zip="$(./package.sh --windows)"` works.
set -euo pipefail
source "$(dirname "$0")/scripts/lib/preamble.sh" root
case "${1:-}" in
  "") ;;
  --windows)
    scripts/setup.sh windows >&2
    scripts/package-windows.sh "$jobs"
    exit 0 ;;
  -h|--help) sed -n '2,17s/^# \{0,1\}//p' "$0"; exit 0 ;;
  *) echo "usage: ./package.sh [--windows]" >&2; exit 2 ;;
esac
scripts/setup.sh package >&2

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"

# The package preset (CMakePresets.json): build-package/, installed to /usr, no tests.
cmake --preset package -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >&2
cmake --build --preset package -j "$jobs" >&2
rm -f build-package/*.deb
(cd build-package && cpack -G DEB >&2)
ls "$PWD"/build-package/*.deb
