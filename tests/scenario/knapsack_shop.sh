#!/usr/bin/env bash
# The shop in level 1 with exactly the price of Shock Palm: buy it, confirm the notice,
# load it from the skill list and close the knapsack. The coins reach 0 and the skill
# document holds the purchase and the load; the skill's battle button is on with its icon.
set -euo pipefail
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data"
price=$(grep -o '<skill id="2002"[^>]*' "$(dirname "$0")/../../content/Resources/xml/SkillInfo.xml" | grep -o 'BM="[0-9]*"' | tr -dc 0-9)
cat >"$work/data/HeroInfo.xml" <<XML
<?xml version="1.0" encoding="utf-8"?>
<Infos><Info hp="500" mp="200" atk="25" def="5" CHM="2" CMM="2" CAM="15" CDM="25" money="$price"/></Infos>
XML
shop=Canvas/Knapsack/Pages/Shop/Items
cat >"$work/script.txt" <<EOF2
30 tap Canvas/UI/btn_Shop
60 tap $shop/ShopItem2002/buy
70 tap Canvas/UI/Dialogue/close
100 tap Canvas/Knapsack/Tabs/Skill
110 tap Canvas/Knapsack/Pages/Skill/List/SkillItem2002/btn
120 tap Canvas/Knapsack/btn_close
150 quit
EOF2

"$bin" --headless --no-render --fixed-dt 0.0166667 --seed 1 --scene 3 --level 1 --data-dir "$work/data" \
  --events "$work/events.jsonl" --script "$work/script.txt" >"$work/out" 2>&1 \
  || { echo "the run failed"; cat "$work/out"; exit 1; }
if grep -q 'could not be carried out\|no UI object' "$work/out"; then echo "a scripted tap missed"; cat "$work/out"; exit 1; fi

ev="$work/events.jsonl"
grep -q '"event":"host","call":"shop"' "$ev" || { echo "the knapsack did not open"; exit 1; }
grep -q '"event":"host","call":"resume"' "$ev" || { echo "the knapsack did not close"; exit 1; }
grep -q '<skill id="2002" BS="1" LS="1"' "$work/data/SkillInfo.xml" || { echo "purchase or load not saved"; cat "$work/data/SkillInfo.xml"; exit 1; }
grep -q '<skill id="2003" BS="0"' "$work/data/SkillInfo.xml" || { echo "a skill was bought without coins"; exit 1; }
grep -q 'money="0"' "$work/data/HeroInfo.xml" || { echo "coins not spent to 0"; cat "$work/data/HeroInfo.xml"; exit 1; }
grep '"event":"shortcut","id":2002' "$ev" | tail -n 1 \
  | grep -q '"loaded":true,"enabled":true,"icon":"Sprites/Game/Skills/2002"' \
  || { echo "the battle button is not loaded"; grep '"shortcut"' "$ev"; exit 1; }
# Before the purchase its button was empty, as an unbought skill's is.
grep '"event":"shortcut","id":2002' "$ev" | head -n 1 | grep -q '"loaded":false' \
  || { echo "an unbought skill started loaded"; grep '"shortcut"' "$ev"; exit 1; }
echo "ok: Shock Palm bought for $price and loaded"
