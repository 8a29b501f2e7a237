#!/usr/bin/env bash
# site-build-test.sh -- ./web.sh build on worlds it must refuse, and on a site folder holding a link: what it says, what it leaves.
#
# Usage: tests/web/site-build-test.sh WORLD OUT
#   WORLD  a good world folder (tests/web/testworld.mjs)
#   OUT    a folder for the copies and sites (made afresh)
# Each case copies WORLD, spoils the copy one way, and expects ./web.sh build
# to exit 1 naming the culprit, with no site written and no temporary folder
# of its own left behind. Prints one line a case; exits 1 when any failed.
# Run by scripts/test-web.sh after the game is built (WENDRAKE_CHECK set).
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
world="$1" out="$2"
rm -rf "$out"
mkdir -p "$out"
failures=0
fail() { echo "  FAIL: $*"; failures=$((failures + 1)); }

packs_left() { find "$root/build-web" -maxdepth 1 -name 'pack.*' | wc -l; }

# refused NAME WANTED-WORDS SPOIL-COMMAND...: the spoilt copy is refused.
refused() {
  local name="$1" words="$2"
  shift 2
  local copy="$out/$name" before status=0 said
  cp -R "$world" "$copy"
  (cd "$copy" && "$@") || { fail "$name: could not spoil the copy"; return; }
  before="$(packs_left)"
  said="$(timeout 300 "$root/web.sh" build "$copy" -o "$out/$name-site" 2>&1 >/dev/null)" || status=$?
  if [ "$status" -ne 1 ]; then
    fail "$name: exit status $status, not 1 ($said)"
  elif ! grep -qF -- "$words" <<<"$said"; then
    fail "$name: the refusal does not name '$words': $said"
  elif [ -e "$out/$name-site/world.data" ]; then
    fail "$name: a site was written anyway"
  elif [ "$(packs_left)" -ne "$before" ]; then
    fail "$name: a temporary folder was left in build-web/"
  else
    echo "  $name: refused: $(tail -n 1 <<<"$said")"
  fi
}

refused "no tileset" "Maps/tiles.bmp" rm Maps/tiles.bmp
refused "garbage area file" "Maps/test.area" sh -c 'head -c 3000 /dev/urandom | tr -d "\n" >Maps/test.area'
refused "sprite sheet not a bitmap" "Resource/ninja.bmp" sh -c 'printf "not a bitmap\n" >Resource/ninja.bmp'
refused "link to the password file" "Maps/passwd is a link" ln -s /etc/passwd Maps/passwd
refused "link to the zero device" "Resource/zero is a link" ln -s /dev/zero Resource/zero
refused "FIFO in Maps" "Maps/pipe is a FIFO" mkfifo Maps/pipe
refused "Maps is a link" "Maps is a link" sh -c 'mv Maps ../maps-elsewhere-$$ && ln -s ../maps-elsewhere-$$ Maps'
# Making a device node needs root (as in CI).
if [ "$(id -u)" -eq 0 ]; then
  refused "device in Resource" "Resource/null is a device" cp -a /dev/null Resource/null
fi

# A world a tool was killed while writing: the temporaries it left beside
# the maps (and the hidden folder a new Maps/ was being written in) are no
# part of the world, and are left out of the pack.
copy="$out/leftovers"
cp -R "$world" "$copy"
printf 'half a map\n' >"$copy/Maps/.0-0.new-AbC123.map"
mkdir "$copy/.Maps.new-XyZ789" && printf 'half\n' >"$copy/.Maps.new-XyZ789/0-0.map"
if ! timeout 300 "$root/web.sh" build "$copy" -o "$out/leftovers-site" >"$out/leftovers.log" 2>&1; then
  fail "world with a tool's leftovers: the build failed: $(cat "$out/leftovers.log")"
elif [ "$(python3 -c 'import gzip, sys; print(int(b".new-" in gzip.open(sys.argv[1]).read()))' "$out/leftovers-site/world.data")" != 0 ]; then
  fail "world with a tool's leftovers: they were packed"
elif ! grep -qF "left out $copy/Maps/.0-0.new-AbC123.map" "$out/leftovers.log"; then
  fail "world with a tool's leftovers: no note of the one left out: $(cat "$out/leftovers.log")"
else
  echo "  world with a tool's leftovers: left out of the pack, with a note"
fi

# A site folder whose index.html is a link: the link is replaced by the page,
# and what it pointed at is left as it was.
site="$out/linked-site"
mkdir -p "$site"
printf 'keep me\n' >"$out/linked-target"
ln -s "$out/linked-target" "$site/index.html"
if ! timeout 300 "$root/web.sh" build "$world" -o "$site" >"$out/linked.log" 2>&1; then
  fail "site with a linked index.html: the build failed: $(cat "$out/linked.log")"
elif [ "$(cat "$out/linked-target")" != "keep me" ]; then
  fail "site with a linked index.html: the link's target was written through"
elif [ -L "$site/index.html" ] || ! grep -q '<canvas' "$site/index.html"; then
  fail "site with a linked index.html: index.html is not the page now"
else
  echo "  site with a linked index.html: the link replaced, its target untouched"
fi

[ "$failures" -eq 0 ]
