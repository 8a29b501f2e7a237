# preamble.sh -- sourced first by every runnable script: the repository's folder, the working folder, the build's job count, SDL's dummy drivers and a counted fail.
#
# A script under scripts/ starts
#   set -euo pipefail
#   source "$(dirname "$0")/lib/preamble.sh" root
# (one at the repository's top: "$(dirname "$0")/scripts/lib/preamble.sh").
# The word says where the script works: `root` moves it to the repository's
# folder, `here` keeps the caller's working folder (for scripts that take
# paths from their caller). It always names one, since a sourced file
# without words would see the script's own.
# Then the script has:
#   root       the repository's folder, absolute
#   jobs       how many jobs a build runs: CMAKE_BUILD_PARALLEL_LEVEL, else
#              every core
#   headless   a function: SDL on its dummy drivers (video, video under an
#              SDL3 compatibility layer, sound) for every program started
#              after it, so that nothing opens a window or a sound card
#   fail       a function for the test stages: one failed check, said as
#              "  FAIL: ..." on stdout and counted in `failures`, so that a
#              stage goes on and tells every check that failed; the stage
#              ends non-zero when failures is not 0

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
case "${1:-}" in
  root) cd "$root" ;;
  here) ;;
  *) echo "scripts/lib/preamble.sh: say root or here, not '${1:-}'" >&2; exit 2 ;;
esac
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

headless() { export SDL_VIDEODRIVER=dummy SDL_VIDEO_DRIVER=dummy SDL_AUDIODRIVER=dummy; }

failures=0
fail() {
  echo "  FAIL: $*"
  failures=$((failures + 1))
}
