#!/usr/bin/env bash
# web-sdl.sh -- the classic SDL 1.2 for the browser build: Debian's source package, built once with Emscripten for SDL's memory-only (dummy) drivers, cached; prints the install folder.
#
# Usage: scripts/web-sdl.sh [BUILD_FOLDER]   (default build-web/)
# Prints BUILD_FOLDER/sdl/prefix, which holds include/SDL/ and lib/libSDL.a.
# The first run fetches the source of `libsdl1.2` through apt, with a deb-src
# entry of its own (made from the archives this machine's apt already uses,
# kept in BUILD_FOLDER/sdl/apt/; the system's apt setup is not touched), and
# builds it (a minute or two); later runs only print the folder, until this
# script changes. Needs emscripten, and apt with dpkg-dev (dpkg-source).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# apt with a private source list (scripts/web-apt.sh): the same archives,
# suites and keys as the machine's own binary entries, as deb-src; say, fail.
source "$root/scripts/web-apt.sh"
web_build_begin sdl "${1:-$root/build-web}" libSDL.a

apt_dir="$top/apt"
say "fetching the source package libsdl1.2 through apt (a deb-src entry in $apt_dir)"
web_apt_setup "$apt_dir"
src="$top/src"
rm -rf "$src"
web_apt_source "$apt_dir" libsdl1.2 "$src"
tree="$(find "$src" -mindepth 1 -maxdepth 1 -type d -name 'libsdl1.2-*' | head -n 1)"
[ -n "$tree" ] || fail "apt-get source gave no libsdl1.2 folder in $src"

# Only the memory-only drivers: the dummy video driver (a surface in memory,
# no events of its own: the page feeds them), the dummy audio driver, and the
# dummy joystick and CD-ROM back ends that a host SDL knows no device of. The
# game starts SDL with SDL_INIT_EVERYTHING, so every subsystem has to start.
# The host "i686-pc-gnu" is a system this SDL knows no joystick or CD-ROM
# device of, so configure takes the dummy joystick by itself; no threads, no
# shared objects, no assembly (WebAssembly).
say "building $(basename "$tree") with Emscripten (a minute or two, once)"
disable_video=""
for d in x11 dga fbcon directfb ps2gs ps3 svga vgl wscons xbios gem photon cocoa opengl nanox caca aalib ggi \
         qtopia picogui carbon; do
  disable_video="$disable_video --disable-video-$d"
done
disable_audio=""
for d in oss alsa esd pulseaudio arts nas diskaudio sndio mintaudio; do disable_audio="$disable_audio --disable-$d"; done
# shellcheck disable=SC2086
if ! (cd "$tree" && emconfigure ./configure --host=i686-pc-gnu --prefix="$prefix" CFLAGS=-O2 \
        --disable-shared --enable-static --disable-assembly --disable-threads --disable-pthreads \
        --disable-loadso --disable-rpath --disable-stdio-redirect --disable-input-events --disable-input-tslib \
        --enable-audio --enable-dummyaudio $disable_audio --enable-joystick --enable-cdrom \
        --enable-video-dummy $disable_video) >"$top/configure.log" 2>&1; then
  tail -n 30 "$top/configure.log" >&2
  fail "configuring SDL for Emscripten failed (all of it in $top/configure.log)"
fi
config="$tree/include/SDL_config.h"
# This SDL's configure marks the CD-ROM subsystem disabled where it knows no
# device (and SDL_Init then refuses SDL_INIT_CDROM); its dummy back end, which
# finds no drive, is what such a system should have.
sed -i 's/^#define SDL_CDROM_DISABLED 1$/#define SDL_CDROM_DUMMY 1/' "$config"
for want in SDL_VIDEO_DRIVER_DUMMY SDL_AUDIO_DRIVER_DUMMY SDL_JOYSTICK_DUMMY SDL_CDROM_DUMMY SDL_THREADS_DISABLED; do
  grep -q "^#define $want 1" "$config" || fail "SDL's configuration lacks $want (see $config)"
done
for unwanted in SDL_AUDIO_DISABLED SDL_JOYSTICK_DISABLED SDL_CDROM_DISABLED SDL_VIDEO_DRIVER_X11; do
  if grep -q "^#define $unwanted 1" "$config"; then fail "SDL's configuration has $unwanted (see $config)"; fi
done
rm -rf "$prefix"
if ! (cd "$tree" && emmake make -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" && emmake make install) >"$top/make.log" 2>&1; then
  tail -n 30 "$top/make.log" >&2
  fail "building SDL with Emscripten failed (all of it in $top/make.log)"
fi
echo "$key" >"$prefix/.built"
say "built $prefix/lib/libSDL.a"
echo "$prefix"
