#!/usr/bin/env bash
# web-libs.sh -- the map tools' libraries for the browser build (zlib, libpng, zstd's decompressor, tinyxml2, nlohmann-json's headers): Debian's source packages, built once with Emscripten, cached; prints the install folder.
#
# Usage: scripts/web-libs.sh [BUILD_FOLDER]   (default build-web/)
# Prints BUILD_FOLDER/libs/prefix, which holds include/ and lib/ (libz.a,
# libpng16.a, libzstd.a, libtinyxml2.a). The first run fetches the source
# packages zlib, libpng1.6, libzstd and tinyxml2 through apt, with a deb-src
# list of its own (scripts/web-apt.sh; the system's apt setup is not
# touched), and compiles the files each library's own build would, with emcc
# (a minute, once); later runs only print the folder, until this script
# changes. nlohmann-json is headers only: Debian's nlohmann-json3-dev, as the
# desktop build uses them, are copied in. Needs emscripten, apt with dpkg-dev
# (dpkg-source) and nlohmann-json3-dev.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# apt with a private source list (scripts/web-apt.sh): the same archives,
# suites and keys as the machine's own binary entries, as deb-src; say, fail.
source "$root/scripts/web-apt.sh"
web_build_begin libs "${1:-$root/build-web}" libtinyxml2.a
json=/usr/include/nlohmann/json.hpp
[ -f "$json" ] || fail "nlohmann-json's headers are missing ($json; scripts/setup.sh build installs nlohmann-json3-dev)"

apt_dir="$top/apt"
src="$top/src"
rm -rf "$src" "$prefix"
say "fetching the source packages zlib, libpng1.6, libzstd and tinyxml2 through apt (a deb-src list in $apt_dir)"
web_apt_setup "$apt_dir"
tree_of() {  # the unpacked source of package $1, fetched into src/$1
  web_apt_source "$apt_dir" "$1" "$src/$1"
  local tree
  tree="$(find "$src/$1" -mindepth 1 -maxdepth 1 -type d | head -n 1)"
  [ -n "$tree" ] || fail "apt-get source gave no $1 folder in $src/$1"
  echo "$tree"
}
zlib="$(tree_of zlib)"
png="$(tree_of libpng1.6)"
zstd="$(tree_of libzstd)"
xml="$(tree_of tinyxml2)"

mkdir -p "$prefix/include" "$prefix/lib" "$top/obj"
log="$top/build.log"
: >"$log"
# compile LIBRARY FLAGS... -- FILES...: each file with emcc into LIBRARY's
# objects, two at a time, then one static library of them.
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-2}"
library() {
  local name="$1" flags=() objs=() f
  shift
  while [ "$1" != "--" ]; do flags+=("$1"); shift; done
  shift
  mkdir -p "$top/obj/$name"
  for f in "$@"; do objs+=("$top/obj/$name/$(basename "${f%.*}").o"); done
  for f in "$@"; do
    local o="$top/obj/$name/$(basename "${f%.*}").o" cc=emcc
    case "$f" in *.cpp) cc=em++ ;; esac
    echo "$cc -O2 ${flags[*]} -c $f -o $o"
  done | xargs -P "$jobs" -I{} sh -c '{} || exit 255' >>"$log" 2>&1 || { tail -n 30 "$log" >&2; fail "compiling $name failed (all of it in $log)"; }
  emar rcs "$prefix/lib/lib$name.a" "${objs[@]}" >>"$log" 2>&1 || { tail -n 30 "$log" >&2; fail "archiving $name failed"; }
}

say "building zlib, libpng, zstd and tinyxml2 with Emscripten (a minute, once)"
# zlib: the files its own makefile builds (deflate too: libpng's writer, the
# renderer's PNGs).
library z -DHAVE_UNISTD_H -DHAVE_STDARG_H -- \
  "$zlib"/{adler32,compress,crc32,deflate,gzclose,gzlib,gzread,gzwrite,infback,inffast,inflate,inftrees,trees,uncompr,zutil}.c
cp "$zlib/zlib.h" "$zlib/zconf.h" "$prefix/include/"

# libpng: its portable C, with the configuration it ships for builds without
# its configure (no processor-specific code: WebAssembly).
cp "$png/scripts/pnglibconf.h.prebuilt" "$png/pnglibconf.h"
library png16 "-I$prefix/include" -DPNG_ARM_NEON_OPT=0 -DPNG_POWERPC_VSX_OPT=0 -DPNG_INTEL_SSE_OPT=0 -DPNG_MIPS_MSA_OPT=0 -- \
  "$png"/{png,pngerror,pngget,pngmem,pngpread,pngread,pngrio,pngrtran,pngrutil,pngset,pngtrans,pngwio,pngwrite,pngwtran,pngwutil}.c
cp "$png/png.h" "$png/pngconf.h" "$png/pnglibconf.h" "$prefix/include/"

# zstd: the decompressor only (the importer reads zstd layers, never writes
# them), without its x86-64 assembly.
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
