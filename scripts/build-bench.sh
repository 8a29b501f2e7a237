#!/usr/bin/env bash
# build-bench.sh -- CI stage: configure and build the benchmarks in build-bench/ without running them, so that they keep compiling.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset bench >/dev/null
cmake --build --preset bench --target wendrake-bench -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >/dev/null
