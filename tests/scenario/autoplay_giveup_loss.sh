#!/usr/bin/env bash
# Off Android and outside test mode no video ever loads: a frail hero falls, the bot asks
# for the video, the load fails and it leaves through the window's menu button. The level
# is lost by the death even though no results show, and nothing of the level is stored.
set -euo pipefail
bin="$1"
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data="$work/data"
ev="$work/events.jsonl"
level=12

mkdir -p "$data"
sed -E 's/ hp="[0-9]+"/ hp="10"/; s/ def="[0-9]+"/ def="0"/' "$here/../../content/Resources/xml/HeroInfo.xml" \
  >"$data/HeroInfo.xml"
grep -q 'hp="10"' "$data/HeroInfo.xml" || { echo "the fixture did not take"; exit 1; }

timeout 300 "$bin" --headless --no-render --fixed-dt 0.0166667 --seed 1 --scene 3 --level $level --autoplay \
  --data-dir "$data" --events "$ev" >"$work/out" 2>&1 || { echo "the run failed"; tail "$work/out"; exit 1; }

story=$(grep -E '"event":"(hero_dead|revive|win|lose|grade|quit)"|"press":' "$ev" |
  sed -E 's/.*"event":"([a-z_]+)"(,"press":"([a-z_]+)")?.*/\1 \3/; s/ $//' | tr '\n' ',')
expected="hero_dead,autoplay btn_ok,autoplay btn_menu,lose,quit,"
[ "$story" = "$expected" ] || { echo "story: $story"; echo "wanted: $expected"; exit 1; }
grep -q "\"event\":\"lose\",\"level\":$level,\"reason\":\"death\",\"exit\":\"menu\"" "$ev" \
  || { echo "not a loss by death through the menu"; exit 1; }
grep -q '"event":"scene","id":0,"name":"StartMenu"' "$ev" || { echo "the menu button did not open the start menu"; exit 1; }
if grep -q '"doc":"levelLock"' "$ev"; then echo "a lost level opened another"; exit 1; fi
echo "ok: $story"
