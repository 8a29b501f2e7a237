# web-apt.sh -- sourced by the browser build's library scripts: Debian source packages fetched through apt with a private deb-src list, the system's apt setup untouched.
#
# web_apt_setup DIR   makes DIR/sources.list.d/ (the machine's own archives,
#                     suites and keys as deb-src entries; deb822 .sources and
#                     one-line lists are both read) and runs apt-get update
#                     into DIR/lists/; log in DIR.log
# web_apt_source DIR NAME DEST
#                     apt-get source NAME into DEST (unpacked): the newest
#                     version that is served
# web_build_begin NAME BUILD_FOLDER LIBRARY
#                     sets top (BUILD_FOLDER/NAME), prefix (top/prefix) and
#                     key (the calling script's hash); where prefix/lib/LIBRARY
#                     was built by this very script, prints prefix and exits;
#                     else checks for Emscripten and dpkg-source
# say TEXT / fail TEXT  a line on stderr named after the calling script;
#                     fail then exits 1
# Callers use `set -euo pipefail`.

web_apt_opts=()

say() { echo "$(basename "$0"): $*" >&2; }
fail() { say "$*"; exit 1; }

web_build_begin() {
  local name="$1" build="$2" library="$3"
  mkdir -p "$build"
  top="$(cd "$build" && pwd)/$name"
  prefix="$top/prefix"
  # The build is redone whenever the calling script (its file lists, its
  # flags) changes.
  key="$(sha256sum "$0" | cut -c1-16)"
  if [ -f "$prefix/lib/$library" ] && [ "$(cat "$prefix/.built" 2>/dev/null)" = "$key" ]; then
    echo "$prefix"
    exit 0
  fi
  if [ -d /usr/share/nodejs ]; then export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"; fi
  command -v emcc >/dev/null || fail "emscripten is missing (scripts/setup.sh web installs it)"
  command -v dpkg-source >/dev/null || fail "dpkg-source is missing (scripts/setup.sh web installs dpkg-dev)"
}

web_apt_setup() {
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
  web_apt_opts=(-q -o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$dir/sources.list.d"
    -o "Dir::State::Lists=$dir/lists" -o "Dir::Cache=$dir/cache" -o "APT::Sandbox::User=$(id -un)")
  apt-get "${web_apt_opts[@]}" update </dev/null >"$dir.log" 2>&1 || { cat "$dir.log" >&2; fail "apt-get update failed"; }
}

web_apt_source() {
  local dir="$1" name="$2" dest="$3" version
  mkdir -p "$dest"
  if (cd "$dest" && apt-get "${web_apt_opts[@]}" source "$name" </dev/null >>"$dir.log" 2>&1); then return 0; fi
  # The newest version listed may not be served (a security update's source
  # is listed but answers 404): each other version listed, newest first.
  for version in $(apt-cache "${web_apt_opts[@]}" showsrc "$name" 2>/dev/null | sed -n 's/^Version: //p' | sort -ru); do
    rm -rf "${dest:?}"/*
    if (cd "$dest" && apt-get "${web_apt_opts[@]}" source "$name=$version" </dev/null >>"$dir.log" 2>&1); then return 0; fi
  done
  cat "$dir.log" >&2
  fail "apt-get source $name failed"
}
