#!/usr/bin/env bash
# A new player on a desktop: from a fresh save through the start menu, the tutorial and a
# won level 2 with the keys and the mouse alone (keyboard_playthrough.script). Nothing in
# it touches the on-screen stick or the battle buttons: the tutorial's walk, attack, skill,
# dodge and drink steps are done with the arrow keys, J, U, H and 1.
set -euo pipefail
bin="$1"
here=$(cd "$(dirname "$0")" && pwd)
script="$here/keyboard_playthrough.script"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if grep -Eq 'joystick|Canvas/Joystick|BattleButtons' "$script"; then
  echo "the script uses the on-screen stick or battle buttons"; exit 1
fi
"$bin" --headless --no-render --fixed-dt 0.0166667 --seed 1 --data-dir "$work/data" \
  --script "$script" --events "$work/events.jsonl" >"$work/out" 2>&1 || { echo "the run failed"; cat "$work/out"; exit 1; }
if grep -q 'could not be carried out\|no UI object' "$work/out"; then
  echo "a scripted click missed"; cat "$work/out"; exit 1
fi
ev="$work/events.jsonl"
frame_of() { { grep "$1" "$ev" || true; } | head -n 1 | sed -E 's/.*"frame":([0-9]+).*/\1/'; }

for l in 0 1 2; do
  grep -q "\"event\":\"win\",\"level\":$l," "$ev" || { echo "level $l was not won"; grep '"win"\|"lose"' "$ev"; exit 1; }
done
if grep -q '"event":"lose"' "$ev"; then echo "a level was lost"; exit 1; fi
steps=$(grep -o '"event":"course_step","step":[0-9]*' "$ev" | grep -o '[0-9]*$' | tr '\n' ' ')
[ "$steps" = "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 " ] || { echo "tutorial steps: '$steps'"; exit 1; }

# The first four steps came from the keyboard, before the mouse was used in play: the tips
# had asked for keys by then, and the stick and buttons had faded.
play=$(frame_of '"event":"scene","id":3')
step3=$(frame_of '"event":"course_step","step":3')
kbd=$(awk -v p="$play" -F'"frame":' '{split($2, a, ","); if (a[1] >= p && /"input_device","device":"keyboard"/) {print a[1]; exit}}' "$ev")
mouse=$(awk -v p="$play" -F'"frame":' '{split($2, a, ","); if (a[1] >= p && /"input_device","device":"mouse"/) {print a[1]; exit}}' "$ev")
faded=$(frame_of '"event":"touch_controls","shown":false')
[ -n "$kbd" ] && [ -n "$mouse" ] && [ -n "$faded" ] || { echo "no device change to keyboard and mouse, or no fade"; exit 1; }
((kbd <= faded && step3 < mouse)) || { echo "keys at $kbd, fade at $faded, step 3 at $step3, mouse at $mouse"; exit 1; }
# The drink step by key 1, from the slot the potion was dropped on.
grep -q '"event":"drink","id":3001,"grid":8' "$ev" || { echo "the quick slot's key did not drink"; exit 1; }
echo "ok: tutorial, level 1 and level 2 won with the keys and the mouse"
