#!/usr/bin/env bash
# Process start to the start menu, and the peak memory, of the real program: headless
# with the software renderer at 1280 x 720. Run 1 starts with an empty save folder (the
# download screen fetches the street pictures and the music first, and the backdrops are
# rasterised and kept in the folder's picture cache), runs 2.. with it filled, as every
# later launch (they read the backdrops' pixels back). The menu counts as reached when its "scene" event is
# written (its first frame is drawn next), and its first frame when the program logs it
# drawn ($RL_LOG_FIRST_FRAME); the program then shows it for half a second and is asked
# to close, and /usr/bin/time reports the peak resident memory.
# Usage: bench/measure_startup.sh [PROGRAM] [RUNS]   (default build-bench/rumble-lane, 3)
# ROUNDS=N repeats the whole set N times, each with a new empty save folder (a busy
# machine swings a single first launch by tens of ms), and adds the first launches' median.
# Targets: start to the menu's first frame under 200 ms, peak memory under 60 MB.
set -euo pipefail
bin=${1:-build-bench/rumble-lane}
runs=${2:-3}
rounds=${ROUNDS:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy RL_LOG_FIRST_FRAME=1
firsts=() launches=()
# Timings swing with the machine's other work: the load goes with the figures.
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"

now_ms() { date +%s%3N; }
for ((round = 1; round <= rounds; round++)); do
rm -rf "$work/data"
for ((i = 1; i <= runs; i++)); do
  ev="$work/events$i.jsonl"
  : >"$ev"
  start=$(now_ms)
  /usr/bin/time -v -o "$work/time$i" "$bin" --headless --frames 100000 --data-dir "$work/data" --events "$ev" \
    >"$work/out$i" 2>&1 &
  pid=$!
  reached="" drawn="" after=0
  for ((w = 0; w < 3000; w++)); do # 30 s at most
    if [ -z "$reached" ] && grep -q '"event":"scene","id":0' "$ev"; then reached=$(now_ms); fi
    if [ -n "$reached" ]; then
      if grep -q 'first frame of scene "StartMenu" drawn' "$work/out$i"; then drawn=$(now_ms); break; fi
      ((++after > 400)) && break # a program that does not log it
    fi
    if ! kill -0 "$pid" 2>/dev/null; then break; fi
    sleep 0.005
  done
  sleep 0.5
  # SIGTERM reaches the program as a window close: it ends its run normally. The job
  # is /usr/bin/time; the program is its only child.
  child=$(cat "/proc/$pid/task/$pid/children" 2>/dev/null || true)
  [ -n "$child" ] && kill -TERM $child 2>/dev/null || true
  wait "$pid" || true
  [ -n "$reached" ] || { echo "run $i: the start menu never showed"; cat "$work/out$i"; exit 1; }
  rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time$i")
  kind=$([ "$i" -eq 1 ] && echo "first launch (downloads)" || echo "later launch")
  printf 'run %d, %-25s start to menu %5d ms   peak memory %6.1f MB\n' "$i" "$kind:" $((reached - start)) \
    "$(echo "$rss / 1024" | bc -l)"
  if [ -n "$drawn" ]; then
    printf '  its first frame drawn: %5d ms after start\n' $((drawn - start))
    if [ "$i" -gt 1 ]; then firsts+=($((drawn - start))); else launches+=($((drawn - start))); fi
  fi
done
done
echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg)"
median() { printf '%s\n' "$@" | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
if [ ${#firsts[@]} -gt 0 ]; then
  echo "start to the menu's first frame, median of the later launches: $(median "${firsts[@]}") ms"
fi
if [ "$rounds" -gt 1 ] && [ ${#launches[@]} -gt 0 ]; then
  echo "start to the menu's first frame, median of the first launches: $(median "${launches[@]}") ms"
fi
