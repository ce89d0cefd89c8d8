#!/usr/bin/env bash
# With --autoplay a fresh install clicks itself from the splash (which "--scene splash"
# opens by name, in any case) through the start
# menu, the level select and the loading screen into play, in that order.
set -euo pipefail
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bin" --scene splash --autoplay --headless --fixed-dt 0.0166667 --seed 1 --data-dir "$work/data" \
  --events "$work/events.jsonl" --frames 900 >/dev/null 2>"$work/err"

scenes=$(grep '"event":"scene"' "$work/events.jsonl" | sed -E 's/.*"event":"scene",//; s/[{}]//g')
expected='"name":"Splash"
"id":0,"name":"StartMenu"
"id":1,"name":"LevelSelect"
"id":2,"name":"Loading"
"id":3,"name":"Play"'
if [ "$(printf '%s\n' "$scenes" | head -n 5)" != "$expected" ]; then
  echo "scene order differs:"; printf '%s\n' "$scenes"; exit 1
fi
# The bot pressed the buttons a player would, in a player's order.
presses=$(grep '"event":"autoplay","press"' "$work/events.jsonl" | sed -E 's/.*"press":"([^"]*)".*/\1/' | tr '\n' ' ')
[ "$presses" = "btn_start btn_zoom level_0 btn_challenge " ] || { echo "presses: $presses"; exit 1; }
# The splash waits its 4 s before the start menu comes.
menu_t=$(grep '"id":0,"name":"StartMenu"' "$work/events.jsonl" | head -n 1 | sed -E 's/.*"t":([0-9.]+).*/\1/')
awk -v t="$menu_t" 'BEGIN { exit !(t >= 4.0 && t < 4.5) }' || { echo "start menu at t=$menu_t"; exit 1; }
# The loading screen shows for at least 100 frames.
load_f=$(grep '"id":2,"name":"Loading"' "$work/events.jsonl" | sed -E 's/.*"frame":([0-9]+).*/\1/')
play_f=$(grep '"id":3,"name":"Play"' "$work/events.jsonl" | sed -E 's/.*"frame":([0-9]+).*/\1/')
[ $((play_f - load_f)) -ge 100 ] || { echo "loading lasted $((play_f - load_f)) frames"; exit 1; }
echo "ok"
