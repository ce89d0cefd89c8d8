#!/usr/bin/env bash
# The generators' --check modes fail, with a summary naming the file, when the committed
# output drifts from what they make: a clip edited by hand, a rig joint moved, a level's
# enemy changed.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

expect_drift() { # name, expected text, command...
  local name=$1 want=$2
  shift 2
  local out rc=0
  out=$("$@" 2>&1) || rc=$?
  if [ "$rc" -ne 1 ] || ! grep -qF -- "$want" <<<"$out"; then
    echo "FAIL $name: exit $rc, expected 1 and \"$want\" in:"
    echo "$out"
    exit 1
  fi
  echo "ok $name"
}

# A copy of what make_clips.py reads and writes.
mkdir -p "$work/content/Resources/Prefabs/Rigs" "$work/content/Resources/Animation"
cp "$repo/content/Resources/Prefabs/Rigs/BaseRig.xml" "$work/content/Resources/Prefabs/Rigs/"
cp -r "$repo/content/Resources/Animation/Humanoid" "$repo/content/Resources/Animation/Controllers" \
  "$work/content/Resources/Animation/"
python3 "$repo/tools/animation/make_clips.py" --check "$work" >/dev/null

sed -i 's/<AnimationClip length="\([^"]*\)" loop="1">/<AnimationClip length="\1" loop="0">/' \
  "$work/content/Resources/Animation/Humanoid/Idle.anim"
expect_drift "a clip edited by hand" "content/Resources/Animation/Humanoid/Idle.anim: 1 line differs" \
  python3 "$repo/tools/animation/make_clips.py" --check "$work"
cp "$repo/content/Resources/Animation/Humanoid/Idle.anim" "$work/content/Resources/Animation/Humanoid/"

rm "$work/content/Resources/Animation/Controllers/Hero.controller"
expect_drift "a controller missing" "Controllers/Hero.controller: missing" \
  python3 "$repo/tools/animation/make_clips.py" --check "$work"
cp "$repo/content/Resources/Animation/Controllers/Hero.controller" "$work/content/Resources/Animation/Controllers/"

# The clips follow the rig: a longer shin lifts the hips of every standing pose.
sed -i 's/name="shin_front" position="0 -0.42"/name="shin_front" position="0 -0.45"/' \
  "$work/content/Resources/Prefabs/Rigs/BaseRig.xml"
expect_drift "a rig joint moved" "files differ from what the script makes" \
  python3 "$repo/tools/animation/make_clips.py" --check "$work"

# A level's enemy edited by hand; the tutorial (level0) is the document's own and may change.
doc="$work/EnemyList.xml"
python3 - "$repo/content/Resources/xml/EnemyList.xml" "$doc" <<'PY'
import sys
text = open(sys.argv[1]).read()
at = text.index('hp="', text.index("<level5>"))
open(sys.argv[2], "w").write(text[:at] + 'hp="1' + text[at + 4:])
PY
expect_drift "an enemy edited by hand" "1 line differs from what tools/balance/enemy_list.py makes" \
  python3 "$repo/tools/balance/enemy_list.py" --check --doc "$doc"
python3 - "$repo/content/Resources/xml/EnemyList.xml" "$doc" <<'PY'
import sys
text = open(sys.argv[1]).read()
at = text.index('hp="', text.index("<level0>"))
open(sys.argv[2], "w").write(text[:at] + 'hp="1' + text[at + 4:])
PY
python3 "$repo/tools/balance/enemy_list.py" --check --doc "$doc" >/dev/null
echo "ok the tutorial is the document's own"
