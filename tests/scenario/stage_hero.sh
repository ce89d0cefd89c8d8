#!/usr/bin/env bash
# The play scene: the hero walks right, then the debug keys knock it down and hit it;
# the events file shows both hits on the hero, the heavy one first (--debug turns them on).
set -euo pipefail
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/script.txt" <<'SCRIPT'
1   key down Right
40  key up Right
45  key press 1
400 key press 2
440 quit
SCRIPT

"$bin" --debug --headless --no-render --scene 3 --fixed-dt 0.0166667 --seed 3 --data-dir "$work/data" \
  --script "$work/script.txt" --events "$work/events.jsonl" >"$work/out" 2>&1 \
  || { echo "the run failed"; cat "$work/out"; exit 1; }

ev="$work/events.jsonl"
grep -q '"event":"level_start"' "$ev" || { echo "no level start"; cat "$ev"; exit 1; }
# The debug keys hit the hero with itself as the attacker; enemies may join in meanwhile.
hits=$(grep '"event":"hit"' "$ev" | grep '"target":"Hero","attacker":"Hero"' || true)
[ "$(printf '%s\n' "$hits" | grep -c '"heavy":true')" -eq 1 ] || { echo "no single heavy hit"; cat "$ev"; exit 1; }
[ "$(printf '%s\n' "$hits" | grep -c '"heavy":false')" -eq 1 ] || { echo "no single normal hit"; cat "$ev"; exit 1; }
printf '%s\n' "$hits" | head -n 1 | grep -q '"heavy":true,"hp":442' || { echo "the heavy hit should cost 58"; cat "$ev"; exit 1; }
printf '%s\n' "$hits" | tail -n 1 | grep -q '"damage":60,"heavy":false' || { echo "the normal hit is missing"; cat "$ev"; exit 1; }
if grep -q '"event":"hero_dead"' "$ev"; then echo "the hero should survive"; exit 1; fi
# The knock-down plays out and the hero is back on its feet for the second key.

# Without --debug the same keys are the quick slots' (empty here): no one is hit by them.
"$bin" --headless --no-render --scene 3 --fixed-dt 0.0166667 --seed 3 --data-dir "$work/data2" \
  --script "$work/script.txt" --events "$work/events2.jsonl" >"$work/out2" 2>&1 \
  || { echo "the run without --debug failed"; cat "$work/out2"; exit 1; }
if grep -q '"event":"hit".*"target":"Hero","attacker":"Hero"' "$work/events2.jsonl"; then
  echo "keys 1 and 2 hurt the hero without --debug"; exit 1
fi
echo "ok"
