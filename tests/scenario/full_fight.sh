#!/usr/bin/env bash
# A whole fight on level 3, the first boss level: the hero walks right throwing blows,
# breaks the barrels on the way, uses its three skills, a dodge and the debug hit key,
# clears the groups, picks up what they drop and beats the boss down to its angry mood;
# then it stands and lets the angry boss use its skills, whose effect must hurt it.
set -euo pipefail
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

{
  # The visiting boss talks first: three pages, then it walks off and the fight starts
  # (at frame 184).
  for f in 20 40 60; do echo "$f tap Canvas/ChatWindow/Panel/Text"; done
  echo "190 key down Right"
  for ((f = 195; f < 3099; f += 10)); do
    case $f in
      315) echo "315 key press U" ;;   # skill 1 into the first group
      885) echo "885 key press 2" ;;   # the debug key: everyone takes 60
      1085) echo "1085 key press I" ;; # skill 2
      1685) echo "1685 key press O" ;; # skill 3 strikes every released enemy
      2185) echo "2185 key press H" ;; # a dodge
    esac
    echo "$f key press J"
  done
  # The boss is below half its health by now: an angry boss mostly uses its skills.
  echo "3589 quit"
} >"$work/script.txt"

"$bin" --debug --headless --no-render --fixed-dt 0.0166667 --seed 1 --scene 3 --level 3 --data-dir "$work/data" \
  --events "$work/events.jsonl" --script "$work/script.txt" >"$work/out" 2>&1 \
  || { echo "the run failed"; cat "$work/out"; exit 1; }

ev="$work/events.jsonl"
need() {
  local what="$1" pattern="$2" min="${3:-1}"
  local n
  n=$(grep -c -- "$pattern" "$ev" || true)
  [ "$n" -ge "$min" ] || { echo "expected $min or more $what, got $n"; grep -v '"event":"save"' "$ev" | tail -n 20; exit 1; }
}
need "level start" '"event":"level_start","level":3'
need "hero blows landing on enemies" '"event":"hit","target":"10[0-9]*","attacker":"Hero","damage"' 10
need "blows on the boss" '"event":"hit","target":"2001","attacker":"Hero"' 5
for s in Skill2001 Skill2002 Skill2003; do
  need "hits of the hero's $s" "\"attacker\":\"Hero\",\"by\":\"$s\""
done
need "ordinary enemies beaten" '"event":"enemy_dead","id":10' 5
need "barrels broken" '"event":"cask_break"' 2
need "coins picked up" '"event":"pickup","item":"coin"'
need "boss skills hurting the hero" '"event":"hit","target":"Hero","attacker":"2001","by":"skillEffect","damage":50,"heavy":true'
# The boss's blows and its skill are told apart: twice the attack of 25 comes only from the effect.
if grep -q '"target":"Hero","attacker":"2001","damage":50' "$ev"; then
  echo "a boss blow dealt the skill's damage"
  exit 1
fi
# The boss's effect only hurts the hero.
if grep '"by":"skillEffect"' "$ev" | grep -vq '"target":"Hero"'; then
  echo "the boss's effect struck someone else"
  exit 1
fi
tail -n 1 "$ev" | grep -q '"event":"quit"' || { echo "the run did not reach its quit"; exit 1; }
echo "ok: $(grep -c '"event":"hit"' "$ev") hits, $(grep -c '"event":"enemy_dead"' "$ev") beaten," \
  "$(grep -c '"by":"skillEffect"' "$ev") boss skill hits"
