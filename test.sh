#!/usr/bin/env bash
# test.sh -- set up, build and run the whole test suite headless; non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh test

export SDL_VIDEODRIVER=dummy SDL_VIDEO_DRIVER=dummy SDL_AUDIODRIVER=dummy
jobs="$(nproc)"

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DWENDRAKE_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs")
# The benchmarks are built, not run: ./bench.sh runs them.
scripts/build-bench.sh
