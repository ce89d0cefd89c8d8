#!/usr/bin/env bash
# The bot sent straight into level 1 clears it, taps the results' continue and the run
# ends by itself on the way to the level select. The save holds what the win earns: the
# next level open, the run's combo and grade, and the coins picked up plus the reward, less
# what the bot spent in the knapsack at the start (a skill, attribute points).
set -euo pipefail
bin="$1"
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data="$work/data"
ev="$work/events.jsonl"

# A fresh save folder: the play scene makes the copies its win writes to.
# No --frames: the run must end by itself.
timeout 300 "$bin" --headless --fixed-dt 0.0166667 --seed 1 --scene 3 --level 1 --autoplay --data-dir "$data" \
  --events "$ev" >"$work/out" 2>&1 || { echo "the run failed"; tail -n 20 "$work/out"; exit 1; }

grep -q '"event":"level_start","level":1' "$ev" || { echo "no level start"; exit 1; }
grep -q '"event":"win","level":1,"reason":"all_dead"' "$ev" || { echo "no win"; grep '"event":"lose"' "$ev"; exit 1; }
if grep -q '"event":"lose"' "$ev"; then echo "a loss as well"; exit 1; fi
grade_line=$(grep '"event":"grade","level":1' "$ev") || { echo "no grade"; exit 1; }
grade=$(sed -E 's/.*"grade":"([SABCD])".*/\1/' <<<"$grade_line")
combo=$(sed -E 's/.*"combo":([0-9]+).*/\1/' <<<"$grade_line")
# The bot fought through the battle buttons.
grep -q '"event":"autoplay","do":"target"' "$ev" || { echo "the bot chose no target"; exit 1; }
grep -q '"event":"hit","target":"1001","attacker":"Hero"' "$ev" || { echo "the hero hit nobody"; exit 1; }
# After the results: continue (its saves), the loading screen, and the end of the run.
# Sounds (the button's click) may come between.
last=$(grep -v '"event":"\(save\|sound\)"' "$ev" | tail -n 3)
sed -E 's/.*"event":"([a-z_]+)".*/\1/' <<<"$last" | tr '\n' ' ' | grep -qx 'autoplay scene quit ' \
  || { echo "the run did not end after continue:"; echo "$last"; exit 1; }
head -n 1 <<<"$last" | grep -q '"press":"btn_continue"' || { echo "the last press was not continue"; exit 1; }
sed -n 2p <<<"$last" | grep -q '"id":2,"name":"Loading"' || { echo "continue did not lead to loading"; exit 1; }

# The save.
grep -q '<Info id="2" name="[^"]*" lock="1"' "$data/levelLock.xml" || { echo "level 2 is still locked"; exit 1; }
level1=$(grep -o '<Info levelId="1" [^>]*>' "$data/MapInfo.xml")
grep -q "combo=\"$combo\"" <<<"$level1" || { echo "combo $combo not saved: $level1"; exit 1; }
score=$(sed -E 's/.*score="([0-9]+)".*/\1/' <<<"$level1")
expected=$(awk -v g="$grade" 'BEGIN { print index("SABCD", g) - 1 }')
[ "$score" = "$expected" ] || { echo "grade $grade saved as score $score"; exit 1; }
coins=$(grep '"event":"pickup","item":"coin"' "$ev" | sed 's/.*"value":\([0-9]*\).*/\1/' | awk '{s += $1} END {print s + 0}')
start=$(grep -o 'money="[0-9]*"' "$here/../../content/Resources/xml/HeroInfo.xml" | head -n 1 | tr -dc 0-9)
reward=$(grep -o 'rewardCoin="[0-9]*"' "$here/../../content/Resources/Prefabs/UI/ResultsPanel.xml" | tr -dc 0-9)
saved=$(grep -o 'money="[0-9]*"' "$data/HeroInfo.xml" | head -n 1 | tr -dc 0-9)
[ "$coins" -gt 0 ] || { echo "the bot picked up no coin"; exit 1; }
spent=$(python3 - "$data/HeroInfo.xml" "$here/../../content/Resources/xml/HeroInfo.xml" "$data/SkillInfo.xml" \
  "$here/../../content/Resources/xml/SkillInfo.xml" <<'PY'
import sys, xml.etree.ElementTree as ET
got, base = (ET.parse(p).getroot().find("Info").attrib for p in sys.argv[1:3])
# Points bought at the record's own prices; skills bought that a new player does not own.
spent = sum((int(got[a]) - int(base[a])) * int(base[c]) for a, c in (("hp", "CHM"), ("mp", "CMM"), ("atk", "CAM"), ("def", "CDM")))
owned = {s.get("id"): s.get("BS") for s in ET.parse(sys.argv[4]).getroot()}
spent += sum(int(s.get("BM")) for s in ET.parse(sys.argv[3]).getroot() if s.get("BS") == "1" and owned[s.get("id")] == "0")
print(spent)
PY
)
grep -q '"event":"autoplay","do":"buy"' "$ev" || { echo "the bot bought nothing with a new player's coins"; exit 1; }
[ "$spent" -gt 0 ] || { echo "nothing spent"; exit 1; }
[ "$saved" -eq $((start + coins + reward - spent)) ] || { echo "saved money $saved, expected $start + $coins + $reward - $spent"; exit 1; }
echo "ok: grade $grade, combo $combo, money $start + $coins + $reward - $spent = $saved"
