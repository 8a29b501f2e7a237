#!/usr/bin/env bash
# libs-from-source.sh -- the map tools' libraries for the browser or for Windows (zlib, libpng, zstd's decompressor, tinyxml2, nlohmann-json's headers): Debian's source packages, built once for that target, cached; prints the install folder.
#
# Usage: scripts/libs-from-source.sh web|windows [BUILD_FOLDER]
#   web      with Emscripten (default folder build-web/)
#   windows  with MinGW-w64 for 64-bit Windows (default folder build-windows/)
# Prints BUILD_FOLDER/libs/prefix, which holds include/ and lib/ (libz.a,
# libpng16.a, libzstd.a, libtinyxml2.a). The first run fetches the source
# packages zlib, libpng1.6, libzstd and tinyxml2 through apt, with a deb-src
# list of its own (scripts/lib/source-package.sh; the system's apt setup is not
# touched), and compiles the files each library's own build would, with the
# target's compiler (a minute, once); later runs only print the folder, until
# this script or scripts/lib/source-package.sh changes. nlohmann-json is headers
# only: Debian's nlohmann-json3-dev, as the desktop build uses them, are
# copied in. Needs the target's compiler (emscripten, or mingw-w64), apt with
# dpkg-dev (dpkg-source) and nlohmann-json3-dev.
set -euo pipefail
source "$(dirname "$0")/lib/preamble.sh" here
target="${1:-}"
# The target's compilers, the cache and apt with a private source list
# (scripts/lib/source-package.sh); say, fail.
source "$root/scripts/lib/source-package.sh"
src_build_begin "$target" libs "${2:-$root/build-$target}" libtinyxml2.a
json=/usr/include/nlohmann/json.hpp
[ -f "$json" ] || fail "nlohmann-json's headers are missing ($json; scripts/setup.sh build installs nlohmann-json3-dev)"

apt_dir="$top/apt"
src="$top/src"
rm -rf "$src" "$prefix"
say "fetching the source packages zlib, libpng1.6, libzstd and tinyxml2 through apt (a deb-src list in $apt_dir)"
src_apt_setup "$apt_dir"
tree_of() { src_apt_source "$apt_dir" "$1" "$src/$1"; }  # the unpacked source of package $1, fetched into src/$1
zlib="$(tree_of zlib)"
png="$(tree_of libpng1.6)"
zstd="$(tree_of libzstd)"
xml="$(tree_of tinyxml2)"

mkdir -p "$prefix/include" "$prefix/lib" "$top/obj"
log="$top/build.log"
: >"$log"
# compile LIBRARY FLAGS... -- FILES...: each file with the target's compiler
# into LIBRARY's objects, two at a time, then one static library of them.
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-2}"
library() {
  local name="$1" flags=() objs=() f
  shift
  while [ "$1" != "--" ]; do flags+=("$1"); shift; done
  shift
  mkdir -p "$top/obj/$name"
  for f in "$@"; do objs+=("$top/obj/$name/$(basename "${f%.*}").o"); done
  for f in "$@"; do
    local o="$top/obj/$name/$(basename "${f%.*}").o" compiler="$cc"
    case "$f" in *.cpp) compiler="$cxx" ;; esac
    echo "$compiler -O2 ${flags[*]} -c $f -o $o"
  done | xargs -P "$jobs" -I{} sh -c '{} || exit 255' >>"$log" 2>&1 || { tail -n 30 "$log" >&2; fail "compiling $name failed (all of it in $log)"; }
  "$ar" rcs "$prefix/lib/lib$name.a" "${objs[@]}" >>"$log" 2>&1 || { tail -n 30 "$log" >&2; fail "archiving $name failed"; }
}

say "building zlib, libpng, zstd and tinyxml2 for $target_name (a minute, once)"
# zlib: the files its own makefile builds (deflate too: libpng's writer, the
# renderer's PNGs).
library z -DHAVE_UNISTD_H -DHAVE_STDARG_H -- \
  "$zlib"/{adler32,compress,crc32,deflate,gzclose,gzlib,gzread,gzwrite,infback,inffast,inflate,inftrees,trees,uncompr,zutil}.c
cp "$zlib/zlib.h" "$zlib/zconf.h" "$prefix/include/"

# libpng: its portable C, with the configuration it ships for builds without
# its configure (no processor-specific code: WebAssembly has none, and the
# same C serves Windows).
cp "$png/scripts/pnglibconf.h.prebuilt" "$png/pnglibconf.h"
library png16 "-I$prefix/include" -DPNG_ARM_NEON_OPT=0 -DPNG_POWERPC_VSX_OPT=0 -DPNG_INTEL_SSE_OPT=0 -DPNG_MIPS_MSA_OPT=0 -- \
  "$png"/{png,pngerror,pngget,pngmem,pngpread,pngread,pngrio,pngrtran,pngrutil,pngset,pngtrans,pngwio,pngwrite,pngwtran,pngwutil}.c
cp "$png/png.h" "$png/pngconf.h" "$png/pnglibconf.h" "$prefix/include/"

# zstd: the decompressor only (the importer reads zstd layers, never writes
# them), without its x86-64 assembly (its own build leaves that out on
# Windows too).
library zstd -DZSTD_DISABLE_ASM=1 -DZSTD_MULTITHREAD=0 "-I$zstd/lib" "-I$zstd/lib/common" -- \
  "$zstd"/lib/common/{debug,entropy_common,error_private,fse_decompress,xxhash,zstd_common}.c \
  "$zstd"/lib/decompress/{huf_decompress,zstd_ddict,zstd_decompress,zstd_decompress_block}.c
cp "$zstd/lib/zstd.h" "$zstd/lib/zstd_errors.h" "$prefix/include/"

library tinyxml2 -- "$xml/tinyxml2.cpp"
cp "$xml/tinyxml2.h" "$prefix/include/"

cp -R /usr/include/nlohmann "$prefix/include/"
echo "$key" >"$prefix/.built"
say "built $prefix/lib"
echo "$prefix"
