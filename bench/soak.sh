#!/usr/bin/env bash
# Soak: LEVELS (50) plays of a level in ONE process under the AddressSanitizer build,
# headless without drawing. A script walks and fights for FRAMES (480) frames, then
# opens the pause panel and presses its restart button (OnPasueRestartClick), which
# loads the play scene afresh, and so on. The resident memory is read when the 2nd
# play starts (after the 1st level) and when the play after the last starts (after the
# LEVELS-th); the soak fails when it grew by more than 10 %, when LeakSanitizer reports
# a leak, or when the run fails.
# Usage: bench/soak.sh [PROGRAM]   (default build-test/rumble-lane, from `make test`)
#        LEVELS=50 FRAMES=480 LEVEL=1 bench/soak.sh
#
# With DRAW=1 it soaks with drawing instead: the bot plays the whole row of levels
# (--autoplay, headless but drawn off-screen at SIZE, default 1280x720) in one process,
# best from the release build. It prints the peak resident memory of each level (the
# peak is reset as each level starts) and the peak of the whole run, and fails when the
# whole run's peak is over LIMIT_MB (when set) or when a level after the 3rd peaks more
# than 10 % above the one before. The quit event of a drawn run gives the SVG
# rasterisations (svg_rasterised, and svg_rasterised_scene since the last scene's first frame).
#        DRAW=1 SIZE=2560x1440 LIMIT_MB=250 bench/soak.sh build/rumble-lane
set -euo pipefail
if [ "${DRAW:-0}" = 1 ]; then
  bin=${1:-build/rumble-lane}
  size=${SIZE:-1280x720}
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  [ -x "$bin" ] || { echo "no program at $bin (run make build first, or pass its path)"; exit 2; }
  ev="$work/events.jsonl"
  : >"$ev"
  export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
  start=$(date +%s)
  "$bin" --autoplay --headless --size "$size" --fixed-dt 0.0166667 --seed 1 --data-dir "$work/data" \
    --events "$ev" >"$work/out" 2>&1 &
  pid=$!
  status_of() { awk -v k="$1:" '$1 == k {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0; }
  seen=0 levels="" peaks="" whole=0 cur=0 v=0
  while kill -0 "$pid" 2>/dev/null; do
    started=$(grep -c '"event":"level_start"' "$ev" || true)
    if [ "$started" -gt "$seen" ]; then
      hwm=$(status_of VmHWM)
      # The peak until now belongs to the level before (or to the menus before the 1st).
      [ "$seen" -gt 0 ] && peaks="$peaks $((hwm / 1024))"
      [ "${hwm:-0}" -gt "$whole" ] && whole=$hwm
      echo 5 >"/proc/$pid/clear_refs" 2>/dev/null || true
      levels="$levels $(grep -o '"event":"level_start","level":[0-9]*' "$ev" | sed -n "${started}p" | grep -o '[0-9]*$')"
      seen=$started
    fi
    v=$(status_of VmHWM)
    [ "${v:-0}" -gt 0 ] && cur=$v
    [ "$cur" -gt "$whole" ] && whole=$cur
    sleep 0.05
  done
  status=0
  wait "$pid" || status=$?
  # The last play's peak: gone with the process, so its last sample stands.
  peaks="$peaks $((cur / 1024))"
  seconds=$(($(date +%s) - start))
  echo "drawn at $size: plays started: $seen, time: ${seconds} s, exit status: $status"
  echo "levels played:           $levels"
  echo "peak memory (MB) per play:$peaks"
  printf 'peak memory of the whole run: %d MB\n' $((whole / 1024))
  grep '"event":"quit"' "$ev" || echo "(no quit event)"
  fail=0
  [ "$status" -eq 0 ] || { echo "FAIL: the run ended with status $status"; tail -5 "$work/out"; fail=1; }
  if [ -n "${LIMIT_MB:-}" ] && [ $((whole / 1024)) -gt "$LIMIT_MB" ]; then
    echo "FAIL: the peak is over $LIMIT_MB MB"
    fail=1
  fi
  read -ra p <<<"$peaks"
  for ((i = 3; i < ${#p[@]}; i++)); do
    if [ $((p[i] * 100)) -gt $((p[i - 1] * 110)) ]; then
      echo "FAIL: play $((i + 1)) peaked at ${p[i]} MB, more than 10 % over the one before (${p[i - 1]} MB)"
      fail=1
    fi
  done
  [ "$fail" -eq 0 ] && echo "ok"
  exit "$fail"
fi
bin=${1:-build-test/rumble-lane}
levels=${LEVELS:-50}
frames=${FRAMES:-480}
level=${LEVEL:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[ -x "$bin" ] || { echo "no program at $bin (run make test first, or pass its path)"; exit 2; }

# One play: walk right a while, attack every 8 frames, then pause and restart. The
# restart's scene load happens at the end of the frame of the tap.
{
  for ((n = 0; n <= levels; n++)); do
    s=$((n * frames + 1))
    echo "$s key down Right"
    echo "$((s + 90)) key up Right"
    for ((f = s + 20; f < s + frames - 40; f += 8)); do echo "$f key press J"; done
    if ((n < levels)); then
      echo "$((s + frames - 30)) tap Canvas/Fight/Pause"
      echo "$((s + frames - 20)) tap Canvas/PausePanel/Frame/btn_restart"
    fi
  done
  echo "$(((levels + 1) * frames - 10)) quit"
} | sort -n -s -k1,1 >"$work/script.txt"

ev="$work/events.jsonl"
: >"$ev"
# A small quarantine: freed blocks are still checked for a while, but the quarantine
# filling up is not counted as growth.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:quarantine_size_mb=16:malloc_context_size=10}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
start=$(date +%s)
"$bin" --headless --no-render --fixed-dt 0.0166667 --seed 5 --scene 3 --level "$level" --data-dir "$work/data" \
  --events "$ev" --script "$work/script.txt" >"$work/out" 2>&1 &
pid=$!

rss() { awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0; }
first="" last="" seen=0 trace=""
while kill -0 "$pid" 2>/dev/null; do
  started=$(grep -c '"event":"level_start"' "$ev" || true)
  if [ "$started" -gt "$seen" ]; then seen=$started; trace="$trace $(($(rss) / 1024))"; fi
  if [ -z "$first" ] && [ "$started" -ge 2 ]; then first=$(rss); fi
  if [ -z "$last" ] && [ "$started" -ge $((levels + 1)) ]; then last=$(rss); fi
  sleep 0.05
done
status=0
wait "$pid" || status=$?
seconds=$(($(date +%s) - start))

started=$(grep -c '"event":"level_start"' "$ev" || true)
hits=$(grep -c '"event":"hit"' "$ev" || true)
echo "plays started: $started (levels $levels + the last), hits: $hits, time: ${seconds} s, exit status: $status"
fail=0
if grep -q "LeakSanitizer" "$work/out"; then
  echo "FAIL: LeakSanitizer reports a leak:"
  grep -A12 "LeakSanitizer" "$work/out" | head -40
  fail=1
fi
if grep -q "ERROR: AddressSanitizer\|runtime error:" "$work/out"; then
  echo "FAIL: a sanitizer error:"
  grep -B2 -A20 "ERROR: AddressSanitizer\|runtime error:" "$work/out" | head -40
  fail=1
fi
[ "$status" -eq 0 ] || { echo "FAIL: the run ended with status $status"; tail -5 "$work/out"; fail=1; }
if [ -z "$first" ] || [ -z "$last" ] || [ "$started" -lt $((levels + 1)) ]; then
  echo "FAIL: the restarts did not all happen"
  tail -5 "$ev"
  exit 1
fi
growth=$(echo "scale=2; ($last - $first) * 100 / $first" | bc)
echo "resident memory (MB) as each play started:$trace"
printf 'resident memory after level 1: %d MB, after level %d: %d MB, growth %s %%\n' \
  $((first / 1024)) "$levels" $((last / 1024)) "$growth"
if [ "$(echo "$growth > 10" | bc)" -eq 1 ]; then
  echo "FAIL: memory grew by more than 10 %"
  fail=1
fi
[ "$fail" -eq 0 ] && echo "ok"
exit "$fail"
