#!/usr/bin/env bash
# Every shipped sound is heard where it belongs, read from the "sound" events:
# - the menus: their music, the button clicks and the fight music;
# - level 1 cut to 25 s, with no audio device at all: the knapsack's buy, level up and
#   drink, then a fight (enemy swing, punch, hurt, death and burst) and the clock's ticks
#   in its last seconds;
# - level 3's boss fight: an enemy's heavy hit.
set -euo pipefail
bin="$1"
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
heard() { # file group clip [min]
  local n
  n=$(grep -c "\"event\":\"sound\",\"clip\":\"$3\",\"group\":\"$2\"" "$1" || true)
  [ "$n" -ge "${4:-1}" ] || {
    echo "$(basename "$1"): expected ${4:-1} or more \"$3\" ($2), heard $n"
    grep '"event":"sound"' "$1" | sed -E 's/.*"clip":"([^"]*)","group":"([^"]*)".*/\2 \1/' | sort | uniq -c
    exit 1
  }
}

# The menus, clicked through by the bot.
"$bin" --scene splash --autoplay --headless --no-render --fixed-dt 0.0166667 --seed 1 --data-dir "$work/menus" \
  --events "$work/menus.jsonl" --frames 600 >"$work/out" 2>&1 || { echo "the menus run failed"; cat "$work/out"; exit 1; }
heard "$work/menus.jsonl" music menu
heard "$work/menus.jsonl" music fight1


# Level 1 with a rich, tough hero and a potion in the pack, and only 25 s on the clock.
mkdir -p "$work/data"
cat >"$work/data/HeroInfo.xml" <<XML
<?xml version="1.0" encoding="utf-8"?>
<Infos><Info hp="5000" mp="200" atk="25" def="5" CHM="2" CMM="2" CAM="15" CDM="25" money="1000"/></Infos>
XML
sed 's/<grid id="0" childId="0" count="0" \/>/<grid id="0" childId="3001" count="2" \/>/' \
  "$here/../../content/Resources/xml/KnapsackInfo.xml" >"$work/data/KnapsackInfo.xml"
sed 's/levelId="1" time="120"/levelId="1" time="25"/' "$here/../../content/Resources/xml/MapInfo.xml" \
  >"$work/data/MapInfo.xml"
grep -q 'levelId="1" time="25"' "$work/data/MapInfo.xml" || { echo "level 1's time could not be cut"; exit 1; }
{
  echo "30 tap Canvas/UI/btn_Shop"
  echo "50 tap Canvas/Knapsack/Pages/Shop/Items/ShopItem2002/buy"
  echo "60 tap Canvas/UI/Dialogue/close"
  echo "70 tap Canvas/Knapsack/Tabs/Attr"
  echo "80 tap Canvas/Knapsack/Pages/Attr/Hp/btn_add"
  echo "90 tap Canvas/Knapsack/Pages/Attr/btn_ok"
  echo "100 tap Canvas/Knapsack/Tabs/Pack"
  echo "110 tap Canvas/Knapsack/Pages/Pack/Grid0"
  echo "130 tap Canvas/Knapsack/btn_close"
  # Fight the first thug down, then stand and let the next one swing.
  echo "140 key down Right"
  for ((f = 145; f < 760; f += 8)); do
    echo "$f key press J"
    if ((f == 465)); then echo "$f key up Right"; fi
  done
  echo "2000 quit"
} >"$work/script.txt"
SDL_AUDIODRIVER=no-such-driver "$bin" --headless --no-render --fixed-dt 0.0166667 --seed 1 --scene 3 --level 1 \
  --data-dir "$work/data" --events "$work/level1.jsonl" --script "$work/script.txt" >"$work/out" 2>&1 \
  || { echo "the level 1 run failed"; cat "$work/out"; exit 1; }
if grep -q 'could not be carried out\|no UI object' "$work/out"; then echo "a scripted tap missed"; cat "$work/out"; exit 1; fi
grep -q 'no audio device' "$work/out" || { echo "the run had an audio device after all"; exit 1; }
ev="$work/level1.jsonl"
heard "$ev" button 'click[123]' 8
heard "$ev" effect buy
heard "$ev" effect levelup
heard "$ev" effect drink
heard "$ev" enemy whoosh
heard "$ev" enemy 'punch[12]'
heard "$ev" enemy hurt 5
heard "$ev" enemy die
heard "$ev" effect explosion
heard "$ev" hero 'atk_hitOn'
# Sounds go to the events file, not to the log: a clip name alone on a line is a leftover.
if grep -qxE 'hurt|die|whoosh|punch[12]|swing' "$work/out"; then echo "the log lists sounds"; sort "$work/out" | uniq -c | head; exit 1; fi
# The clock ticks as each of its last nine seconds begins, a second apart, then the time is up.
ticks=$(grep '"clip":"tick","group":"effect"' "$ev" | sed -E 's/.*"t":([0-9.]+).*/\1/')
[ "$(printf '%s\n' "$ticks" | grep -c .)" -eq 9 ] || { echo "ticks at: $ticks"; exit 1; }
lose_t=$(grep '"event":"lose","level":1,"reason":"time_out"' "$ev" | sed -E 's/.*"t":([0-9.]+).*/\1/')
[ -n "$lose_t" ] || { echo "no time-out"; exit 1; }
printf '%s\n' "$ticks" | awk -v end="$lose_t" '
  NR > 1 { d = $1 - last; if (d < 0.98 || d > 1.02) { print "ticks " d " s apart"; exit 1 } }
  { last = $1 }
  END { if (end - last < 0.9 || end - last > 1.1) { print "last tick " end - last " s before the end"; exit 1 } }'

# Level 3: the boss's skills land as heavy hits while the hero stands.
{
  for f in 20 40 60; do echo "$f tap Canvas/ChatWindow/Panel/Text"; done
  echo "190 key down Right"
  for ((f = 195; f < 3099; f += 10)); do
    case $f in
      315) echo "315 key press U" ;;
      1085) echo "1085 key press I" ;;
      1685) echo "1685 key press O" ;;
    esac
    echo "$f key press J"
  done
  echo "3589 quit"
} >"$work/boss.txt"
"$bin" --headless --no-render --fixed-dt 0.0166667 --seed 1 --scene 3 --level 3 --data-dir "$work/boss" \
  --events "$work/level3.jsonl" --script "$work/boss.txt" >"$work/out" 2>&1 \
  || { echo "the level 3 run failed"; cat "$work/out"; exit 1; }
heard "$work/level3.jsonl" enemy heavy_hit
heard "$work/level3.jsonl" effect boss_warn
echo "ok: music, clicks, shop, potions, enemies, the burst, the clock and the boss all heard"
