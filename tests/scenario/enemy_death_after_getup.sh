#!/usr/bin/env bash
# A thug finished with a light punch just after he gets up must die and leave the street.
# Level 0 on a fresh save, at 20 frames a second (a slow machine): the tutorial through
# the UI, the visiting boss, then the first thug takes a three-blow combo whose third,
# heavy blow knocks him down to 25 health; the hero walks up to him while he lies and
# punches once as he stands. That punch kills him. It used to launch him for his death
# while its flinch still ran: the flinch's end stopped the body on its way up, and he hung
# in the air in his idle pose for good, so the level could only end in a time-out.
set -euo pipefail
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
knap=Canvas/Knapsack
chat=Canvas/ChatWindow/Panel/Text

cat >"$work/script.txt" <<EOF2
10 joystick 1 0
24 joystick 0 0
34 tap Canvas/BattleButtons/Attack
54 tap Canvas/BattleButtons/Skill1
74 tap Canvas/BattleButtons/Dodge
87 tap Canvas/UI/btn_Shop
100 tap $knap/Pages/Shop/Items/ShopItem2002/buy
110 tap Canvas/UI/Dialogue/close
120 tap $knap/Tabs/Skill
130 tap $knap/Pages/Skill/List/SkillItem2002/btn
140 tap $knap/Tabs/Attr
150 tap $knap/Pages/Attr/Hp/btn_add
160 tap $knap/Pages/Attr/btn_ok
170 tap $knap/Tabs/Pack
182 drag $knap/Pages/Pack/Grid0 Canvas/UI/QuickBar/Slot8
214 tap Canvas/UI/QuickBar/Slot8
234 tap Canvas/UI/btn_Shop
254 tap $knap/btn_close
300 tap $chat
320 tap $chat
340 tap $chat
# The fight begins at frame 387: up to the first thug and a combo.
388 key down Right
398 key up Right
401 key press J
404 key press J
408 key press J
411 key press J
414 key press J
418 key press J
421 key press J
424 key press J
# He lies 3.7 to the right: walk up while he gets up, and punch once as he stands.
445 key down Right
458 key up Right
470 key press J
560 quit
EOF2

"$bin" --headless --no-render --fixed-dt 0.05 --seed 1 --scene 3 --level 0 --data-dir "$work/data" \
  --events "$work/events.jsonl" --script "$work/script.txt" >"$work/out" 2>&1 \
  || { echo "the run failed"; cat "$work/out"; exit 1; }
if grep -q 'could not be carried out\|no UI object' "$work/out"; then
  echo "a scripted pointer missed"; cat "$work/out"; exit 1
fi
ev="$work/events.jsonl"
frame_of() { { grep "$1" "$ev" || true; } | head -n 1 | sed -n 's/.*"frame":\([0-9]*\).*/\1/p'; }

grep -q '"event":"fight_banner"' "$ev" || { echo "the fight did not begin"; grep -v '"save"' "$ev" | tail; exit 1; }
heavy=$(frame_of '"event":"hit","target":"1001","attacker":"Hero","damage":25,"heavy":true,"hp":25')
kill=$(frame_of '"event":"hit","target":"1001","attacker":"Hero","damage":25,"heavy":false,"hp":0')
[ -n "$heavy" ] && [ -n "$kill" ] && ((heavy < kill)) \
  || { echo "not knocked down to 25 and then punched dead (heavy '$heavy', kill '$kill')"; grep '"hit"' "$ev"; exit 1; }
[ "$(grep -c '"event":"enemy_dead"' "$ev")" -eq 1 ] || { echo "expected one enemy death"; grep 'enemy_' "$ev"; exit 1; }
gone=$(frame_of '"event":"enemy_gone","id":1001,"name":"1001","counted":true,"left":4')
[ -n "$gone" ] || { echo "the dead thug never left the street (killed at frame $kill)"; grep 'enemy_\|"hit"' "$ev"; exit 1; }
# Thrown, a bounce and a landing: well within three seconds.
((gone - kill <= 60)) || { echo "the dead thug took $((gone - kill)) frames to leave"; exit 1; }
tail -n 1 "$ev" | grep -q '"event":"quit"' || { echo "the run did not reach its quit"; exit 1; }
echo "ok: knocked down at frame $heavy, punched dead at $kill, gone at $gone"
