# source-package.sh -- sourced by the scripts that build a library from Debian's source package for another target (the browser, Windows): the target's compilers, the cache, and the sources fetched through apt with a private deb-src list, the system's apt setup untouched.
#
# src_build_begin TARGET NAME BUILD_FOLDER LIBRARY
#                     TARGET is web (Emscripten) or windows (MinGW-w64,
#                     64-bit; anything else: the calling script's usage and
#                     status 2); sets cc, cxx, ar (its C and C++ compilers and
#                     archiver), host (its configure --host), target_name
#                     ("the browser", "Windows"), top (BUILD_FOLDER/NAME),
#                     prefix (top/prefix) and key (a hash of the calling
#                     script, this one and TARGET). Where prefix/lib/LIBRARY
#                     was built with that key, prints prefix and exits;
#                     else checks for the target's tools and dpkg-source
# src_apt_setup DIR   makes DIR/sources.list.d/ (the machine's own archives,
#                     suites and keys as deb-src entries; deb822 .sources and
#                     one-line lists are both read) and runs apt-get update
#                     into DIR/lists/; log in DIR.log
# src_apt_source DIR NAME DEST
#                     apt-get source NAME into DEST (unpacked): the newest
#                     version that is served; prints the unpacked folder
# say TEXT / fail TEXT  a line on stderr named after the calling script;
#                     fail then exits 1
# Callers use `set -euo pipefail`.

src_apt_opts=()

say() { echo "$(basename "$0"): $*" >&2; }
fail() { say "$*"; exit 1; }

src_build_begin() {
  local target="$1" name="$2" build="$3" library="$4"
  case "$target" in
    web)
      target_name="the browser"
      cc=emcc cxx=em++ ar=emar host=""
      if [ -d /usr/share/nodejs ]; then export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"; fi ;;
    windows)
      target_name="Windows"
      host=x86_64-w64-mingw32
      cc="$host-gcc" cxx="$host-g++" ar="$host-ar" ;;
    *) echo "usage: scripts/$(basename "$0") web|windows [BUILD_FOLDER]" >&2; exit 2 ;;
  esac
  mkdir -p "$build"
  top="$(cd "$build" && pwd)/$name"
  prefix="$top/prefix"
  # The build is redone whenever the calling script (its file lists, its
  # flags) or this one changes.
  key="$(cat "$0" "${BASH_SOURCE[0]}" | { cat; echo "$target"; } | sha256sum | cut -c1-16)"
  if [ -f "$prefix/lib/$library" ] && [ "$(cat "$prefix/.built" 2>/dev/null)" = "$key" ]; then
    echo "$prefix"
    exit 0
  fi
  case "$target" in
    web) command -v emcc >/dev/null || fail "emscripten is missing (scripts/setup.sh web installs it)" ;;
    windows) command -v "$cxx" >/dev/null || fail "$cxx is missing (scripts/setup.sh windows installs MinGW-w64)" ;;
  esac
  command -v dpkg-source >/dev/null || fail "dpkg-source is missing (scripts/setup.sh $target installs dpkg-dev)"
}

src_apt_setup() {
  local dir="$1" f
  rm -rf "$dir"
  mkdir -p "$dir/sources.list.d" "$dir/lists/partial" "$dir/cache/archives/partial"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed -E 's/^Types:.*\<deb\>.*$/Types: deb-src/' "$f" >"$dir/sources.list.d/$(basename "$f")"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -nE 's/^[[:space:]]*deb([[:space:]])/deb-src\1/p' "$f" >"$dir/sources.list.d/$(basename "$f").list"
  done
  src_apt_opts=(-q -o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$dir/sources.list.d"
    -o "Dir::State::Lists=$dir/lists" -o "Dir::Cache=$dir/cache" -o "APT::Sandbox::User=$(id -un)")
  apt-get "${src_apt_opts[@]}" update </dev/null >"$dir.log" 2>&1 || { cat "$dir.log" >&2; fail "apt-get update failed"; }
}

src_apt_source() {
  local dir="$1" name="$2" dest="$3" version tree
  rm -rf "$dest"
  mkdir -p "$dest"
  if ! (cd "$dest" && apt-get "${src_apt_opts[@]}" source "$name" </dev/null >>"$dir.log" 2>&1); then
    # The newest version listed may not be served (a security update's source
    # is listed but answers 404): each other version listed, newest first.
    local got=0
    for version in $(apt-cache "${src_apt_opts[@]}" showsrc "$name" 2>/dev/null | sed -n 's/^Version: //p' | sort -ru); do
      rm -rf "${dest:?}"/*
      if (cd "$dest" && apt-get "${src_apt_opts[@]}" source "$name=$version" </dev/null >>"$dir.log" 2>&1); then got=1; break; fi
    done
    if [ "$got" -eq 0 ]; then
      cat "$dir.log" >&2
      fail "apt-get source $name failed"
    fi
  fi
  tree="$(find "$dest" -mindepth 1 -maxdepth 1 -type d | head -n 1)"
  [ -n "$tree" ] || fail "apt-get source gave no $name folder in $dest"
  echo "$tree"
}
