#!/usr/bin/env bash
# The long soak of the enemy-death invariant: random play on every level over many seeds
# and frame rates, and the bot on every level, through the scenario's own driver
# (tests/scenario/enemy_death_soak.sh; the CI test runs a small matrix of it).
#   bench/enemy_death_soak.sh build/rumble-lane [RESULTS]
# RESULTS (default enemy_death_soak.txt) gets the matrix and one line per run.
set -euo pipefail
bin="$1"
out="${2:-enemy_death_soak.txt}"
here=$(cd "$(dirname "$0")" && pwd)
export SOAK_LEVELS=${SOAK_LEVELS:-"$(seq -s ' ' 0 12)"}
export SOAK_SEEDS=${SOAK_SEEDS:-"$(seq -s ' ' 1 10)"}
export SOAK_FPS=${SOAK_FPS:-"20 30 60"}
export SOAK_SECONDS=${SOAK_SECONDS:-150}
export SOAK_BOT_LEVELS=${SOAK_BOT_LEVELS:-"$SOAK_LEVELS"}
export SOAK_BOT_SEEDS=${SOAK_BOT_SEEDS:-"1 2 3"}
export SOAK_BOT_FPS=${SOAK_BOT_FPS:-"20 60"}
export SOAK_JOBS=${SOAK_JOBS:-6}
{
  echo "# enemy-death soak, $(date -u +%FT%TZ), $(git -C "$here" rev-parse --short HEAD 2>/dev/null || echo '?')"
  echo "# random runs: levels $SOAK_LEVELS; seeds $SOAK_SEEDS; $SOAK_FPS frames a second; $SOAK_SECONDS s of input"
  echo "#   (tests/scenario/enemy_soak.py script SEED FRAMES FPS: J, walks, skills U I O, dodge H, knapsack and pause)"
  echo "# bot runs (--autoplay): levels $SOAK_BOT_LEVELS; seeds $SOAK_BOT_SEEDS; $SOAK_BOT_FPS frames a second"
} >"$out"
export SOAK_LOG="$out"
start=$(date +%s)
status=0
bash "$here/../tests/scenario/enemy_death_soak.sh" "$bin" | tail -n 1 | tee -a "$out" || status=1
echo "# $(($(date +%s) - start)) s of wall time" | tee -a "$out"
exit $status
