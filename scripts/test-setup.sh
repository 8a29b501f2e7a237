#!/usr/bin/env bash
# test-setup.sh -- scripts/setup.sh where apt-get and dpkg-query are absent, and where apt-get installs: what it checks, names, asks for and exits with.
#
# Usage: scripts/test-setup.sh     (./test.sh runs it, after scripts/setup.sh test)
# Every case runs setup.sh with a PATH that holds every command of this machine
# but apt-get, dpkg and dpkg-query, so that it has to check the needs itself.
# The first case runs it on the real lists, which must all be met here; the
# next checks that the README's "What it needs" has a row for each of their
# lines; the others run a copy of it on a small list of needs that no machine
# meets, once with no apt-get, once with an apt-get that installs nothing
# (setup.sh must say so and fail), once with one that provides them (it must
# pass), and once with a malformed line; and on commands that are there but
# are not the tool (a namesake, one that fails), which must count as missing,
# also for a stage's own check (setup.sh need), which installs nothing.
set -euo pipefail
source "$(dirname "$0")/lib/preamble.sh" root
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# The machine's commands less the Debian package tools.
bin="$tmp/bin"
mkdir -p "$bin"
for dir in /usr/local/bin /usr/bin /bin /usr/sbin /sbin; do
  # In PATH's order: a name already linked from an earlier folder is kept.
  if [ -d "$dir" ]; then ln -s -t "$bin" "$dir"/* 2>/dev/null || true; fi
done
rm -f "$bin/apt-get" "$bin/dpkg" "$bin/dpkg-query"

# A copy of setup.sh beside a list of needs: one every machine meets, a
# command and a pkg-config module nobody has, each with made-up package names.
copy="$tmp/copy"
mkdir -p "$copy/scripts/packages" "$tmp/pc"
cp scripts/setup.sh "$copy/scripts/"
cat >"$copy/scripts/packages/build.txt" <<'EOF'
# CHECK                       DEBIAN     FEDORA     ARCH       WHY
cmd:sh                        dash       bash       bash       a shell, which every machine has
cmd:wendrake-test-missing     deb-cmd    fed-cmd    arch-cmd   a command nobody has
pc:wendrake-test-missing      deb-mod    -          arch-mod   a module nobody has
EOF

# Runs setup.sh ($1: the real one or the copy) in mode $2 with PATH $3 (and
# the lists of mode need after it); sets status, out and err.
run() {
  status=0
  env PATH="$3" PKG_CONFIG_PATH="$tmp/pc" "$1" "$2" "${@:4}" >"$tmp/out" 2>"$tmp/err" || status=$?
  out="$(cat "$tmp/out")"
  err="$(cat "$tmp/err")"
}
expect_status() { [ "$status" -eq "$1" ] || fail "$case: status $status, not $1 (stdout: $out; stderr: $err)"; }
expect_line() { grep -qxF -- "$2" <<<"$1" || fail "$case: no line \"$2\" in: $1"; }
expect_none() { ! grep -qF -- "$2" <<<"$1" || fail "$case: \"$2\" should not be in: $1"; }

# An apt-get that records what it is asked for and, with $1 = provide, makes
# the missing command and module exist; and a sudo that just runs its command.
stub_apt() {
  local dir="$tmp/apt-$1"
  mkdir -p "$dir"
  cat >"$dir/apt-get" <<EOF
#!/bin/sh
echo "\$*" >>"$tmp/apt.log"
if [ "$1" = provide ] && [ "\$1" = install ]; then
  printf '#!/bin/sh\n' >"$dir/wendrake-test-missing" && chmod +x "$dir/wendrake-test-missing"
  printf 'Name: m\nDescription: m\nVersion: 1\n' >"$tmp/pc/wendrake-test-missing.pc"
fi
EOF
  printf '#!/bin/sh\nexec "$@"\n' >"$dir/sudo"
  chmod +x "$dir/apt-get" "$dir/sudo"
  rm -f "$tmp/apt.log" "$tmp/pc"/*.pc
  echo "$dir"
}

echo "setup test:"

case="the real lists, all met, without apt-get or dpkg-query"
for mode in game build test; do
  run scripts/setup.sh "$mode" "$bin"
  expect_status 0
  [ -z "$out$err" ] || fail "$case: setup.sh $mode printed: $out$err"
done
echo "  $case: status 0, nothing printed (game, build, test)"

case="the README's What it needs has a row for each need of the lists"
missing_rows=0
for list in scripts/packages/*.txt; do
  while read -r check deb fed arc _; do
    case "$check" in ''|'#'*) continue ;; esac
    what="${check#*:}"
    case "$check" in
      cmd:*) first="command \`${what%%[|:]*}\`" ;;
      pc:*) first="module \`$what\`" ;;
      so:*) first="library \`$what\`" ;;
      link:*) first="\`${what%%:*} ${what#*:}\`" ;;
      js:*) first="Node.js module \`$what\`" ;;
    esac
    row="| $first | $deb | $fed | $arc |"
    if ! grep -qF -- "$row" README.md; then
      fail "$case: $list: no row starting \"$row\""
      missing_rows=$((missing_rows + 1))
    fi
  done <"$list"
done
[ "$missing_rows" -eq 0 ] && echo "  $case"

case="missing needs without apt-get"
run "$copy/scripts/setup.sh" build "$bin"
expect_status 1
expect_line "$err" "  the command wendrake-test-missing: a command nobody has (Debian deb-cmd, Fedora fed-cmd, Arch arch-cmd)"
expect_line "$err" "  pkg-config module wendrake-test-missing: a module nobody has (Debian deb-mod, Arch arch-mod)"
expect_line "$err" "  Debian, Ubuntu: sudo apt-get install deb-cmd deb-mod "
expect_line "$err" "  Fedora:         sudo dnf install fed-cmd "
expect_line "$err" "  Arch:           sudo pacman -S --needed arch-cmd arch-mod "
expect_none "$err" "dash"
expect_none "$out" "install"
echo "  $case: status $status, the Debian, Fedora and Arch names of what is missing"

# With an apt-get (stub_apt $2): setup.sh must ask it for both Debian packages,
# end with status $3 and print each further line on $4 (out or err).
apt_case() {
  case="$1"
  local mode="$2" want="$3" stream="$4" line
  shift 4
  apt="$(stub_apt "$mode")"
  run "$copy/scripts/setup.sh" build "$apt:$bin"
  expect_status "$want"
  expect_line "$(cat "$tmp/apt.log")" "install -y -q deb-cmd deb-mod"
  for line in "$@"; do expect_line "${!stream}" "$line"; done
  echo "  $case: status $status, apt-get asked for deb-cmd and deb-mod"
}
apt_case "missing needs, and an apt-get that installs nothing" nothing 1 err \
  "wendrake: deb-cmd is installed, but the command wendrake-test-missing is still missing" \
  "wendrake: deb-mod is installed, but pkg-config module wendrake-test-missing is still missing"
apt_case "missing needs, and an apt-get that provides them" provide 0 out \
  "  deb-cmd: a command nobody has" "  deb-mod: a module nobody has"

# Commands that are there: the tool, a namesake of it that answers otherwise,
# and one that answers its question with a failure.
tools="$tmp/tools"
mkdir -p "$tools"
printf '#!/bin/sh\necho "RealTool 1.0"\n' >"$tools/wendrake-test-real"
printf '#!/bin/sh\necho "a namesake 2.0"\n' >"$tools/wendrake-test-namesake"
printf '#!/bin/sh\necho "unknown option $1" >&2; exit 1\n' >"$tools/wendrake-test-broken"
chmod +x "$tools"/*
cat >"$copy/scripts/packages/test-asked.txt" <<'EOF'
# CHECK                                                           DEBIAN      FEDORA    ARCH       WHY
cmd:wendrake-test-real:--version:RealTool                         deb-real    -         -          the tool itself
cmd:wendrake-test-namesake:--version:RealTool                     deb-name    fed-name  arch-name  the tool, where a namesake is on PATH
cmd:wendrake-test-broken:--version                                deb-broken  -         -          a tool that answers --version
cmd:wendrake-test-namesake|wendrake-test-real:--version:RealTool  deb-either  -         -          either name: the one that is the tool
EOF

case="a stage's own check of commands that are there but are not the tool"
apt="$(stub_apt nothing)"
run "$copy/scripts/setup.sh" need "$tools:$apt:$bin" test-asked
expect_status 1
expect_line "$err" "wendrake: missing, of what scripts/packages/test-asked.txt lists:"
expect_line "$err" "  the command wendrake-test-namesake answering --version with RealTool: the tool, where a namesake is on PATH (Debian deb-name, Fedora fed-name, Arch arch-name)"
expect_line "$err" "  the command wendrake-test-broken answering --version: a tool that answers --version (Debian deb-broken)"
expect_none "$err" "the tool itself"
expect_none "$err" "either name"
[ ! -e "$tmp/apt.log" ] || fail "$case: apt-get was asked: $(cat "$tmp/apt.log")"
echo "  $case: status $status, the namesake and the failing one named, apt-get not asked"

case="a stage's own check: each list named, and all met"
run "$copy/scripts/setup.sh" need "$bin" build
expect_status 1
expect_line "$err" "  the command wendrake-test-missing: a command nobody has (Debian deb-cmd, Fedora fed-cmd, Arch arch-cmd)"
sed -i '/namesake:--version:RealTool  \|broken/d' "$copy/scripts/packages/test-asked.txt"
run "$copy/scripts/setup.sh" need "$tools:$bin" test-asked
expect_status 0
[ -z "$out$err" ] || fail "$case: printed: $out$err"
echo "  $case: status $status where all are met, 1 naming what is missing"

case="a list line without its five columns"
echo "cmd:sh dash" >>"$copy/scripts/packages/build.txt"
run "$copy/scripts/setup.sh" game "$bin"
expect_status 2
expect_line "$err" "setup.sh: $copy/scripts/packages/build.txt:5: not \"CHECK DEBIAN FEDORA ARCH WHY\" with CHECK one of cmd:, pc:, so:, link:, js: (see scripts/setup.sh)"
echo "  $case: status $status, the file and line named"

if [ "$failures" -ne 0 ]; then
  echo "setup test: $failures check(s) failed"
  exit 1
fi
echo "setup test: passed"
