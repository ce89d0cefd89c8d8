#!/usr/bin/env bash
# The difficulty: a bad --difficulty stops the run with status 2; the choice made in the
# settings panel is saved and read by the next run; --difficulty plays over it for one run
# without saving; a document from before the choice reads as Normal; level_start names it.
# An idle hero on level 1 takes today's nine blows in a minute on Normal and many more on
# Hard, where the crowd closes in and takes turns.
set -euo pipefail
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fight() { # name options... : a minute of level 1 with nobody at the controls
  local name="$1"
  shift
  "$bin" --headless --no-render --fixed-dt 0.0166667 --seed 1 --data-dir "$work/data" --level 1 \
    --events "$work/$name.jsonl" "$@" >"$work/$name.out" 2>&1 || { echo "the $name run failed"; cat "$work/$name.out"; exit 1; }
}
start_difficulty() { grep -o '"event":"level_start",[^}]*' "$work/$1.jsonl" | grep -o '"difficulty":"[a-z]*"' | head -1; }
saved() {
  python3 - "$work/data/settings.xml" <<'PY'
import sys, xml.etree.ElementTree as ET
game = ET.parse(sys.argv[1]).getroot().find("Game")
print(game.get("difficulty") if game is not None else "none")
PY
}

# A bad value: a clear message, status 2, nothing run.
set +e
"$bin" --headless --no-render --difficulty brutal --data-dir "$work/data" --frames 5 >"$work/bad.out" 2>&1
status=$?
set -e
[ "$status" = 2 ] || { echo "--difficulty brutal exited with $status, not 2"; cat "$work/bad.out"; exit 1; }
grep -q -- '--difficulty: "brutal" is not easy, normal or hard' "$work/bad.out" || { echo "no clear message"; cat "$work/bad.out"; exit 1; }
[ ! -e "$work/data/settings.xml" ] || { echo "a bad option wrote the settings"; exit 1; }

# A fresh save plays Normal.
fight fresh --frames 5
[ "$(start_difficulty fresh)" = '"difficulty":"normal"' ] || { echo "a fresh save is not normal: $(start_difficulty fresh)"; exit 1; }

# Hard picked in the settings panel is saved, with its event, and played next time.
cat >"$work/menu.txt" <<EOF2
20 tap Canvas/btn_settings
30 tap Canvas/SettingsPanel/Frame/Difficulty/Hard
40 tap Canvas/SettingsPanel/Frame/btn_ok
60 quit
EOF2
"$bin" --headless --no-render --fixed-dt 0.0166667 --seed 1 --data-dir "$work/data" --scene 0 \
  --events "$work/menu.jsonl" --script "$work/menu.txt" >"$work/menu.out" 2>&1 || { cat "$work/menu.out"; exit 1; }
grep -q 'could not be carried out\|no UI object' "$work/menu.out" && { echo "a scripted tap missed"; cat "$work/menu.out"; exit 1; }
[ "$(saved)" = hard ] || { echo "hard was not saved: $(saved)"; cat "$work/data/settings.xml"; exit 1; }
grep -q '"event":"save","doc":"settings","attr":"difficulty","value":"hard"' "$work/menu.jsonl" || { echo "no save event"; exit 1; }
fight saved --frames 5
[ "$(start_difficulty saved)" = '"difficulty":"hard"' ] || { echo "the saved choice was not played"; exit 1; }

# --difficulty plays over the saved choice for one run and leaves it as it was.
fight once --frames 5 --difficulty easy
[ "$(start_difficulty once)" = '"difficulty":"easy"' ] || { echo "--difficulty easy was not played"; exit 1; }
[ "$(saved)" = hard ] || { echo "--difficulty changed the saved choice to $(saved)"; exit 1; }

# A settings document from before the choice existed reads as Normal, with no complaint.
printf '<?xml version="1.0"?>\n<Settings><Audio music="30" effects="100"/></Settings>\n' >"$work/data/settings.xml"
fight old --frames 5
[ "$(start_difficulty old)" = '"difficulty":"normal"' ] || { echo "an old document is not normal"; exit 1; }
grep -q 'settings.xml' "$work/old.out" && { echo "an old document was reported as bad"; cat "$work/old.out"; exit 1; }
grep -q 'music="30"' "$work/data/settings.xml" || { echo "the old document's music volume was lost"; exit 1; }

# An idle hero, 60 s of fight after the level's first second.
blows() { grep -c '"event":"hit","target":"Hero"' "$work/$1.jsonl" || true; }
rm -f "$work/data/settings.xml"
fight idle_normal --frames 3660
fight idle_hard --frames 3660 --difficulty hard
normal=$(blows idle_normal)
hard=$(blows idle_hard)
[ "$normal" = 9 ] || { echo "Normal's idle hero took $normal blows, not today's 9"; exit 1; }
[ "$hard" -ge 25 ] || { echo "Hard's idle hero took only $hard blows"; exit 1; }
# On Hard's late levels the crowd presses a fresh hero and eases off a beaten one: the same
# kind's blow lands lighter as the idle hero's health runs out; Normal's stay as they were.
late() { # name options... : twenty seconds of level 10 with nobody at the controls
  local name="$1"
  shift
  "$bin" --headless --no-render --fixed-dt 0.0166667 --seed 1 --data-dir "$work/data" --level 10 --frames 1200 \
    --events "$work/$name.jsonl" "$@" >"$work/$name.out" 2>&1 || { echo "the $name run failed"; cat "$work/$name.out"; exit 1; }
}
spread() { # first and last damage of the kind that hit the hero most
  python3 - "$work/$1.jsonl" <<'PY'
import collections, json, sys
hits = collections.defaultdict(list)
for line in open(sys.argv[1]):
    e = json.loads(line)
    if e.get("event") == "hit" and e.get("target") == "Hero":
        hits[e["attacker"]].append(e["damage"])
kind = max(hits, key=lambda k: len(hits[k]))
print(hits[kind][0], hits[kind][-1], len(hits[kind]))
PY
}
late late_normal
late late_hard --difficulty hard
read -r nfirst nlast ncount <<<"$(spread late_normal)"
read -r hfirst hlast hcount <<<"$(spread late_hard)"
[ "$ncount" -ge 2 ] && [ "$nfirst" = "$nlast" ] || { echo "Normal's blows changed along the fight: $nfirst .. $nlast ($ncount)"; exit 1; }
[ "$hcount" -ge 2 ] && [ "$hfirst" -ge $((2 * hlast)) ] || { echo "Hard's blows did not ease off a beaten hero: $hfirst .. $hlast ($hcount)"; exit 1; }
echo "ok: difficulty saved, overridden for one run, old documents normal; idle blows normal $normal, hard $hard; late blows normal $nfirst..$nlast, hard $hfirst..$hlast"
