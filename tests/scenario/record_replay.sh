#!/usr/bin/env bash
# A session written down with --record plays back with --script to the same events:
# run A is driven by a script of keys, battle-button taps and presses, the pause panel
# and the on-screen joystick, and records itself; run B replays only that recording.
set -euo pipefail
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

{
  echo "1 key down Right"
  echo "40 key up Right"
  for ((f = 45; f < 700; f += 9)); do
    if ((f % 2)); then echo "$f key press J"; else echo "$f tap Canvas/BattleButtons/Attack"; fi
  done | sort -n -s -k1,1
} >"$work/moves.txt"
{
  cat "$work/moves.txt"
  echo "120 joystick 0.8 0.2"
  echo "200 joystick 0 0"
  echo "300 press Canvas/BattleButtons/Dodge"
  echo "304 release Canvas/BattleButtons/Dodge"
  echo "400 tap Canvas/Fight/Pause"
  echo "410 tap Canvas/PausePanel/Frame/btn_close"
  echo "500 key down Left"
  echo "530 key up Left"
  echo "760 quit"
} | sort -n -s -k1,1 >"$work/script.txt"

run() { # name, script, extra options
  local name=$1 script=$2
  shift 2
  "$bin" --headless --no-render --fixed-dt 0.0166667 --seed 3 --scene 3 --level 1 --data-dir "$work/data-$name" \
    --events "$work/events-$name.jsonl" --script "$script" "$@" >"$work/out-$name" 2>&1 \
    || { echo "run $name failed"; cat "$work/out-$name"; exit 1; }
}
run A "$work/script.txt" --record "$work/recorded.txt"
run B "$work/recorded.txt"

rec="$work/recorded.txt"
ev="$work/events-A.jsonl"
# The recording holds every kind of input the script gave, by the same names.
for want in ' key down Right' ' key up J' ' tap Canvas/BattleButtons/Attack' ' press Canvas/BattleButtons/Dodge' \
  ' release Canvas/BattleButtons/Dodge' ' tap Canvas/Fight/Pause' ' joystick 0.800000012 0.200000003' \
  ' joystick 0 0' '^760 quit$'; do
  grep -q -- "$want" "$rec" || { echo "the recording lacks \"$want\""; cat "$rec"; exit 1; }
done
# The session was not idle: the hero fought and the pause button answered.
hits=$(grep -c '"event":"hit"' "$ev" || true)
[ "$hits" -gt 0 ] || { echo "run A made no hit"; cat "$ev"; exit 1; }
grep -q '"event":"host","call":"pause"' "$ev" || { echo "the pause tap did nothing"; exit 1; }
cmp "$ev" "$work/events-B.jsonl" || { echo "the replay's events differ"; diff "$ev" "$work/events-B.jsonl" | head -20; exit 1; }
echo "ok: $(grep -c . "$rec") recorded lines, $hits hits replayed"
