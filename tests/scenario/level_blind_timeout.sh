#!/usr/bin/env bash
# Level 1 played blind: the hero walks right and attacks until the level ends. A blind
# run does not clear the street, so it ends in the time-out loss: the events show the
# start and that one result, ungraded, and the coins picked up reach the save.
set -euo pipefail
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

{
  echo "1 key down Right"
  # The pause button and the panel's close button are the manager's.
  for ((f = 5; f < 7400; f += 8)); do
    if ((f == 101)); then echo "101 tap Canvas/Fight/Pause"; fi
    if ((f == 109)); then echo "109 tap Canvas/PausePanel/Frame/btn_close"; fi
    echo "$f key press J"
    if ((f % 300 == 0)); then echo "$f key up Right"; fi
    if ((f % 300 == 120)); then echo "$f key down Right"; fi
  done
  # Level 1 allows 120 s (7200 frames); quit once the result has shown.
  echo "7400 quit"
} >"$work/script.txt"

"$bin" --headless --no-render --fixed-dt 0.0166667 --seed 1 --scene 3 --level 1 --data-dir "$work/data" \
  --events "$work/events.jsonl" --script "$work/script.txt" >"$work/out" 2>&1 \
  || { echo "the run failed"; cat "$work/out"; exit 1; }

ev="$work/events.jsonl"
grep -q '"event":"level_start","level":1,"time":120' "$ev" || { echo "no level start"; exit 1; }
grep -q '"event":"host","call":"pause"' "$ev" || { echo "the pause button did nothing"; exit 1; }
grep -q '"event":"host","call":"resume"' "$ev" || { echo "the pause panel did not close"; exit 1; }
results=$(grep -c '"event":"\(win\|lose\)"' "$ev" || true)
[ "$results" -eq 1 ] || { echo "expected exactly one result, got $results"; exit 1; }
grep -q '"event":"lose","level":1,"reason":"time_out"' "$ev" || { echo "not a time-out loss"; exit 1; }
# The countdown ran out: the loss comes at about the level's 120 s.
lose_t=$(grep '"event":"lose"' "$ev" | sed -E 's/.*"t":([0-9.]+).*/\1/')
awk -v t="$lose_t" 'BEGIN { exit !(t >= 119 && t < 121) }' || { echo "time-out at t=$lose_t"; exit 1; }
if grep -q '"event":"grade"' "$ev"; then echo "a loss is not graded"; exit 1; fi
# The result comes before the quit, and nothing ends the level twice.
tail -n 1 "$ev" | grep -q '"event":"quit"' || { echo "the run did not reach its quit"; exit 1; }

coins=$(grep '"event":"pickup","item":"coin"' "$ev" | sed 's/.*"value":\([0-9]*\).*/\1/' | awk '{s += $1} END {print s + 0}')
start=$(grep -o 'money="[0-9]*"' "$(dirname "$0")/../../content/Resources/xml/HeroInfo.xml" | head -n 1 | tr -dc 0-9)
saved=$(grep -o 'money="[0-9]*"' "$work/data/HeroInfo.xml" | head -n 1 | tr -dc 0-9)
[ "$coins" -gt 0 ] || { echo "the walk picked up no coin"; exit 1; }
[ "$saved" -eq $((start + coins)) ] || { echo "saved money $saved, expected $start + $coins"; exit 1; }
echo "ok: time-out loss, money $start -> $saved"
