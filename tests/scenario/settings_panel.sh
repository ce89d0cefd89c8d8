#!/usr/bin/env bash
# The settings panel from the start menu: a tap at the middle of each slider sets 50, the
# floating stick and fullscreen are switched on, OK closes. The document in the save
# folder holds all of it; the next run plays at those volumes (read from the sounds it
# writes), and the pause panel's own way to the panel changes the music again.
set -euo pipefail
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() { # name first-scene-options...
  local name="$1"
  shift
  "$bin" --headless --no-render --fixed-dt 0.0166667 --seed 1 --data-dir "$work/data" \
    --events "$work/$name.jsonl" --script "$work/$name.txt" "$@" >"$work/$name.out" 2>&1 \
    || { echo "the $name run failed"; cat "$work/$name.out"; exit 1; }
  if grep -q 'could not be carried out\|no UI object' "$work/$name.out"; then
    echo "a scripted tap missed in the $name run"; cat "$work/$name.out"; exit 1
  fi
}
attr() { # element attribute
  python3 - "$work/data/settings.xml" "$1" "$2" <<'PY'
import sys, xml.etree.ElementTree as ET
print(ET.parse(sys.argv[1]).getroot().find(sys.argv[2]).get(sys.argv[3]))
PY
}

panel=Canvas/SettingsPanel/Frame
cat >"$work/menu.txt" <<EOF2
20 tap Canvas/btn_settings
30 tap $panel/Music/Slider
40 tap $panel/Effects/Slider
50 tap $panel/Stick/Floating
60 tap $panel/Fullscreen/Toggle
70 tap $panel/btn_ok
100 quit
EOF2
run menu --scene 0
[ "$(attr Audio music)" = 50 ] || { echo "music not saved"; cat "$work/data/settings.xml"; exit 1; }
[ "$(attr Audio effects)" = 50 ] || { echo "effects not saved"; cat "$work/data/settings.xml"; exit 1; }
[ "$(attr Controls stick)" = floating ] || { echo "stick not saved"; cat "$work/data/settings.xml"; exit 1; }
[ "$(attr Window fullscreen)" = 1 ] || { echo "fullscreen not saved"; cat "$work/data/settings.xml"; exit 1; }
for a in music effects stick fullscreen; do
  grep -q "\"event\":\"save\",\"doc\":\"settings\",\"attr\":\"$a\"" "$work/menu.jsonl" || { echo "no save event for $a"; exit 1; }
done
# Nothing was left half written.
ls "$work/data" | grep -v '^settings.xml$' | grep -q 'settings' && { echo "a temporary file was left"; ls "$work/data"; exit 1; }

# The next run: the sounds play at half volume; the pause panel opens the panel too.
cat >"$work/play.txt" <<EOF2
20 tap Canvas/Fight/Pause
30 tap Canvas/PausePanel/Frame/btn_settings
40 tap Canvas/PausePanel/SettingsPanel/Frame/Music/Slider/Track/Fill
50 tap Canvas/PausePanel/SettingsPanel/Frame/btn_ok
60 tap Canvas/PausePanel/Frame/btn_close
70 key down Right
130 quit
EOF2
run play --scene 3 --level 1
grep -q '"event":"sound","clip":"click[123]","group":"button","volume":0.5' "$work/play.jsonl" \
  || { echo "the clicks are not at half volume"; grep '"sound"' "$work/play.jsonl" | head; exit 1; }
grep -q '"event":"sound","clip":"Step_00[1-5]","group":"hero","volume":0.5' "$work/play.jsonl" \
  || { echo "the steps are not at half volume"; exit 1; }
# The music slider's fill reached its middle: a tap on the fill's own middle sets 25.
[ "$(attr Audio music)" = 25 ] || { echo "music is $(attr Audio music), not 25"; exit 1; }
[ "$(attr Audio effects)" = 50 ] || { echo "effects changed"; exit 1; }
grep -q '"event":"host","call":"resume"' "$work/play.jsonl" || { echo "the pause panel did not close"; exit 1; }
echo "ok: settings saved from the start menu and applied in play"
