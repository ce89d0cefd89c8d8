#!/usr/bin/env bash
# The enemy-death invariant under random play and under the bot: every enemy whose health
# reaches 0 leaves the street within a few seconds, and a street cleared of its counted
# enemies is always a won level (tests/scenario/enemy_soak.py says exactly what is judged).
# Each run is one level, headless, from a save whose tutorial is done, at a frame rate of
# its own: random keys and taps (knapsack and pause included), or --autoplay.
#
# CI runs a small matrix; bench/enemy_death_soak.sh runs a wide one through the same
# script. Settings (environment): SOAK_LEVELS, SOAK_SEEDS, SOAK_FPS (random runs),
# SOAK_BOT_LEVELS, SOAK_BOT_SEEDS, SOAK_BOT_FPS, SOAK_SECONDS (game seconds of a random
# run), SOAK_JOBS, SOAK_LOG (a file that gets one line per run).
set -euo pipefail
bin="$1"
here=$(cd "$(dirname "$0")" && pwd)
levels=${SOAK_LEVELS:-"0 1 2 3 4"}
seeds=${SOAK_SEEDS:-"1 2"}
fps_list=${SOAK_FPS:-"20 60"}
bot_levels=${SOAK_BOT_LEVELS:-"0 3"}
bot_seeds=${SOAK_BOT_SEEDS:-"1"}
bot_fps=${SOAK_BOT_FPS:-"20"}
seconds=${SOAK_SECONDS:-90}
jobs=${SOAK_JOBS:-3}
log=${SOAK_LOG:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A save whose tutorial is done, so that level 0 is a plain fight.
mkdir -p "$work/base"
python3 - "$here/../../content/Resources/xml/MapInfo.xml" "$work/base/MapInfo.xml" <<'PY'
import sys, xml.etree.ElementTree as ET
tree = ET.parse(sys.argv[1])
for info in tree.getroot().iter("Info"):
    if info.get("course") is not None:
        info.set("course", "0")
tree.write(sys.argv[2], encoding="utf-8", xml_declaration=True)
PY

one() { # kind level seed fps
  local kind=$1 level=$2 seed=$3 fps=$4 name="$1-L$2-s$3-$4fps" dt frames
  dt=$(python3 -c "print(1/$fps)")
  mkdir -p "$work/$name"
  cp "$work/base/MapInfo.xml" "$work/$name/"
  local args=(--headless --no-render --test-mode --fixed-dt "$dt" --seed "$seed" --scene 3 --level "$level"
    --data-dir "$work/$name" --events "$work/$name.jsonl")
  if [ "$kind" = random ]; then
    frames=$((seconds * fps))
    python3 "$here/enemy_soak.py" script "$seed" "$frames" "$fps" >"$work/$name.txt"
    args+=(--script "$work/$name.txt")
  else
    # The bot plays the level through; a loss is played again, so bound the run.
    args+=(--autoplay --frames $((400 * fps)))
  fi
  if ! "$bin" "${args[@]}" >"$work/$name.out" 2>&1; then
    echo "$name: the run failed"; tail -n 20 "$work/$name.out"; return 1
  fi
  local verdict
  if verdict=$(python3 "$here/enemy_soak.py" check "$work/$name.jsonl"); then
    echo "$name ok $verdict"
  else
    echo "$name BROKEN $verdict"; return 1
  fi
}
export -f one
export work here seconds bin

{
  for level in $levels; do for seed in $seeds; do for fps in $fps_list; do echo "random $level $seed $fps"; done; done; done
  for level in $bot_levels; do for seed in $bot_seeds; do for fps in $bot_fps; do echo "bot $level $seed $fps"; done; done; done
} >"$work/matrix"

status=0
xargs -P "$jobs" -L 1 bash -c 'one "$@"' _ <"$work/matrix" >"$work/results" || status=1
sort "$work/results"
[ -z "$log" ] || sort "$work/results" >>"$log"
runs=$(grep -c . "$work/matrix")
ok=$(grep -c ' ok ' "$work/results" || true)
deaths=$(grep -o '"deaths": [0-9]*' "$work/results" | awk '{s += $2} END {print s + 0}')
echo "$ok of $runs runs hold the invariant; $deaths enemy deaths judged"
[ "$status" -eq 0 ] && [ "$ok" -eq "$runs" ]
