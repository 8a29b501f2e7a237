#!/usr/bin/env bash
# package.sh -- build the game's Debian package in build-package/ with CPack and print its path.
#
# The build uses Debian's own compiler and linker flags (dpkg-buildflags, all
# hardening on) and installs to /usr; CPack strips the programs and finds the
# package's dependencies with dpkg-shlibdeps. Everything but the path goes to
# stderr, so `deb="$(./package.sh)"` works.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh package >&2

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"

cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DWENDRAKE_TESTS=OFF -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >&2
cmake --build build-package -j "$(nproc)" >&2
rm -f build-package/*.deb
(cd build-package && cpack -G DEB >&2)
ls "$PWD"/build-package/*.deb
