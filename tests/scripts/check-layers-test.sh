#!/usr/bin/env bash
# check-layers-test.sh -- scripts/check-layers.sh on small trees of its own: an include running back up is named and fails it, includes running down pass.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
tree="$(mktemp -d)"
trap 'rm -rf -- "$tree"' EXIT
fail() { echo "check-layers-test: $*" >&2; exit 1; }

mkdir -p "$tree"/{platform,world,view,entity,app,support,tools/common,tools/import/tiled}
printf '#include <SDL.h>\n' >"$tree/platform/GLow.h"
printf '#include "platform/GLow.h"\n#include "view/GHigh.h"\n' >"$tree/world/GUp.h"
printf '#include "world/GUp.h"\n#include "platform/GLow.h"\n' >"$tree/view/GHigh.h"
printf '#include "view/GHigh.h"\n' >"$tree/entity/GThing.cpp"
printf '#include "entity/GThing.h"\n#include "support/GHelp.h"\n' >"$tree/app/GGame.cpp"
printf '// a note\n  #  include "app/GGame.h"\n' >"$tree/support/GHelp.cpp"
printf '#include "tools/check/GCheck.h"\n#include "world/GUp.h"\n' >"$tree/tools/common/GShared.cpp"
printf '#include "tools/common/GShared.h"\n#include "world/GUp.h"\n' >"$tree/tools/import/tiled/GMapFile.cpp"

status=0
said="$(bash "$here/scripts/check-layers.sh" "$tree" 2>&1)" || status=$?
[ "$status" -eq 1 ] || fail "an upward include passed (status $status): $said"
for expected in 'world/GUp.h:2: includes "view/GHigh.h"' 'app/GGame.cpp:2: includes "support/GHelp.h"' \
  'support/GHelp.cpp:2: includes "app/GGame.h"' 'tools/common/GShared.cpp:1: includes "tools/check/GCheck.h"' \
  'tools/import/tiled/GMapFile.cpp:2: includes "world/GUp.h"' 'layers check: 5 include(s) run back up'; do
  grep -qF "$expected" <<<"$said" || fail "not named: $expected; it said: $said"
done
[ "$(grep -c ': includes ' <<<"$said")" -eq 5 ] || fail "includes running down were named too: $said"

# The same tree with the five mended passes.
sed -i '2d' "$tree/world/GUp.h" "$tree/app/GGame.cpp" "$tree/support/GHelp.cpp" "$tree/tools/import/tiled/GMapFile.cpp"
sed -i '1d' "$tree/tools/common/GShared.cpp"
said="$(bash "$here/scripts/check-layers.sh" "$tree" 2>&1)" || fail "a tree whose includes run down failed: $said"
grep -qF 'layers check: the includes of 8 sources run only down' <<<"$said" || fail "unexpected: $said"
echo "check-layers-test: passed"
