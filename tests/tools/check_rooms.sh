#!/usr/bin/env bash
# The layers check fails on an include into a game room above the including one.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

check() { # name, expected exit, expected text, file, include
  local name=$1 want_rc=$2 want=$3 file=$4 inc=$5
  rm -rf "$work/tree" && mkdir -p "$work/tree/engine/core" "$work/tree/$(dirname "$file")"
  printf '#include "%s"\n' "$inc" >"$work/tree/$file"
  local out rc=0
  out=$(python3 "$repo/tools/layout/check_layers.py" "$work/tree" core:rl_engine_core 2>&1) || rc=$?
  if [ "$rc" -ne "$want_rc" ] || ! grep -qF -- "$want" <<<"$out"; then
    echo "FAIL $name: exit $rc, expected $want_rc and \"$want\" in:"
    echo "$out"
    exit 1
  fi
  echo "ok $name"
}

check "level up into flow" 1 "game/level/Bomb.cpp:1: game/level includes game/flow/GameManager2D.h from a room above it" \
  game/level/Bomb.cpp game/flow/GameManager2D.h
check "host up into knapsack" 1 "game/host includes game/knapsack/PackWindow.h from a room above it" \
  game/host/AppLifecycleHandler.cpp game/knapsack/PackWindow.h
check "data up into actors" 1 "from a room above it" game/data/HeroInfoManager2D.cpp game/actors/ACTHeroData.h
check "actors up into flow" 1 "from a room above it" game/actors/ACTEnemyAttack.cpp game/flow/GameManager2D.h
check "an unknown room" 1 "game/stage is not one of the game's rooms" game/stage/Thing.cpp game/data/XmlManager.h
check "down into a lower room" 0 "0 include(s)" game/flow/GameManager2D.cpp game/level/Map.h
check "within a room of the same floor" 0 "0 include(s)" game/menus/UISelectManager.cpp game/knapsack/Knapsack.h
check "actors up into level" 1 "from a room above it" game/actors/ACTEnemy.cpp game/level/Map.h
