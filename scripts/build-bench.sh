#!/usr/bin/env bash
# build-bench.sh -- CI stage: configure and build the benchmarks in build-bench/ without running them, so that they keep compiling.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"; [ "$jobs" -gt 8 ] && jobs=8
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DWENDRAKE_BENCH=ON -DWENDRAKE_TESTS=OFF \
  -DWENDRAKE_TOOLS=OFF -DWENDRAKE_WERROR=ON >/dev/null
cmake --build build-bench --target wendrake-bench -j "$jobs" >/dev/null
