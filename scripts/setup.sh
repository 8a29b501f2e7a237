#!/usr/bin/env bash
# setup.sh -- check that what building, testing or benchmarking the game needs is there; install what is missing on Debian or Ubuntu, name it elsewhere.
#
# Usage: scripts/setup.sh game|build|test|bench|package|web|browser|windows
#        scripts/setup.sh need LIST...
#   game:    scripts/packages/build.txt (the game alone: ./run.sh)
#   build:   scripts/packages/build*.txt (the game, its tools and manual pages)
#   test:    those, web.txt and every scripts/packages/test-*.txt (one per test stage)
#   bench:   those of build and bench.txt
#   package: those of build and package.txt (./package.sh)
#   web:     web.txt alone (./web.sh: the browser build and its site)
#   browser: web.txt and test-web.txt (the browser build and headless Chromium: bench/web.sh)
#   windows: windows.txt alone (./package.sh --windows: the Windows zip)
#   need:    scripts/packages/LIST.txt for each LIST, checked only: nothing is
#            installed, and what is missing is named (a test stage's first
#            step, so that it says which tool it lacks before it starts)
#
# Each line of a list is one need, in five columns: CHECK DEBIAN FEDORA ARCH WHY.
# CHECK says how to see that the need is met, without asking a package manager:
#   cmd:NAME[|NAME...][:ARG[:WORD]]
#                       a command on PATH (any one of the names), and with ARG
#                       the tool itself: NAME ARG answers with status 0, or,
#                       with WORD, with output that holds WORD (its version
#                       line, say), so that another program of that name is
#                       not taken for it
#   pc:MODULE           a pkg-config module
#   so:SONAME           a shared library the dynamic linker knows (ldconfig -p)
#   link:CXX:FLAG       the compiler CXX compiles and links a small program with FLAG
#   js:MODULE           a JavaScript module that Node.js resolves as Emscripten does
# DEBIAN, FEDORA and ARCH name the package that meets it there ("-": none, or
# none known); WHY is the rest of the line.
#
# Exits 0 when every need of the lists is met. Where some are not: on a system
# with apt-get it installs their Debian packages (through sudo when not root),
# saying what and why, and checks them again; elsewhere it names the packages
# for Debian, Fedora and Arch and exits 1.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
mode="${1:-build}"
lists=()
check_only=0
case "$mode" in
  game) lists+=("$here/packages/build.txt") ;;
  build|test|bench|package)
    for f in "$here"/packages/build*.txt; do [ -e "$f" ] && lists+=("$f"); done
    case "$mode" in
      test)
        lists+=("$here/packages/web.txt")
        for f in "$here"/packages/test-*.txt; do [ -e "$f" ] && lists+=("$f"); done ;;
      bench) lists+=("$here/packages/bench.txt") ;;
      package) lists+=("$here/packages/package.txt") ;;
    esac ;;
  web) lists+=("$here/packages/web.txt") ;;
  browser) lists+=("$here/packages/web.txt" "$here/packages/test-web.txt") ;;
  windows) lists+=("$here/packages/windows.txt") ;;
  need)
    shift
    [ $# -gt 0 ] || { echo "usage: $0 need LIST..." >&2; exit 2; }
    for name in "$@"; do
      [ -f "$here/packages/$name.txt" ] || { echo "setup.sh: no list $here/packages/$name.txt" >&2; exit 2; }
      lists+=("$here/packages/$name.txt")
    done
    check_only=1 ;;
  *) echo "usage: $0 game|build|test|bench|package|web|browser|windows, or $0 need LIST..." >&2; exit 2 ;;
esac

probe=""
trap '[ -z "$probe" ] || rm -rf "$probe"' EXIT

# Whether command $1, run with the one argument $2, answers as the tool does:
# with status 0, or, where $3 is given, with output (either stream) holding
# $3. Bounded in time: a program that waits answers nothing. A Qt program
# (Tiled) is asked on Qt's offscreen platform, which needs no display.
answers() {
  local out status=0 bound=()
  if command -v timeout >/dev/null 2>&1; then bound=(timeout 20); fi
  out="$(QT_QPA_PLATFORM=offscreen "${bound[@]}" "$1" "$2" </dev/null 2>&1)" || status=$?
  if [ -n "$3" ]; then [[ "$out" == *"$3"* ]]; else [ "$status" -eq 0 ]; fi
}

# Whether the need CHECK is met (status 0).
met() {
  local kind="${1%%:*}" what="${1#*:}" name
  case "$kind" in
    cmd)
      local names="${what%%:*}" arg="" word=""
      if [[ "$what" == *:* ]]; then
        arg="${what#*:}"
        if [[ "$arg" == *:* ]]; then word="${arg#*:}" arg="${arg%%:*}"; fi
      fi
      local IFS='|'
      for name in $names; do
        command -v "$name" >/dev/null 2>&1 || continue
        if [ -z "$arg" ] || answers "$name" "$arg" "$word"; then return 0; fi
      done
      return 1 ;;
    pc) command -v pkg-config >/dev/null 2>&1 && pkg-config --exists "$what" ;;
    so)
      local ldconfig
      ldconfig="$(PATH="$PATH:/sbin:/usr/sbin" command -v ldconfig)" || return 1
      # grep reads the whole list (not -q): ldconfig, cut off at the first
      # match, would end with SIGPIPE, which pipefail takes for a miss.
      "$ldconfig" -p 2>/dev/null | grep -F $'\t'"$what " >/dev/null ;;
    link)
      local cxx="${what%%:*}" flag="${what#*:}"
      command -v "$cxx" >/dev/null 2>&1 || return 1
      [ -n "$probe" ] || probe="$(mktemp -d)"
      # libFuzzer brings its own main and calls the fuzz target.
      if [ "$flag" = "-fsanitize=fuzzer" ]; then
        echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe/probe.cpp"
      else
        echo 'int main() { return 0; }' >"$probe/probe.cpp"
      fi
      "$cxx" "$flag" "$probe/probe.cpp" -o "$probe/probe" >/dev/null 2>&1 ;;
    js)
      command -v node >/dev/null 2>&1 || return 1
      # Debian's emscripten finds its modules in /usr/share/nodejs (web.sh puts it
      # on NODE_PATH); others keep them in node_modules beside emcc.
      local emcc paths="${NODE_PATH:-}:/usr/share/nodejs"
      if emcc="$(command -v emcc)"; then paths="$paths:$(dirname "$(readlink -f "$emcc")")/node_modules"; fi
      NODE_PATH="$paths" node -e 'require.resolve(process.argv[1])' "$what" >/dev/null 2>&1 ;;
    *) return 1 ;;
  esac
}

