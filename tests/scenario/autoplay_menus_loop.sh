#!/usr/bin/env bash
# Plain --autoplay on a fresh install goes round the game as a player would: the first
# screen, the start menu, the level select, loading, a level played to its results,
# continue, loading, the level select again and the next level, for as long as it runs.
set -euo pipefail
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ev="$work/events.jsonl"

timeout 500 "$bin" --autoplay --headless --no-render --fixed-dt 0.0166667 --seed 1 --data-dir "$work/data" \
  --events "$ev" --frames 6500 >"$work/out" 2>&1 || { echo "the run failed"; tail "$work/out"; exit 1; }

# Scenes and level moments in order; the first screen is whatever the build list opens.
story=$(grep -E '"event":"(scene|level_start|win|lose|quit)"' "$ev" | tail -n +2 |
  sed -E 's/.*"event":"scene",("id":[0-9]+,)?"name":"([A-Za-z]+)".*/\2/;
         s/.*"event":"level_start","level":([0-9]+).*/start \1/;
         s/.*"event":"(win|lose)","level":([0-9]+).*/\1 \2/;
         s/.*"event":"quit".*/quit/' | tr '\n' ',')
round() { echo "LevelSelect,Loading,Play,start $1,win $1,Loading,"; }
# At least the tutorial and two streets, each won, then the next level begun.
expected="StartMenu,$(round 0)$(round 1)LevelSelect,Loading,Play,start 2,"
[[ "$story" == "$expected"* ]] || { echo "story: $story"; echo "wanted: $expected..."; exit 1; }
[ "${story: -5}" = "quit," ] || { echo "the run did not end at its frame limit: $story"; exit 1; }
# Each level won was left through its results' continue.
wins=$(grep -c '"event":"win"' "$ev")
[ "$(grep -c '"event":"autoplay","press":"btn_continue"' "$ev")" -ge $((wins - 1)) ] || { echo "continue not pressed"; exit 1; }
# The level select picked the next level each time.
picks=$(grep -o '"press":"level_[0-9]*"' "$ev" | head -n 3 | tr '\n' ' ')
[ "$picks" = '"press":"level_0" "press":"level_1" "press":"level_2" ' ] || { echo "picks: $picks"; exit 1; }
echo "ok: $story"
