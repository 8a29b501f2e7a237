#!/usr/bin/env bash
# test-bench-build.sh -- CI stage: configure and build the benchmarks in build-bench/ without running them, so that they keep compiling.
set -euo pipefail
source "$(dirname "$0")/lib/preamble.sh" root
cmake --preset bench >/dev/null
cmake --build --preset bench --target wendrake-bench -j "$jobs" >/dev/null
