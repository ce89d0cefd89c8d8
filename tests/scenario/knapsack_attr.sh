#!/usr/bin/env bash
# Holding the health button of the attribute page for 60 frames buys 1 + 3 points; OK
# applies them and saves the hero and the coins.
set -euo pipefail
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data"
cat >"$work/data/HeroInfo.xml" <<XML
<?xml version="1.0" encoding="utf-8"?>
<Infos><Info hp="500" mp="200" atk="25" def="5" CHM="2" CMM="2" CAM="15" CDM="25" money="1000"/></Infos>
XML
attr=Canvas/Knapsack/Pages/Attr
cat >"$work/script.txt" <<EOF2
30 tap Canvas/UI/btn_Shop
50 tap Canvas/Knapsack/Tabs/Attr
60 press $attr/Hp/btn_add
120 release $attr/Hp/btn_add
130 tap $attr/Def/btn_add
140 tap $attr/btn_ok
150 tap Canvas/Knapsack/btn_close
180 quit
EOF2

"$bin" --headless --no-render --fixed-dt 0.0166667 --seed 1 --scene 3 --level 1 --data-dir "$work/data" \
  --events "$work/events.jsonl" --script "$work/script.txt" >"$work/out" 2>&1 \
  || { echo "the run failed"; cat "$work/out"; exit 1; }
if grep -q 'could not be carried out\|no UI object' "$work/out"; then echo "a scripted tap missed"; cat "$work/out"; exit 1; fi

python3 - "$work/data/HeroInfo.xml" <<'PY'
import sys, xml.etree.ElementTree as ET
info = ET.parse(sys.argv[1]).getroot().find("Info").attrib
want = {"hp": "504", "def": "6", "money": str(1000 - 4 * 2 - 25), "mp": "200", "atk": "25"}
bad = {k: (info.get(k), v) for k, v in want.items() if info.get(k) != v}
if bad:
    sys.exit("HeroInfo differs (saved, expected): %s" % bad)
PY
echo "ok: 4 health points and 1 defence point applied and saved"