# "the command NAME", "pkg-config module NAME", ...: what a check looks for, in words.
describe() {
  local kind="${1%%:*}" what="${1#*:}"
  case "$kind" in
    cmd)
      local names="${what%%:*}" arg="" word=""
      if [[ "$what" == *:* ]]; then
        arg="${what#*:}"
        if [[ "$arg" == *:* ]]; then word="${arg#*:}" arg="${arg%%:*}"; fi
      fi
      echo "the command ${names//|/ or }${arg:+ answering $arg}${word:+ with $word}" ;;
    pc) echo "pkg-config module $what" ;;
    so) echo "the library $what" ;;
    link) echo "${what%%:*} linking with ${what#*:}" ;;
    js) echo "the Node.js module $what" ;;
  esac
}

checks=() debian=() fedora=() arch=() whys=()
for list in "${lists[@]}"; do
  n=0
  while IFS= read -r line || [ -n "$line" ]; do
    n=$((n + 1))
    case "$line" in ''|'#'*) continue ;; esac
    read -r check deb fed arc why <<<"$line"
    case "$check" in cmd:?*|pc:?*|so:?*|link:?*:?*|js:?*) ;; *) why="" ;; esac
    if [ -z "$why" ]; then
      echo "setup.sh: $list:$n: not \"CHECK DEBIAN FEDORA ARCH WHY\" with CHECK one of cmd:, pc:, so:, link:, js: (see scripts/setup.sh)" >&2
      exit 2
    fi
    if ! met "$check"; then
      checks+=("$check") debian+=("$deb") fedora+=("$fed") arch+=("$arc") whys+=("$why")
    fi
  done <"$list"
done
[ ${#checks[@]} -eq 0 ] && exit 0

# Each missing need on a line of its own: what it is, why, and its packages.
say_missing() {
  local i known
  for i in "${!checks[@]}"; do
    known=""
    [ "${debian[$i]}" = - ] || known="$known, Debian ${debian[$i]}"
    [ "${fedora[$i]}" = - ] || known="$known, Fedora ${fedora[$i]}"
    [ "${arch[$i]}" = - ] || known="$known, Arch ${arch[$i]}"
    echo "  $(describe "${checks[$i]}"): ${whys[$i]}${known:+ (${known#, })}" >&2
  done
}

if [ "$check_only" -eq 1 ]; then
  shown=()
  for list in "${lists[@]}"; do shown+=("scripts/${list#"$here/"}"); done
  echo "wendrake: missing, of what ${shown[*]} lists:" >&2
  say_missing
  echo "wendrake: scripts/setup.sh test installs what is missing (on Debian or Ubuntu; elsewhere it names the packages)" >&2
  exit 1
fi

# The names of column $1 (an array's name) for every missing need, once each, without "-".
names_of() {
  local -n column="$1"
  local name seen=" "
  for name in "${column[@]}"; do
    if [ "$name" != - ] && [[ "$seen" != *" $name "* ]]; then
      seen="$seen$name "
      printf '%s ' "$name"
    fi
  done
}

if ! command -v apt-get >/dev/null 2>&1; then
  echo "wendrake: these are missing, and this system has no apt-get to install them with:" >&2
  say_missing
  echo "wendrake: please install them, for example:" >&2
  echo "  Debian, Ubuntu: sudo apt-get install $(names_of debian)" >&2
  echo "  Fedora:         sudo dnf install $(names_of fedora)" >&2
  echo "  Arch:           sudo pacman -S --needed $(names_of arch)" >&2
  echo "wendrake: (where a need has no package named there, install what provides the command or module it names)" >&2
  exit 1
fi

packages=()
read -r -a packages <<<"$(names_of debian)"
echo "wendrake: installing what is missing:"
for i in "${!checks[@]}"; do echo "  ${debian[$i]}: ${whys[$i]}"; done
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
  echo "wendrake: installing packages needs root, so this goes through sudo"
fi
export DEBIAN_FRONTEND=noninteractive
# Refresh the package lists only when installing from the current ones fails.
if ! $sudo apt-get install -y -q "${packages[@]}" </dev/null; then
  $sudo apt-get update -q </dev/null
  $sudo apt-get install -y -q "${packages[@]}" </dev/null
fi

# What was installed must now meet its need; a check that still fails is said, not passed over.
failed=0
for i in "${!checks[@]}"; do
  if ! met "${checks[$i]}"; then
    echo "wendrake: ${debian[$i]} is installed, but $(describe "${checks[$i]}") is still missing" >&2
    failed=1
  fi
done
exit "$failed"
