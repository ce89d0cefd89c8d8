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
set -euo pipefail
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
