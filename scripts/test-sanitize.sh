#!/usr/bin/env bash
# test-sanitize.sh -- build everything with AddressSanitizer and UndefinedBehaviorSanitizer in build-sanitize/ (the sanitize preset) and run the whole suite there; any report fails.
set -euo pipefail
source "$(dirname "$0")/lib/preamble.sh" root

headless
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$jobs" >/dev/null

# Leak checking needs ptrace-like access that some containers refuse; where
# LeakSanitizer cannot run at all, say so and check the rest.
leaks=1
probe="$(mktemp -d)"
printf 'int main(){return 0;}\n' >"$probe/p.c"
if ! { cc -fsanitize=address "$probe/p.c" -o "$probe/p" && ASAN_OPTIONS=detect_leaks=1 "$probe/p"; } >/dev/null 2>&1; then
  echo "test-sanitize: LeakSanitizer does not work on this machine; leaks are not checked here" >&2
  leaks=0
fi
rm -rf "$probe"

export ASAN_OPTIONS="detect_leaks=$leaks:halt_on_error=1:abort_on_error=0:detect_stack_use_after_return=1:strict_init_order=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
status=0
ctest --preset sanitize -j "$jobs" >"$log" 2>&1 || status=$?
# A report that did not end its test (there should be none) still fails.
if grep -qE 'runtime error|ERROR: (AddressSanitizer|LeakSanitizer)' "$log"; then status=1; fi
tail -n 5 "$log"
if [ "$status" -ne 0 ]; then
  grep -E -A30 'runtime error|ERROR: (AddressSanitizer|LeakSanitizer)|Failed|FAILED' "$log" | head -n 200 >&2
fi
exit "$status"
