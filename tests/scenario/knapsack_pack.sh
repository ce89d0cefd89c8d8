#!/usr/bin/env bash
# Potions through two levels: in level 1 the test key picks up ten potions, a long press
# drags the stack from the pack to the first quick slot and a tap on the slot during play
# drinks one. The level's end saves pack and slots; level 2 starts with the slot restored
# and drinks from it again.
set -euo pipefail
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() {
  "$bin" --debug --headless --no-render --fixed-dt 0.0166667 --seed 1 --scene 3 --level "$1" --data-dir "$work/data" \
    --events "$work/events$1.jsonl" --script "$work/script$1.txt" >"$work/out$1" 2>&1 \
    || { echo "level $1 run failed"; cat "$work/out$1"; exit 1; }
  if grep -q 'could not be carried out\|no UI object' "$work/out$1"; then
    echo "a scripted pointer missed in level $1"; cat "$work/out$1"; exit 1
  fi
}
slot() {
  python3 - "$work/data/KnapsackInfo.xml" "$1" <<'PY'
import sys, xml.etree.ElementTree as ET
for g in ET.parse(sys.argv[1]).getroot().iter("grid"):
    if g.get("id") == sys.argv[2]:
        print(g.get("childId"), g.get("count"))
PY
}

cat >"$work/script1.txt" <<EOF2
10 key press Y
30 tap Canvas/UI/btn_Shop
60 tap Canvas/Knapsack/Tabs/Pack
80 drag Canvas/Knapsack/Pages/Pack/Grid0 Canvas/UI/QuickBar/Slot8
# the drag closed the knapsack; the fight runs again
130 key press 2
140 tap Canvas/UI/QuickBar/Slot8
160 quit
EOF2
run 1
ev="$work/events1.jsonl"
grep -q '"event":"drink","id":300[1-6],"grid":8' "$ev" || { echo "no drink from the quick slot"; exit 1; }
read -r kind count <<<"$(slot 8)"
[ "$count" = "9" ] || { echo "quick slot 8 holds $kind x $count, expected 9 after one drink"; exit 1; }
[ "$(slot 0)" = "0 0" ] || { echo "the pack grid kept the dragged stack: $(slot 0)"; exit 1; }
# Time runs after a drink from a slot: the countdown goes on.
last=$(grep '"event":"quit"' "$ev" | sed 's/.*"t":\([0-9.]*\).*/\1/')
python3 -c "import sys; sys.exit(0 if float('$last') > 0.5 else 'the game stayed paused after the drink')"

cat >"$work/script2.txt" <<EOF2
20 key press 2
40 tap Canvas/UI/QuickBar/Slot8
60 quit
EOF2
run 2
grep -q "\"event\":\"drink\",\"id\":$kind,\"grid\":8" "$work/events2.jsonl" || { echo "level 2 had no stack to drink from"; exit 1; }
[ "$(slot 8)" = "$kind 8" ] || { echo "after level 2 the slot holds $(slot 8), expected $kind 8"; exit 1; }
echo "ok: potion $kind carried from level 1 to level 2 in quick slot 8"
