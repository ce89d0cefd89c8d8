#!/usr/bin/env bash
# The app goes to the background in the middle of a fight on level 1 (a coin picked up
# just before) while the player's keys go on: nothing is hit and the clock stands still
# until it comes back, the sound is held, and what the level had not saved yet (the
# coin) is in the data folder. Back in the foreground the sound goes on but the fight
# stays paused behind the pause panel until the player closes it; then it goes on.
set -euo pipefail
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data="$work/data"
ev="$work/events.jsonl"

{
  echo "1 key down Right"
  for ((f = 5; f < 1800; f += 10)); do echo "$f key press J"; done
  echo "1300 app background"
  echo "1600 app foreground"
  echo "1720 tap Canvas/PausePanel/Frame/btn_close"
  echo "1900 quit"
} | sort -n -s -k1,1 >"$work/script.txt"

"$bin" --headless --no-render --fixed-dt 0.0166667 --seed 1 --scene 3 --level 1 --data-dir "$data" \
  --events "$ev" --script "$work/script.txt" >"$work/out" 2>&1 || { echo "the run failed"; cat "$work/out"; exit 1; }

frame_of() { grep -m1 -- "$1" "$ev" | sed -E 's/.*"frame":([0-9]+).*/\1/'; }
t_of() { grep -m1 -- "$1" "$ev" | sed -E 's/.*"t":([0-9.]+).*/\1/'; }
between() { awk -F'"frame":' -v a="$1" -v b="$2" '{ split($2, x, ","); if (x[1] + 0 >= a && x[1] + 0 < b) print }' "$ev"; }

bg=$(frame_of '"event":"app","state":"background"')
fg=$(frame_of '"event":"app","state":"foreground"')
[ -n "$bg" ] && [ -n "$fg" ] && [ "$fg" -gt "$bg" ] || { echo "app events at ${bg:-none} and ${fg:-none}"; exit 1; }
grep -q '"event":"pickup","item":"coin"' <(between 0 "$bg") || { echo "no coin before the background"; exit 1; }
closed=$(awk -F'"frame":' '/"event":"host","call":"resume"/ { split($2, x, ","); print x[1]; exit }' "$ev")
[ "${closed:-0}" -gt "$fg" ] || { echo "the pause panel was not closed after the foreground"; exit 1; }

# Background: the pause button's pause (its host call) and the sound held.
grep -q '"event":"host","call":"pause"' <(between "$bg" $((bg + 1))) || { echo "no pause at the background"; exit 1; }
grep -q '"event":"audio","state":"paused"' <(between "$bg" $((bg + 1))) || { echo "the sound was not held"; exit 1; }
grep -q '"event":"audio","state":"resumed"' <(between "$fg" $((fg + 1))) || { echo "the sound did not go on"; exit 1; }
# No blow lands and the game clock stands from the background until the player resumes.
# grep -q reads from a process substitution: in a pipe it could end awk early, and
# pipefail would then turn a match into a failure.
if grep -q '"event":"hit"' <(between "$bg" "$closed"); then
  echo "a blow landed while the app was away or paused"
  between "$bg" "$closed" | grep '"event":"hit"' | head -3
  exit 1
fi
[ "$(t_of '"state":"background"')" = "$(t_of '"state":"foreground"')" ] || { echo "the clock ran in the background"; exit 1; }
[ "$(between "$bg" "$closed" | sed -E 's/.*"t":([0-9.]+).*/\1/' | sort -u | wc -l)" -eq 1 ] ||
  { echo "the clock moved before the player resumed"; exit 1; }
grep -q '"event":"hit"' <(between "$closed" 99999) || { echo "the fight did not go on after the pause"; exit 1; }

# The coins so far were written at the background, and that is what the data folder holds.
saved=$(between "$bg" $((bg + 1)) | grep '"event":"save","doc":"HeroInfo","attr":"money"' |
  sed -E 's/.*"value":"([0-9]+)".*/\1/')
[ -n "$saved" ] || { echo "the coins were not saved at the background"; exit 1; }
grep -q '"event":"saves_flushed"' <(between "$bg" $((bg + 1))) || { echo "no flush at the background"; exit 1; }
grep -Eq "money=\"$saved\"" "$data/HeroInfo.xml" || { echo "the data folder does not hold $saved coins"; exit 1; }
default=$(grep -o 'money="[0-9]*"' "$(dirname "$0")/../../content/Resources/xml/HeroInfo.xml" | grep -o '[0-9]*')
[ "$saved" -gt "$default" ] || { echo "the saved coins ($saved) leave out the coin picked up"; exit 1; }
tail -n 1 "$ev" | grep -q '"event":"quit"' || { echo "the run did not reach its quit"; exit 1; }
echo "ok: away from frame $bg to $fg, resumed at $closed, $saved coins saved"
