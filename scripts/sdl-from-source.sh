#!/usr/bin/env bash
# sdl-from-source.sh -- the classic SDL 1.2 for the browser or for Windows: Debian's source package, built once as a static library for that target, cached; prints the install folder.
#
# Usage: scripts/sdl-from-source.sh web|windows [BUILD_FOLDER]
#   web      with Emscripten, for SDL's memory-only (dummy) drivers
#            (default folder build-web/)
#   windows  with MinGW-w64 for 64-bit Windows: the windib video driver (a
#            plain Win32 window), the dummy sound driver (the game plays no
#            sound), Windows' joystick and CD-ROM back ends
#            (default folder build-windows/)
# Prints BUILD_FOLDER/sdl/prefix, which holds include/SDL/ and lib/libSDL.a
# (for Windows also lib/libSDLmain.a and bin/sdl-config). The first run
# fetches the source of `libsdl1.2` through apt, with a deb-src entry of its
# own (made from the archives this machine's apt already uses, kept in
# BUILD_FOLDER/sdl/apt/; the system's apt setup is not touched), and builds
# it (a minute or two); later runs only print the folder, until this script
# or scripts/lib/source-package.sh changes. Needs the target's compiler
# (emscripten, or mingw-w64) and apt with dpkg-dev (dpkg-source).
set -euo pipefail
source "$(dirname "$0")/lib/preamble.sh" here
target="${1:-}"
# The target's compilers, the cache and apt with a private source list
# (scripts/lib/source-package.sh); say, fail.
source "$root/scripts/lib/source-package.sh"
src_build_begin "$target" sdl "${2:-$root/build-$target}" libSDL.a

apt_dir="$top/apt"
say "fetching the source package libsdl1.2 through apt (a deb-src entry in $apt_dir)"
src_apt_setup "$apt_dir"
tree="$(src_apt_source "$apt_dir" libsdl1.2 "$top/src")"

say "building $(basename "$tree") for $target_name (a minute or two, once)"
disable_audio=""
for d in oss alsa esd pulseaudio arts nas diskaudio sndio mintaudio; do disable_audio="$disable_audio --disable-$d"; done
if [ "$target" = web ]; then
  # Only the memory-only drivers: the dummy video driver (a surface in
  # memory, no events of its own: the page feeds them), the dummy audio
  # driver, and the dummy joystick and CD-ROM back ends that a host SDL knows
  # no device of. The game starts SDL with SDL_INIT_EVERYTHING, so every
  # subsystem has to start. The host "i686-pc-gnu" is a system this SDL knows
  # no joystick or CD-ROM device of, so configure takes the dummy joystick by
  # itself; no threads, no shared objects, no assembly (WebAssembly).
  disable_video=""
  for d in x11 dga fbcon directfb ps2gs ps3 svga vgl wscons xbios gem photon cocoa opengl nanox caca aalib ggi \
           qtopia picogui carbon; do
    disable_video="$disable_video --disable-video-$d"
  done
  configure=(emconfigure ./configure --host=i686-pc-gnu --disable-loadso --disable-pthreads
    --disable-input-events --disable-input-tslib --enable-video-dummy $disable_video)
  make=(emmake make)
  want=(SDL_VIDEO_DRIVER_DUMMY SDL_AUDIO_DRIVER_DUMMY SDL_JOYSTICK_DUMMY SDL_CDROM_DUMMY SDL_THREADS_DISABLED)
  unwanted=(SDL_AUDIO_DISABLED SDL_JOYSTICK_DISABLED SDL_CDROM_DISABLED SDL_VIDEO_DRIVER_X11)
else
  # A plain Win32 window (windib), no DirectX and no OpenGL: what every
  # Windows and Wine has. No threads (the game runs on one), no assembly;
  # stdout and stderr left alone (SDL would otherwise send them to files
  # beside the program). Sound: the dummy driver besides Windows' own, which
  # the game never opens (its start-up names the dummy one, as the Linux
  # launcher does); joystick and CD-ROM: Windows' own back ends, which find
  # what there is and open nothing.
  configure=(./configure "--host=$host" --disable-directx --disable-video-opengl)
  make=(make)
  want=(SDL_VIDEO_DRIVER_WINDIB SDL_AUDIO_DRIVER_DUMMY SDL_JOYSTICK_WINMM SDL_CDROM_WIN32 SDL_THREADS_DISABLED)
  unwanted=(SDL_AUDIO_DISABLED SDL_JOYSTICK_DISABLED SDL_CDROM_DISABLED SDL_VIDEO_DRIVER_DDRAW SDL_VIDEO_OPENGL)
fi
# shellcheck disable=SC2086
if ! (cd "$tree" && "${configure[@]}" --prefix="$prefix" CFLAGS=-O2 \
        --disable-shared --enable-static --disable-assembly --disable-threads --disable-rpath --disable-stdio-redirect \
        --enable-audio --enable-dummyaudio $disable_audio --enable-joystick --enable-cdrom) >"$top/configure.log" 2>&1; then
  tail -n 30 "$top/configure.log" >&2
  fail "configuring SDL for $target_name failed (all of it in $top/configure.log)"
fi
config="$tree/include/SDL_config.h"
# This SDL's configure marks the CD-ROM subsystem disabled where it knows no
# device (and SDL_Init then refuses SDL_INIT_CDROM); its dummy back end, which
# finds no drive, is what such a system should have.
sed -i 's/^#define SDL_CDROM_DISABLED 1$/#define SDL_CDROM_DUMMY 1/' "$config"
for w in "${want[@]}"; do
  grep -q "^#define $w 1" "$config" || fail "SDL's configuration lacks $w (see $config)"
done
for u in "${unwanted[@]}"; do
  if grep -q "^#define $u 1" "$config"; then fail "SDL's configuration has $u (see $config)"; fi
done
rm -rf "$prefix"
if ! (cd "$tree" && "${make[@]}" -j "$jobs" && "${make[@]}" install) >"$top/make.log" 2>&1; then
  tail -n 30 "$top/make.log" >&2
  fail "building SDL for $target_name failed (all of it in $top/make.log)"
fi
echo "$key" >"$prefix/.built"
say "built $prefix/lib/libSDL.a"
echo "$prefix"
