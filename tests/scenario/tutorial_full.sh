#!/usr/bin/env bash
# The whole tutorial on a fresh save, through the UI alone, then the visiting boss and the
# fight; a second run of level 0 in the same save has no tutorial.
#
# How to play the tutorial (level 0, fresh save). Tip box k is Canvas/CourseWindow/Tip<k>;
# step k is done when its box is gone and box k+1 shows (0.1-0.5 s later). Waits below are
# frames at 60 per second; waiting for the next box to be active works as well.
#   1. joystick 1 0, hold 40 frames, then joystick 0 0      step 0; walks onto the potion
#   2. tap Canvas/BattleButtons/Attack, wait 60              step 1
#   3. tap Canvas/BattleButtons/Skill1, wait 60              step 2
#   4. tap Canvas/BattleButtons/Dodge, wait 40               step 3; the knapsack button shows
#   5. tap Canvas/UI/btn_Shop, wait 40                       step 4; the panel slides in
#   6. tap Canvas/Knapsack/Pages/Shop/Items/ShopItem2002/buy, wait 30
#   7. tap Canvas/UI/Dialogue/close, wait 30                 step 5 (the notice put away)
#   8. tap Canvas/Knapsack/Tabs/Skill, wait 30               step 6
#   9. tap Canvas/Knapsack/Pages/Skill/List/SkillItem2002/btn, wait 30      step 7
#  10. tap Canvas/Knapsack/Tabs/Attr, wait 30                step 8
#  11. tap Canvas/Knapsack/Pages/Attr/Hp/btn_add, wait 30    step 9
#  12. tap Canvas/Knapsack/Pages/Attr/btn_ok, wait 30        step 10
#  13. tap Canvas/Knapsack/Tabs/Pack, wait 30                step 11
#  14. drag Canvas/Knapsack/Pages/Pack/Grid0 Canvas/UI/QuickBar/Slot8, wait 60
#                                                            steps 12 and 13; the drag closes the panel
#  15. tap Canvas/UI/QuickBar/Slot8, wait 60                 step 14 (drinks the potion)
#  16. tap Canvas/UI/btn_Shop, wait 60                       the panel again
#  17. tap Canvas/Knapsack/btn_close                         the tutorial ends
#  18. the visiting boss walks in at once: tap Canvas/ChatWindow/Panel/Text every 60 frames
#      until its window closes (three pages); the fight begins when it has walked off.
set -euo pipefail
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
knap=Canvas/Knapsack
chat=Canvas/ChatWindow/Panel/Text

cat >"$work/script.txt" <<EOF2
30 joystick 1 0
70 joystick 0 0
100 tap Canvas/BattleButtons/Attack
160 tap Canvas/BattleButtons/Skill1
220 tap Canvas/BattleButtons/Dodge
260 tap Canvas/UI/btn_Shop
300 tap $knap/Pages/Shop/Items/ShopItem2002/buy
330 tap Canvas/UI/Dialogue/close
360 tap $knap/Tabs/Skill
390 tap $knap/Pages/Skill/List/SkillItem2002/btn
420 tap $knap/Tabs/Attr
450 tap $knap/Pages/Attr/Hp/btn_add
480 tap $knap/Pages/Attr/btn_ok
510 tap $knap/Tabs/Pack
# A tap on the potion before the drag lesson drinks nothing.
525 tap $knap/Pages/Pack/Grid0
545 drag $knap/Pages/Pack/Grid0 Canvas/UI/QuickBar/Slot8
640 tap Canvas/UI/QuickBar/Slot8
700 tap Canvas/UI/btn_Shop
760 tap $knap/btn_close
900 tap $chat
960 tap $chat
1020 tap $chat
1400 quit
EOF2

run() {
  "$bin" --headless --no-render --fixed-dt 0.0166667 --seed 1 --scene 3 --level 0 --data-dir "$work/data" \
    --events "$work/events$1.jsonl" --script "$2" >"$work/out$1" 2>&1 \
    || { echo "run $1 failed"; cat "$work/out$1"; exit 1; }
  if grep -q 'could not be carried out\|no UI object' "$work/out$1"; then
    echo "a scripted pointer missed in run $1"; cat "$work/out$1"; exit 1
  fi
}
run 1 "$work/script.txt"
ev="$work/events1.jsonl"
line() { { grep -n "$1" "$ev" || true; } | head -n 1 | cut -d: -f1; }

grep -q '"event":"course_start","level":0' "$ev" || { echo "the tutorial did not start"; exit 1; }
steps=$(grep -o '"event":"course_step","step":[0-9]*' "$ev" | grep -o '[0-9]*$' | tr '\n' ' ')
[ "$steps" = "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 " ] || { echo "steps seen: '$steps'"; grep -v '"hit"' "$ev"; exit 1; }
# The potion on the street went into the pack, and the one drink came from the quick slot.
grep -q '"event":"pickup","item":"drug","id":3001' "$ev" || { echo "the tutorial's potion was not picked up"; exit 1; }
drinks=$(grep '"event":"drink"' "$ev" || true)
[ "$(grep -c . <<<"$drinks")" -eq 1 ] && grep -q '"grid":8' <<<"$drinks" \
  || { echo "expected one drink from slot 8, saw: $drinks"; exit 1; }
# The shop lesson is paid for from a new player's coins.
grep -q '<skill id="2002" BS="1" LS="1"' "$work/data/SkillInfo.xml" || { echo "Shock Palm not bought and loaded"; exit 1; }

python3 - "$work/data/MapInfo.xml" <<'PY'
import sys, xml.etree.ElementTree as ET
infos = ET.parse(sys.argv[1]).getroot().findall("Info")
bad = [i.get("levelId") for i in infos if i.get("course") != "0"]
if not infos or bad:
    sys.exit("MapInfo elements with the tutorial still on: %s" % bad)
PY

ended=$(line '"event":"save","doc":"MapInfo","attr":"course","value":"0"')
visit=$(line '"event":"boss_visit","level":0')
leave=$(line '"event":"boss_leave"')
banner=$(line '"event":"fight_banner"')
last=$(line '"event":"course_step","step":14')
for v in ended visit leave banner; do
  [ -n "${!v}" ] || { echo "no $v event"; grep -v '"hit"' "$ev"; exit 1; }
done
((last < ended && ended < visit && visit < leave && leave < banner)) \
  || { echo "out of order: step 14 $last, end $ended, visit $visit, leave $leave, banner $banner"; exit 1; }
[ "$(grep -c '"event":"fight_banner"' "$ev")" -eq 1 ] || { echo "the banner played more than once"; exit 1; }

# Second run, same save: no tutorial. The boss comes at once; after it the knapsack button
# tells the host again, as outside the tutorial.
cat >"$work/script2.txt" <<EOF2
30 tap $chat
90 tap $chat
150 tap $chat
400 tap Canvas/UI/btn_Shop
440 tap Canvas/Knapsack/btn_close
500 quit
EOF2
run 2 "$work/script2.txt"
ev2="$work/events2.jsonl"
if grep -q '"event":"course_' "$ev2"; then echo "the tutorial ran again"; grep '"course_' "$ev2"; exit 1; fi
grep -q '"event":"host","call":"shop"' "$ev2" || { echo "the knapsack button still acts as in the tutorial"; exit 1; }
grep -q '"frame":1,.*"event":"boss_visit","level":0' "$ev2" || { echo "the boss did not come at the start"; exit 1; }
grep -q '"event":"fight_banner"' "$ev2" || { echo "no fight on the second run"; exit 1; }
echo "ok: fifteen steps, the boss's visit and the fight; no tutorial the second time"
