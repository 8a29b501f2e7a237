#!/usr/bin/env bash
# test-game-alone.sh -- the game configures, builds and plays where pkg-config finds only SDL 1.2 and no other library or program is in view.
#
# Usage: scripts/test-game-alone.sh     (./test.sh runs it; a few seconds)
# Configures the alone preset (CMakePresets.json, build-alone/) afresh with:
#  - PKG_CONFIG_LIBDIR at build-alone/pkgconfig/, which holds only sdl.pc (and
#    whatever that names as its own requirements);
#  - a PATH of only cmake, make, pkg-config, sh and the C++ compiler with the
#    binutils it runs, and CMake told not to look in the system's folders, so
#    that no CMake package (GoogleTest, libpng, nlohmann-json, Xlib...) and no
#    program (scdoc) of the tools and tests can be found;
#  - nothing else of the environment.
# Then every tool, the test suite and the manual pages must be left out (each
# said in a "Left out:" line), and the game must build and run on the dummy
# drivers until SIGTERM ends it with status 0.
set -euo pipefail
source "$(dirname "$0")/lib/preamble.sh" root
bin_dir="$root/build-alone"
rm -rf "$bin_dir"
mkdir -p "$bin_dir/pkgconfig" "$bin_dir/bin"

# sdl.pc and the modules it requires, nothing more.
pc="$(pkg-config --variable=pcfiledir sdl)"
cp "$pc/sdl.pc" "$bin_dir/pkgconfig/"
for module in $(pkg-config --print-requires --print-requires-private sdl | awk '{print $1}'); do
  cp "$(pkg-config --variable=pcfiledir "$module")/$module.pc" "$bin_dir/pkgconfig/"
done

# The programs building the game needs: the compiler finds its assembler and
# linker on PATH, CMake its archiver and the rest of the binutils.
cxx="${CXX:-c++}"
for program in cmake make pkg-config sh "$cxx" as ld ar ranlib nm objdump objcopy strip readelf; do
  if path="$(command -v "$program")"; then ln -s "$path" "$bin_dir/bin/$(basename "$program")"; fi
done

alone=(env -i HOME="$HOME" PATH="$bin_dir/bin" CXX="$(basename "$cxx")")
log="$bin_dir/configure.log"
if ! "${alone[@]}" cmake --preset alone >"$log" 2>&1; then
  cat "$log" >&2
  echo "game alone: the configure failed (log above, in $log)" >&2
  exit 1
fi
sed -n 's/^-- Left out: /  left out: /p' "$log"

# Nothing beyond the game may have found what it needs: were one of these
# targets there, some library was in view after all and the check proves nothing.
targets="$("${alone[@]}" cmake --build "$bin_dir" --target help)"
for target in wendrake_common wendrake-import wendrake_tests wendrake-xclose; do
  if grep -qE "^\.\.\. $target( |$)" <<<"$targets"; then fail "$target was configured: a library it needs was in view"; fi
done
grep -qE '^\.\.\. wendrake( |$)' <<<"$targets" || fail "the configure has no game target"

if ! "${alone[@]}" cmake --build "$bin_dir" --target wendrake -j "$jobs" >"$bin_dir/build.log" 2>&1; then
  cat "$bin_dir/build.log" >&2
  fail "the game did not build (log in $bin_dir/build.log)"
else
  # The game on the dummy drivers, from the repository root where the shipped
  # world is; SIGTERM is its quit request.
  status=0
  SDL_VIDEODRIVER=dummy SDL_VIDEO_DRIVER=dummy SDL_AUDIODRIVER=dummy \
    timeout --preserve-status -k 5 -s TERM 2 "$bin_dir/wendrake" </dev/null >"$bin_dir/game.log" 2>&1 || status=$?
  if [ "$status" -eq 0 ]; then
    echo "  the game built and played on SDL $(pkg-config --modversion sdl) alone, quit with status 0"
  else
    fail "the game ended with status $status, not 0 after SIGTERM ($(head -c 300 "$bin_dir/game.log"))"
  fi
fi

if [ "$failures" -ne 0 ]; then
  echo "game alone: $failures check(s) failed"
  exit 1
fi
echo "game alone: passed"
