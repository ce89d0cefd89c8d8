#!/usr/bin/env bash
# Level 3: the second visiting boss walks in and talks; three taps page through its three
# pages and close the window; the boss leaves and only then does the fight begin.
set -euo pipefail
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/script.txt" <<'SCRIPT'
# Any tap turns the page; the text is clear of every button.
60 tap Canvas/ChatWindow/Panel/Text
100 tap Canvas/ChatWindow/Panel/Text
140 tap Canvas/ChatWindow/Panel/Text
# A tap after the dialogue has closed turns nothing.
200 tap Canvas/ChatWindow/Panel/Text
600 quit
SCRIPT

"$bin" --headless --no-render --fixed-dt 0.0166667 --seed 1 --scene 3 --level 3 --data-dir "$work/data" \
  --events "$work/events.jsonl" --script "$work/script.txt" >"$work/out" 2>&1 \
  || { echo "the run failed"; cat "$work/out"; exit 1; }

ev="$work/events.jsonl"
line() { { grep -n "$1" "$ev" || true; } | head -n 1 | cut -d: -f1; }
count() { grep -c "$1" "$ev" || true; }
visit=$(line '"event":"boss_visit","level":3,"name":"Challenge2002"')
open=$(line '"event":"chat","id":2002,"state":"open","pages":3')
close=$(line '"event":"chat","id":2002,"state":"close"')
leave=$(line '"event":"boss_leave","name":"Challenge2002"')
banner=$(line '"event":"fight_banner"')
for v in visit open close leave banner; do
  [ -n "${!v}" ] || { echo "no $v event"; grep -v '"hit"' "$ev"; exit 1; }
done
[ "$(count '"event":"chat","id":2002,"state":"page"')" -eq 2 ] || { echo "expected two page turns"; exit 1; }
[ "$(count '"event":"chat","id":2002,"state":"close"')" -eq 1 ] || { echo "the dialogue closed more than once"; exit 1; }
[ "$(count '"event":"boss_visit"')" -eq 1 ] || { echo "more than one visiting boss"; exit 1; }
((visit <= open && open < close && close < leave && leave <= banner)) \
  || { echo "out of order: visit $visit open $open close $close leave $leave banner $banner"; exit 1; }
# Nobody is hit while the boss talks: the first blow, if any, comes after the fight starts.
first_hit=$(line '"event":"hit"')
if [ -n "$first_hit" ] && ((first_hit < banner)); then echo "a hit before the fight began"; exit 1; fi
echo "ok: visit $visit, chat $open-$close, leave $leave, fight $banner"
