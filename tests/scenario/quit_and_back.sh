#!/usr/bin/env bash
# Quitting and the back key (Escape): on the start menu it asks to quit and the dialog's
# QUIT ends the program; EXIT ends it at once. In play it opens and closes the pause
# panel and closes the knapsack; the panel's Quit saves the coins and ends the program.
# It closes a visiting boss's talk. A defeat offers Retry (the same level again) and Level
# select (the back key too).
set -euo pipefail
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() { # name script args...
  local name=$1 script=$2
  shift 2
  printf '%b' "$script" >"$work/$name.txt"
  "$bin" --headless --no-render --seed 1 --data-dir "$work/data-$name" --events "$work/$name.jsonl" \
    --script "$work/$name.txt" "$@" >"$work/$name.out" 2>&1 || { echo "run $name failed"; cat "$work/$name.out"; exit 1; }
  if grep -q 'could not be carried out\|no UI object' "$work/$name.out"; then
    echo "a scripted pointer missed in run $name"; cat "$work/$name.out"; exit 1
  fi
}
# The events of a run, without saves and quick-slot lines, as "frame event detail" lines.
seen() {
  python3 - "$work/$1.jsonl" <<'PY'
import json, sys
for line in open(sys.argv[1]):
    e = json.loads(line)
    if e["event"] in ("save", "shortcut", "hit"):
        continue
    detail = {k: v for k, v in e.items() if k not in ("frame", "t", "event")}
    print(e["frame"], e["event"], " ".join("%s=%s" % kv for kv in detail.items()))
PY
}
expect() { # run "frame event detail" ...
  local name=$1
  shift
  local log
  log=$(seen "$name")
  for want in "$@"; do
    grep -qxF -- "$want" <<<"$log" || { echo "run $name: no '$want' in:"; echo "$log"; exit 1; }
  done
}

# Start menu: ask, stay, ask again, quit. The run ends at the answer, long before its 600 frames.
run menu '10 key press Escape\n20 key press Escape\n30 key press Escape\n40 tap Canvas/QuitDialog/Frame/btn_quit\n' \
  --fixed-dt 0.0166667 --scene 0 --frames 600
expect menu "10 quit_dialog open=True" "20 quit_dialog open=False" "30 quit_dialog open=True" "40 quit_request " "40 quit "
# EXIT, outside test mode and with no host, quits as well.
run exit '10 tap Canvas/btn_exit\n' --fixed-dt 0.0166667 --scene 0 --frames 600
expect exit "10 quit_request " "10 quit "

# The settings panel takes the back key first, on the start menu and over the pause panel,
# and closes alone: the next Escape asks to quit, or resumes.
run menu-settings '10 tap Canvas/btn_settings\n20 key press Escape\n30 key press Escape\n40 quit\n' \
  --fixed-dt 0.0166667 --scene 0 --frames 600
expect menu-settings "20 back_key does=settings button=SettingsPanel" "30 quit_dialog open=True"
grep -q '^20 quit_dialog' <(seen menu-settings) && { echo "the back key closed the settings and asked to quit at once"; exit 1; }
run play-settings '10 key press Escape\n20 tap Canvas/PausePanel/Frame/btn_settings\n30 key press Escape\n40 tap Canvas/PausePanel/Frame/btn_settings\n50 key press Escape\n60 key press Escape\n70 quit\n' \
  --fixed-dt 0.0166667 --scene 3 --level 1 --frames 600
expect play-settings "10 back_key does=pause button=Pause" "30 back_key does=settings button=SettingsPanel" \
  "50 back_key does=settings button=SettingsPanel" "60 back_key does=unpause button=btn_resume"

# Play: Escape pauses and resumes, closes the knapsack, pauses again; the panel's Quit ends it.
run play '10 key press Escape\n20 key press Escape\n30 tap Canvas/UI/btn_Shop\n60 key press Escape\n90 key press Escape\n100 tap Canvas/PausePanel/Frame/btn_quit\n' \
  --fixed-dt 0.0166667 --scene 3 --level 1 --frames 600
expect play "10 back_key does=pause button=Pause" "10 host call=pause sent=False" \
  "20 back_key does=unpause button=btn_resume" "30 host call=shop sent=False" \
  "60 back_key does=knapsack button=btn_close" "90 back_key does=pause button=Pause" "100 quit_request " "100 quit "
grep -q '"frame":100,.*"event":"save","doc":"HeroInfo","attr":"money","value":"450"' "$work/play.jsonl" \
  || { echo "quitting from the pause panel did not save the coins"; exit 1; }
grep -q 'money="450"' "$work/data-play/HeroInfo.xml" || { echo "HeroInfo.xml lacks the coins"; exit 1; }

# Level 0 after its tutorial: the back key closes the visiting boss's talk; he walks off.
mkdir -p "$work/data-chat"
python3 - "$(dirname "$0")/../../content/Resources/xml/MapInfo.xml" "$work/data-chat/MapInfo.xml" <<'PY'
import sys, xml.etree.ElementTree as ET
tree = ET.parse(sys.argv[1])
for info in tree.getroot().iter("Info"):
    if info.get("course") is not None:
        info.set("course", "0")
tree.write(sys.argv[2], encoding="utf-8", xml_declaration=True)
PY
run chat '20 key press Escape\n300 quit\n' --fixed-dt 0.0166667 --scene 3 --level 0
expect chat "20 back_key does=answer button=ChatWindow" "20 chat id=2001 state=close"
grep -q ' boss_leave ' <(seen chat) || { echo "the boss did not walk off after the back key"; seen chat; exit 1; }

# Defeat: level 1 left alone runs out of time (120 s at 10 frames a second); Retry plays it again.
run retry '1215 tap Canvas/ResultsPanel/Frame/btn_retry\n1240 quit\n' --fixed-dt 0.1 --scene 3 --level 1
expect retry "1191 lose level=1 reason=time_out" "1215 host call=restart sent=False" "1215 scene id=3 name=Play" \
  "1216 level_start level=1 time=120 difficulty=normal"
# The same defeat, answered with the back key: the level select, through the loading screen.
run select '1215 key press Escape\n1500 quit\n' --fixed-dt 0.1 --scene 3 --level 1
expect select "1191 lose level=1 reason=time_out" "1215 back_key does=results button=btn_continue"
grep -q ' scene id=1 ' <(seen select | awk '$1 > 1215') || { echo "the back key on the defeat did not reach the level select"; seen select | tail; exit 1; }
echo "ok: quit asked and answered, EXIT, settings closed alone, pause and knapsack by Escape, Quit saves, the boss's talk closed, Retry and Level select"
