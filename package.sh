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

# The package preset (CMakePresets.json): build-package/, installed to /usr, no tests.
cmake --preset package -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >&2
cmake --build --preset package -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >&2
rm -f build-package/*.deb
(cd build-package && cpack -G DEB >&2)
ls "$PWD"/build-package/*.deb
