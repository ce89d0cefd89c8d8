#!/usr/bin/env bash
# A broken level document in the save folder is never a win, a frozen result or a hang.
# Table: document x fault. Enemy lists with a wrong root, no enemies, or no text at all,
# and "MapInfo" without the level or with a bad value, stop the level before it starts: a
# "level_error" event, no level_start and no win, the next level still locked, the bot's
# run fails (status 1, autoplay "error", never "done"), and a player is sent back to the
# level select with a notice (status 0). A malformed "levelLock" is played and won: the
# results show, grade, combo and coins save, the lock error is logged and the file stays
# as it was.
set -uo pipefail
bin="$1"
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
xml="$here/../../content/Resources/xml"
run=(--headless --no-render --fixed-dt 0.0166667 --seed 1 --scene 3 --level 1)

failed=0
fail() { echo "$case: $*"; failed=1; }

# case | document | its text
cases=(
  "enemies wrong root|EnemyList|<Levels><level1><Info enemyId=\"1001\"/></level1></Levels>"
  "enemies empty|EnemyList|<Infos/>"
  "enemies none for the level|EnemyList|<Infos><level1/><level2><Info enemyId=\"1001\"/></level2></Infos>"
  "enemies no text|EnemyList|"
  "enemies truncated|EnemyList|<Infos><level1><Info enemyId=\"10"
  "map info wrong root|MapInfo|<Levels><Info levelId=\"1\" time=\"120\" mapId=\"1\" music=\"0\"/></Levels>"
  "map info without the level|MapInfo|<Infos><Info levelId=\"0\" time=\"300\" mapId=\"0\" music=\"0\"/></Infos>"
  "map info bad time|MapInfo|<Infos><Info levelId=\"1\" time=\"soon\" mapId=\"1\" music=\"0\"/></Infos>"
  "map info truncated|MapInfo|<Infos><Info levelId=\"1\" time=\"12"
)
for c in "${cases[@]}"; do
  IFS='|' read -r case doc text <<<"$c"
  for who in bot player; do
    data="$work/$who-${case// /_}"
    mkdir -p "$data"
    printf '%s' "$text" >"$data/$doc.xml"
    ev="$data/events.jsonl"
    if [ "$who" = bot ]; then
      timeout 120 "$bin" "${run[@]}" --autoplay --data-dir "$data" --events "$ev" >"$data/out" 2>&1
      status=$?
      [ "$status" = 1 ] || fail "the bot's run ended with status $status"
      grep -q '"event":"autoplay","do":"error","level":1' "$ev" || fail "the bot reported no error"
      grep -q '"do":"done"' "$ev" && fail "the bot reported done"
    else
      timeout 120 "$bin" "${run[@]}" --frames 30 --data-dir "$data" --events "$ev" >"$data/out" 2>&1
      status=$?
      [ "$status" = 0 ] || fail "the player's run ended with status $status"
      grep -q '"event":"scene","id":1,"name":"LevelSelect"' "$ev" || fail "the player was not sent to the level select"
      grep -q '"event":"notice","text":"Level 1 cannot be played: .*'"$doc" "$ev" || fail "no notice naming $doc"
    fi
    grep -q '"event":"level_error","level":1,"error":"document \\"'"$doc"'\\"' "$ev" || fail "($who) no level_error naming $doc"
    grep -q '"event":"level_start"' "$ev" && fail "($who) the level started"
    grep -Eq '"event":"(win|grade)"' "$ev" && fail "($who) the level was won"
    if [ -f "$data/levelLock.xml" ] && grep -q '<Info id="2" [^>]*lock="1"' "$data/levelLock.xml"; then
      fail "($who) level 2 was opened"
    fi
    grep -q "AddressSanitizer\|runtime error" "$data/out" && fail "($who) a sanitizer report"
  done
done

# The bot playing the whole game from the download screen stops at the first level it
# cannot play, and never reports done.
# A lock document that does not read leaves the level select unfilled: no level is done.
for c in "EnemyList|<Infos/>|\"level\":0" "levelLock|<Infos><Info id=\"0\" lock=|the level list cannot be read"; do
  IFS='|' read -r doc text says <<<"$c"
  case="whole game, $doc"
  data="$work/whole-$doc"
  mkdir -p "$data"
  printf '%s' "$text" >"$data/$doc.xml"
  timeout 300 "$bin" --headless --no-render --fixed-dt 0.0166667 --seed 1 --autoplay --data-dir "$data" \
    --events "$data/events.jsonl" >"$data/out" 2>&1
  status=$?
  [ "$status" = 1 ] || fail "the bot's run ended with status $status"
  grep -q '"event":"autoplay","do":"error",.*'"$says" "$data/events.jsonl" || fail "the bot reported no error"
  grep -q '"do":"done"' "$data/events.jsonl" && fail "the bot reported done"
done

# A malformed lock document: the level is played and won, and what can be saved is saved.
case="malformed levelLock"
data="$work/lock"
mkdir -p "$data"
printf '<Infos><Info id="0" lock="1"/><Info id="1" lock=' >"$data/levelLock.xml"
cp "$data/levelLock.xml" "$work/lock.before"
ev="$data/events.jsonl"
timeout 300 "$bin" "${run[@]}" --autoplay --data-dir "$data" --events "$ev" >"$data/out" 2>&1
status=$?
[ "$status" = 0 ] || fail "the run ended with status $status"
grep -q '"event":"win","level":1' "$ev" || fail "no win"
grade_line=$(grep '"event":"grade","level":1' "$ev") || fail "no grade: the results did not show"
combo=$(sed -E 's/.*"combo":([0-9]+).*/\1/' <<<"$grade_line")
grep -q '"press":"btn_continue"' "$ev" || fail "the results were never continued"
level1=$(grep -o '<Info levelId="1" [^>]*>' "$data/MapInfo.xml")
grep -q "combo=\"$combo\"" <<<"$level1" || fail "combo $combo not saved: $level1"
grep -q 'score="[0-4]"' <<<"$level1" || fail "no grade saved: $level1"
start=$(grep -o 'money="[0-9]*"' "$xml/HeroInfo.xml" | head -n 1 | tr -dc 0-9)
saved=$(grep -o 'money="[0-9]*"' "$data/HeroInfo.xml" | head -n 1 | tr -dc 0-9)
coins=$(grep '"event":"pickup","item":"coin"' "$ev" | sed 's/.*"value":\([0-9]*\).*/\1/' | awk '{s += $1} END {print s + 0}')
[ "$coins" -gt 0 ] || fail "no coin picked up"
[ "$saved" != "$start" ] || fail "the coins were not saved (money still $start)"
grep -q 'levelLock.*level 2 stays locked\|level 2 stays locked.*levelLock' "$data/out" || fail "the lock error was not logged"
cmp -s "$data/levelLock.xml" "$work/lock.before" || fail "the lock document was rewritten"
grep -q "AddressSanitizer\|runtime error" "$data/out" && fail "a sanitizer report"
exit $failed
