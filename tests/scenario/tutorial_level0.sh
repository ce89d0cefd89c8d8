#!/usr/bin/env bash
# Level 0 runs the tutorial: the script uses the joystick, the attack, skill 1 and dodge
# buttons and the knapsack button, and each completes its own step in turn while the fight
# waits.
set -euo pipefail
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/script.txt" <<'SCRIPT'
30 joystick 1 0
70 joystick 0 0
100 tap Canvas/BattleButtons/Attack
# Pressed again: its step is done already.
120 tap Canvas/BattleButtons/Attack
160 tap Canvas/BattleButtons/Skill1
220 tap Canvas/BattleButtons/Dodge
# The knapsack button shows once the dodge step is done.
260 tap Canvas/UI/btn_Shop
400 quit
SCRIPT

"$bin" --headless --no-render --fixed-dt 0.0166667 --seed 1 --scene 3 --level 0 --data-dir "$work/data" \
  --events "$work/events.jsonl" --script "$work/script.txt" >"$work/out" 2>&1 \
  || { echo "the run failed"; cat "$work/out"; exit 1; }

ev="$work/events.jsonl"
grep -q '"event":"course_start","level":0' "$ev" || { echo "the tutorial did not start"; exit 1; }
steps=$(grep -o '"event":"course_step","step":[0-9]*' "$ev" | grep -o '[0-9]*$' | tr '\n' ' ')
[ "$steps" = "0 1 2 3 4 " ] || { echo "steps seen: '$steps'"; grep -v '"hit"' "$ev"; exit 1; }
if grep -q '"event":"fight_banner"' "$ev"; then echo "the fight began during the tutorial"; exit 1; fi
if grep -q '"event":"boss_visit"' "$ev"; then echo "the visiting boss came during the tutorial"; exit 1; fi
if grep -q 'could not be carried out' "$work/out"; then echo "a scripted tap missed"; cat "$work/out"; exit 1; fi
echo "ok: steps $steps"
