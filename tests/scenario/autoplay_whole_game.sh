#!/usr/bin/env bash
# Plain --autoplay from a fresh install plays the whole game: every level from the tutorial
# to the last is won in order, coins go on skills and attributes through the knapsack on the
# way, and once every level has a grade the bot ends the run by itself. The same seed twice
# gives the same run.
set -euo pipefail
bin="$1"
work=$(mktemp -d)
trap 'kill ${second:-} 2>/dev/null || true; rm -rf "$work"' EXIT
last=12

run() {
  timeout 1500 "$bin" --autoplay --headless --no-render --fixed-dt 0.0166667 --seed 1 --data-dir "$work/data$1" \
    --events "$work/events$1.jsonl" >"$work/out$1" 2>&1 \
    || { echo "run $1 failed or did not end by itself"; tail "$work/out$1"; exit 1; }
}
# The second run, for determinism, plays alongside the first.
run 2 &
second=$!
run 1
ev="$work/events1.jsonl"

# A win and then a grade for every level, in order, and nothing won twice.
wins=$(grep -o '"event":"win","level":[0-9]*' "$ev" | grep -o '[0-9]*$' | tr '\n' ' ')
grades=$(grep -o '"event":"grade","level":[0-9]*' "$ev" | grep -o '[0-9]*$' | tr '\n' ' ')
want=$(seq -s ' ' 0 $last)' '
[ "$wins" = "$want" ] || { echo "levels won: '$wins', wanted '$want'"; exit 1; }
[ "$grades" = "$want" ] || { echo "levels graded: '$grades', wanted '$want'"; exit 1; }
# The end: the bot says it is done on the level select, and the program quits at once.
tail -n 2 "$ev" | head -n 1 | grep -q '"event":"autoplay","do":"done"' || { echo "no done before the end"; tail -n 3 "$ev"; exit 1; }
tail -n 1 "$ev" | grep -q '"event":"quit"' || { echo "the run did not end with a quit"; exit 1; }
python3 - "$work/data1/MapInfo.xml" <<'PY'
import sys, xml.etree.ElementTree as ET
infos = ET.parse(sys.argv[1]).getroot().findall("Info")
# Grades S..D are 0..4; a level never won keeps 5.
ungraded = [i.get("levelId") for i in infos if not 0 <= int(i.get("score", "5")) <= 4]
if len(infos) != 13 or ungraded: sys.exit("levels without a grade in the save: %s" % ungraded)
PY

# The knapsack was used between fights: skills bought and loaded, attributes raised.
for d in buy load upgrade upgrade_ok stock; do
  grep -q "\"event\":\"autoplay\",\"do\":\"$d\"" "$ev" || { echo "the bot never did '$d'"; exit 1; }
done
grep -q '<skill id="2003" BS="1" LS="1"' "$work/data1/SkillInfo.xml" \
  || { echo "the dearest skill was not bought and loaded"; cat "$work/data1/SkillInfo.xml"; exit 1; }
python3 - "$work/data1/HeroInfo.xml" "$(dirname "$0")/../../content/Resources/xml/HeroInfo.xml" <<'PY'
import sys, xml.etree.ElementTree as ET
got, base = (ET.parse(p).getroot().find("Info").attrib for p in sys.argv[1:3])
# The tutorial's single health point aside, coins bought attack and defence.
for a in ("hp", "atk", "def"):
    if int(got[a]) <= int(base[a]): sys.exit("%s not upgraded: %s (new player %s)" % (a, got[a], base[a]))
if int(got["atk"]) < int(base["atk"]) + 5: sys.exit("barely any attack bought: %s" % got["atk"])
PY

# Determinism: the second run's events are the first's.
wait "$second"
cmp -s "$work/events1.jsonl" "$work/events2.jsonl" \
  || { echo "two runs with one seed differ"; diff "$work/events1.jsonl" "$work/events2.jsonl" | head; exit 1; }
echo "ok: levels 0..$last won and graded, knapsack used, quit by itself, same run twice"
