#!/usr/bin/env bash
# A frail hero (the save is edited before the run: one blow fells it) falls, the bot asks
# for the video and takes the revive that test mode grants, falls again, and that second
# death is the loss: no second offer, no grade, and the results lead on to the level select.
set -euo pipefail
bin="$1"
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data="$work/data"
ev="$work/events.jsonl"
level=12

"$bin" --headless --no-render --fixed-dt 0.0166667 --seed 1 --scene 1 --frames 5 --data-dir "$data" \
  >"$work/prime.out" 2>&1 || { echo "the level select did not open"; cat "$work/prime.out"; exit 1; }
sed -E 's/ hp="[0-9]+"/ hp="10"/; s/ def="[0-9]+"/ def="0"/' "$here/../../content/Resources/xml/HeroInfo.xml" \
  >"$data/HeroInfo.xml"
grep -q 'hp="10"' "$data/HeroInfo.xml" || { echo "the fixture did not take"; exit 1; }

timeout 300 "$bin" --headless --no-render --fixed-dt 0.0166667 --seed 1 --scene 3 --level $level --autoplay \
  --test-mode --data-dir "$data" --events "$ev" >"$work/out" 2>&1 || { echo "the run failed"; tail "$work/out"; exit 1; }

# The order of what matters, the fight's own lines left out.
story=$(grep -E '"event":"(hero_dead|revive|win|lose|grade|quit)"|"press":' "$ev" |
  sed -E 's/.*"event":"([a-z_]+)"(,"press":"([a-z_]+)")?.*/\1 \3/; s/ $//' | tr '\n' ',')
expected="hero_dead,autoplay btn_ok,autoplay btn_revive,revive,hero_dead,lose,autoplay btn_continue,quit,"
[ "$story" = "$expected" ] || { echo "story: $story"; echo "wanted: $expected"; exit 1; }
grep -q "\"event\":\"lose\",\"level\":$level,\"reason\":\"death\"" "$ev" || { echo "not a loss by death"; exit 1; }
# The video was asked for once; the revived hero stands with full health.
[ "$(grep -c '"call":"playVedio"' "$ev")" -eq 1 ] || { echo "the video was not asked for once"; exit 1; }
revive_f=$(grep '"event":"revive"' "$ev" | sed -E 's/.*"frame":([0-9]+).*/\1/')
grep '"target":"Hero"' "$ev" | awk -F'"frame":' -v f="$revive_f" '{ split($2, a, ","); if (a[1] > f) { print; exit } }' |
  grep -q '"hp":' || { echo "the revived hero was never hit"; exit 1; }
# A loss writes no grade and no combo.
level_info=$(grep -o "<Info levelId=\"$level\" [^>]*>" "$data/MapInfo.xml")
default_info=$(grep -o "<Info levelId=\"$level\" [^>]*>" "$here/../../content/Resources/xml/MapInfo.xml" | sed 's/ *\/>$/\/>/')
[ "$level_info" = "$default_info" ] || { echo "a loss changed the level record: $level_info"; exit 1; }
echo "ok: $story"
