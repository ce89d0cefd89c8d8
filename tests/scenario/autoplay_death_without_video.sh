#!/usr/bin/env bash
# Off Android and outside test mode there is no host that can show a video, so the revive
# that could only fail is not offered: a frail hero falls and the level is lost by the
# death at once, with the defeat results (no video asked for, no window); the bot goes on
# from the results, and nothing of the level is stored.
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
expected="hero_dead,lose,autoplay btn_continue,quit,"
[ "$story" = "$expected" ] || { echo "story: $story"; echo "wanted: $expected"; exit 1; }
dead_f=$(grep -m1 '"event":"hero_dead"' "$ev" | sed -E 's/.*"frame":([0-9]+).*/\1/')
grep -q "\"frame\":$dead_f,.*\"event\":\"lose\",\"level\":$level,\"reason\":\"death\"" "$ev" \
  || { echo "not a loss by death in the frame of the death"; exit 1; }
if grep -q '"call":"playVedio"' "$ev"; then echo "a video was asked for"; exit 1; fi
grep -q '"call":"gameOver"' "$ev" || { echo "the defeat results did not show"; exit 1; }
if grep -q '"doc":"levelLock"' "$ev"; then echo "a lost level opened another"; exit 1; fi
echo "ok: $story"
