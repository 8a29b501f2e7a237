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

packs_left() { find "$root/build-web" -maxdepth 1 -name 'pack.??????' -type d | wc -l; }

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
# The copy's own folder name must not hold the words looked for.
refused "linked world folder" "/Maps is a link: a site packs only the world's own folders" \
  sh -c 'mv Maps ../maps-elsewhere-$$ && ln -s ../maps-elsewhere-$$ Maps'
# Folders inside Maps/ and Resource/: 32 deep at most (the page's bound too).
deep_path() { local p="$1" i; for i in $(seq "$2"); do p="$p/d$i"; done; echo "$p"; }
refused "folders 33 deep" "lies more than 32 folders deep" \
  sh -c "mkdir -p '$(deep_path Maps 33)' && echo x >'$(deep_path Maps 33)/note.txt'"
# Making a device node needs root (as in CI).
if [ "$(id -u)" -eq 0 ]; then
  refused "device in Resource" "Resource/null is a device" cp -a /dev/null Resource/null
fi

# A world a tool was killed while writing: the temporaries it left beside
# the maps, its backups of the files it replaced (.old-), and the hidden
# folder a new Maps/ was being written in are no part of the world, and are
# left out of the pack, each named.
copy="$out/leftovers"
cp -R "$world" "$copy"
printf 'half a map\n' >"$copy/Maps/.0-0.new-AbC123.map"
printf 'the area before\n' >"$copy/Maps/.test.old-Qw12Er.area"
cp "$copy/Resource/ninja.bmp" "$copy/Resource/.ninja.old-Zx98Cv.bmp"
mkdir "$copy/.Maps.new-XyZ789" && printf 'half\n' >"$copy/.Maps.new-XyZ789/0-0.map"
if ! timeout 300 "$root/web.sh" build "$copy" -o "$out/leftovers-site" >"$out/leftovers.log" 2>&1; then
  fail "world with a tool's leftovers: the build failed: $(cat "$out/leftovers.log")"
elif [ "$(python3 -c 'import gzip, sys; d = gzip.open(sys.argv[1]).read(); print(int(b".new-" in d or b".old-" in d))' "$out/leftovers-site/world.data")" != 0 ]; then
  fail "world with a tool's leftovers: they were packed"
elif ! grep -qF "left out $copy/Maps/.0-0.new-AbC123.map" "$out/leftovers.log" ||
     ! grep -qF "left out $copy/Maps/.test.old-Qw12Er.area" "$out/leftovers.log" ||
     ! grep -qF "left out $copy/Resource/.ninja.old-Zx98Cv.bmp" "$out/leftovers.log"; then
  fail "world with a tool's leftovers: no note of each one left out: $(cat "$out/leftovers.log")"
else
  echo "  world with a tool's leftovers and backups: left out of the pack, each with a note"
fi

# Folders exactly as deep as the bound are a world's own.
copy="$out/deep"
cp -R "$world" "$copy"
mkdir -p "$(deep_path "$copy/Maps" 32)" && echo x >"$(deep_path "$copy/Maps" 32)/note.txt"
if timeout 300 "$root/web.sh" build "$copy" -o "$out/deep-site" >"$out/deep.log" 2>&1; then
  echo "  folders 32 deep: packed"
else
  fail "folders 32 deep: the build failed: $(cat "$out/deep.log")"
fi

# A build killed outright (SIGKILL: no clean-up runs) leaves its working
# folder in build-web/; the next build removes it, and leaves alone the one
# of a build still running (its owner file locked).
before="$(packs_left)"
setsid "$root/web.sh" build "$world" -o "$out/killed-site" >"$out/killed.log" 2>&1 &
killed=$!
for _ in $(seq 3000); do [ "$(packs_left)" -gt "$before" ] && break; sleep 0.02; done
kill -KILL -- "-$killed" 2>/dev/null
wait "$killed" 2>/dev/null
stale="$(packs_left)"
live="$root/build-web/pack.LiVe01"
mkdir -p "$live"
setsid flock "$live/owner" sleep 600 >/dev/null 2>&1 &
holder=$!
sleep 0.5
timeout 300 "$root/web.sh" build "$world" -o "$out/after-kill-site" >"$out/after-kill.log" 2>&1 || true
if [ "$stale" -le "$before" ]; then
  fail "killed build: it left no working folder to clean up (it ended before the kill?): $(cat "$out/killed.log")"
elif [ ! -e "$out/after-kill-site/world.data" ]; then
  fail "killed build: the next build failed: $(cat "$out/after-kill.log")"
elif [ ! -d "$live" ]; then
  fail "killed build: the next build removed the working folder of a build still running"
elif [ "$(packs_left)" -ne "$((before + 1))" ]; then
  fail "killed build: the next build left $(($(packs_left) - before - 1)) stale working folders"
else
  echo "  a build killed outright: its working folder removed by the next build, a running build's kept"
fi
kill -- "-$holder" 2>/dev/null
wait "$holder" 2>/dev/null
rm -rf -- "$live"

# The page's scripts are bundled from ES modules; a form the bundler does not
# take is refused, naming it, rather than bundled wrong.
mkdir -p "$out/modules"
printf "export default function f() {}\n" >"$out/modules/default.js"
printf "import { nothing } from './plain.js';\n" >"$out/modules/missing.js"
printf "export function plain() {}\n" >"$out/modules/plain.js"
printf "export const lines = \`one\ntwo\`;\n" >"$out/modules/lines.js"
for case in "default.js:cannot bundle" "missing.js:imports nothing, which plain.js does not export" \
  "lines.js:a template string spans lines"; do
  said="$(node "$root/scripts/site.mjs" bundle "$out/modules/${case%%:*}" "$out/modules/out.js" 2>&1)" && status=0 || status=$?
  if [ "$status" -ne 1 ] || ! grep -qF "${case#*:}" <<<"$said"; then
    fail "bundler on ${case%%:*}: status $status: $said"
  else
    echo "  bundler on ${case%%:*}: refused: $said"
  fi
done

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
