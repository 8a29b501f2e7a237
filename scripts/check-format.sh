#!/usr/bin/env bash
# check-format.sh -- fails, naming each file, where a C++ source is not laid out as .clang-format says (clang-format --dry-run -Werror).
#
# Usage: scripts/check-format.sh [FILE...]
#   FILE  the files to check (default: every *.cpp and *.h git tracks, or, outside
#         a git checkout, every one outside the build folders)
# Mend with `clang-format -i FILE...`. Versions of clang-format can lay out a
# few lines differently: the check is made with the one Debian 12 ships (14),
# which `scripts/setup.sh test` installs; the version used is printed on failure.
set -euo pipefail
source "$(dirname "$0")/lib/preamble.sh" root
scripts/setup.sh need test-format || { echo "format check: not run: clang-format is missing" >&2; exit 1; }

files=()
if [ $# -gt 0 ]; then
  files=("$@")
elif git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
  mapfile -t files < <(find . \( -path './build*' -o -path ./node_modules \) -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | sort)
fi
[ ${#files[@]} -gt 0 ] || { echo "format check: no C++ sources found" >&2; exit 1; }

out="$(clang-format --dry-run -Werror -- "${files[@]}" 2>&1)" && status=0 || status=$?
if [ "$status" -eq 0 ]; then
  echo "format check: ${#files[@]} C++ sources laid out as .clang-format says"
  exit 0
fi
# Each finding starts "FILE:LINE:COLUMN: error: code should be clang-formatted".
bad="$(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' <<<"$out" | sort -u)"
echo "format check: not laid out as .clang-format says ($(clang-format --version)):" >&2
if [ -n "$bad" ]; then
  sed 's/^/  /' <<<"$bad" >&2
  echo "mend with: clang-format -i $(tr '\n' ' ' <<<"$bad")" >&2
else
  echo "$out" >&2
fi
exit 1
