#!/usr/bin/env bash
# fuzz.sh -- build the fuzz targets and run all four at once for SECONDS each; prints executions, time and corpus per target.
#
# Usage: scripts/fuzz.sh [SECONDS] [WORKERS]
#   SECONDS  how long each target runs (default 60)
#   WORKERS  parallel fuzzing processes per target (default 1; more uses libFuzzer's fork mode)
# Environment: FUZZ_NICE (default 0) is the niceness the fuzzers run at;
# FUZZ_TARGETS (default "map area sprite tiled") which targets run; FUZZ_BUILD
# (default build-fuzz) the build folder, so that a long run can keep binaries
# of its own while the default one is rebuilt.
# New inputs go to $FUZZ_BUILD/run/<target>/corpus (the committed seeds in
# fuzz/corpus/<target> are read, never written); anything found lands in
# $FUZZ_BUILD/run/<target>/artifacts and makes the script fail.
set -euo pipefail
source "$(dirname "$0")/lib/preamble.sh" root
seconds="${1:-60}"
workers="${2:-1}"
nice_level="${FUZZ_NICE:-0}"
build="${FUZZ_BUILD:-build-fuzz}"
read -r -a targets <<<"${FUZZ_TARGETS:-map area sprite tiled}"

if [ -z "${FUZZ_NO_BUILD:-}" ]; then
  # The fuzz preset (CMakePresets.json: clang, sanitized), in $build.
  cmake --preset fuzz -B "$build" >/dev/null
  cmake --build "$build" --target wendrake-fuzz -j "$jobs" >/dev/null
fi

# allocator_may_return_null: SDL's bitmap reader asks for whatever size a
# bitmap's header claims (a negative int for some) and checks for null, as
# the system allocator gives; ASan would otherwise stop there. The game's own
# code allocates only through new, which still reports.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:allocator_may_return_null=1:abort_on_error=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
headless

pids=()
for t in "${targets[@]}"; do
  run="$root/$build/run/$t"
  # Findings of an earlier run were reported by it; start clean.
  rm -rf "$run/artifacts" "$run"/fuzz.log "$run"/fuzz-*.log
  mkdir -p "$run/corpus" "$run/artifacts"
  args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
        -artifact_prefix="$run/artifacts/")
  [ "$workers" -gt 1 ] && args+=(-fork="$workers")
  # setsid: no controlling terminal, so no path the fuzzer makes up can wait
  # on one; stdin is empty for the same reason.
  (cd "$run" && exec setsid -w nice -n "$nice_level" "$root/$build/fuzz-$t" "${args[@]}" \
     "$run/corpus" "$root/fuzz/corpus/$t" </dev/null >"$run/fuzz.log" 2>&1) &
  pids+=($!)
done

failed=0
printf '%-8s %14s %8s %8s %s\n' target executions seconds corpus result
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  run="$root/$build/run/$t"
  status=0
  wait "${pids[$i]}" || status=$?
  if [ "$workers" -gt 1 ]; then
    execs="$(grep -oE '^#[0-9]+: cov' "$run/fuzz.log" | tail -1 | tr -dc 0-9 || true)"
    secs="$(grep -oE 'time: [0-9]+s' "$run/fuzz.log" | tail -1 | tr -dc 0-9 || true)"
  else
    execs="$(grep -oE 'stat::number_of_executed_units: [0-9]+' "$run/fuzz.log" | tail -1 | tr -dc 0-9 || true)"
    # A run stopped by a finding prints no "Done" line.
    secs="$(grep -oE 'Done [0-9]+ runs in [0-9]+ second' "$run/fuzz.log" | tail -1 | awk '{print $5}' || true)"
  fi
  corpus="$(find "$run/corpus" -type f | wc -l)"
  found="$(find "$run/artifacts" -type f | wc -l)"
  result=ok
  if [ "$status" -ne 0 ] || [ "$found" -ne 0 ] || grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error' "$run/fuzz.log"; then
    result="FAILED (status $status, $found artifact(s); see $run/fuzz.log)"
    failed=1
  fi
  printf '%-8s %14s %8s %8s %s\n' "$t" "${execs:-?}" "${secs:-?}" "$corpus" "$result"
done
exit "$failed"
