#!/usr/bin/env bash
# Every figure of the README's Performance table, re-measured in one run, printed as that
# table with the machine and its load. The benchmarks run from the release tree, the
# start-up and the drawn soaks through their own scripts, the 50-level soak from the
# sanitizer tree and the browser frame from the browser build (each skipped, and said so,
# when its tree is missing). About 10 minutes on the 15-core build machine.
# Usage: bench/report.sh [BENCH_TREE] [TEST_TREE] [WEB_TREE]
#        (default build-bench, build-test, build-web; REPS=3 benchmark repetitions,
#         STARTUP_RUNS=5 launches; the table goes to stdout, each step's output to LOG_DIR)
set -uo pipefail
bench=${1:-build-bench}
test_tree=${2:-build-test}
web=${3:-build-web}
reps=${REPS:-3}
startup_runs=${STARTUP_RUNS:-5}
here=$(cd "$(dirname "$0")" && pwd)
log=${LOG_DIR:-$(mktemp -d)}
mkdir -p "$log"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
[ -x "$bench/bench/bench_play" ] && [ -x "$bench/rumble-lane" ] ||
  { echo "no benchmarks in $bench (make bench builds them)"; exit 2; }

step() { echo "== $*" >&2; }
load_now() { uptime | sed 's/.*load average: *//'; }
load_before=$(load_now)
started=$(date +%s)

# One benchmark program with repetitions, kept as JSON: runs/NAME.json.
run_bench() { # NAME PROGRAM FILTER [ENV=VALUE ...]
  local name=$1 prog=$2 filter=$3
  shift 3
  step "$name"
  env "$@" "$prog" --benchmark_filter="$filter" --benchmark_repetitions="$reps" \
    --benchmark_out="$log/$name.json" --benchmark_out_format=json >"$log/$name.txt" 2>&1 ||
    echo "   ($name failed: see $log/$name.txt)" >&2
}
# Figures from those files, in ms: `ms NAME BENCH` prints "min to max" over the
# repetitions (BENCH with or without its arguments), `stats NAME BENCH mid` the median.
stats() { # NAME BENCH-NAME-PREFIX KIND
  python3 - "$log/$1.json" "$2" "$3" <<'EOF'
import json, statistics, sys
path, prefix, kind = sys.argv[1:4]
try:
    runs = json.load(open(path))["benchmarks"]
except Exception:
    print("n/a"); sys.exit()
unit = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
times = [r["real_time"] * unit[r.get("time_unit", "ns")] for r in runs
         if r.get("run_type") == "iteration"
         and (r["run_name"] == prefix or r["run_name"].startswith(prefix + "/"))]
if not times:
    print("n/a"); sys.exit()
fmt = lambda v: f"{v:.2f}" if v < 10 else f"{v:.1f}"
if kind == "median":
    print(fmt(statistics.median(times)))
elif kind == "mid":
    print(statistics.median(times))
else:
    lo, hi = min(times), max(times)
    print(fmt(lo) if fmt(lo) == fmt(hi) else f"{fmt(lo)} to {fmt(hi)}")
EOF
}
ms() { stats "$1" "$2" range; }

# --- the benchmarks -------------------------------------------------------------------
run_bench logic "$bench/bench/bench_play" 'PlayBusiest_Logic/'
run_bench frame6 "$bench/bench/bench_play" 'LogicAndRender' RL_DRAW_THREADS=6
run_bench frame1 "$bench/bench/bench_play" 'LogicAndRender' RL_DRAW_THREADS=1
run_bench framesdl "$bench/bench/bench_play" 'LogicAndRender' RL_SOFTWARE_BLIT=0
parts='DrawWorld|DrawUi|DrawClear|DrawFrame'
run_bench parts6 "$bench/bench/bench_play" "$parts" RL_DRAW_THREADS=6
run_bench parts1 "$bench/bench/bench_play" "$parts" RL_DRAW_THREADS=1
run_bench partssdl "$bench/bench/bench_play" "$parts" RL_SOFTWARE_BLIT=0
crowd=""
if "$bench/bench/bench_play" --benchmark_list_tests 2>/dev/null | grep -q '^BM_PlayCrowd/'; then
  run_bench crowd "$bench/bench/bench_play" 'PlayCrowd/'
  crowd=1
fi
run_bench load "$bench/bench/bench_play_load" '.'
run_bench saves "$bench/bench/bench_level_saves" '.'

# The serial part of the frame: with 1 thread t1 = s + p, with 6 threads t6 = s + p / 6.
t1=$(stats frame1 BM_PlayBusiest_LogicAndRender mid)
t6=$(stats frame6 BM_PlayBusiest_LogicAndRender mid)
serial=$(python3 -c "import sys
try: print(f'{(6 * float(sys.argv[2]) - float(sys.argv[1])) / 5:.2f}')
except ValueError: print('n/a')" "$t1" "$t6")

# --- the program -----------------------------------------------------------------------
step "start-up ($startup_runs launches)"
bash "$here/measure_startup.sh" "$bench/rumble-lane" "$startup_runs" >"$log/startup.txt" 2>&1 ||
  echo "   (start-up failed: see $log/startup.txt)" >&2
# "run N, KIND: start to menu X ms   peak memory Y MB"
startup_range() { # first|later start|memory
  awk -v which="$1" -v what="$2" '
    /^run [0-9]+,/ {
      first = ($0 ~ /first launch/)
      if ((which == "first") != first) next
      for (i = 1; i <= NF; i++) {
        if (what == "start" && $i == "menu") v = $(i + 1)
        if (what == "memory" && $i == "memory") v = $(i + 1)
      }
      if (n == 0 || v + 0 < lo) lo = v + 0
      if (n == 0 || v + 0 > hi) hi = v + 0
      n++
    }
    END { if (!n) print "n/a"; else if (lo == hi) print lo; else print lo " to " hi }' "$log/startup.txt"
}

step "rasterisations in level 3 (5,000 frames)"
rm -rf "$log/raster-data"
"$bench/rumble-lane" --headless --fixed-dt 0.0166667 --seed 3 --level 3 --autoplay --frames 5000 \
  --data-dir "$log/raster-data" --events "$log/raster.jsonl" >"$log/raster.txt" 2>&1 ||
  echo "   (the level 3 run failed: see $log/raster.txt)" >&2
quit_field() { # FILE FIELD
  grep '"event":"quit"' "$1" 2>/dev/null | tail -1 | grep -o "\"$2\":[0-9.]*" | cut -d: -f2
}
raster_scene=$(quit_field "$log/raster.jsonl" svg_rasterised_scene)
raster_run=$(quit_field "$log/raster.jsonl" svg_rasterised)

drawn_soak() { # NAME SIZE
  step "the whole game drawn at $2"
  DRAW=1 SIZE=$2 bash "$here/soak.sh" "$bench/rumble-lane" >"$log/$1.txt" 2>&1 ||
    echo "   (the drawn soak at $2 failed: see $log/$1.txt)" >&2
}
drawn_soak soak720 1280x720
drawn_soak soak1440 2560x1440
soak_whole() { sed -n 's/^peak memory of the whole run: \([0-9]*\) MB/\1/p' "$log/$1.txt"; }
soak_levels() { sed -n 's/^peak memory (MB) per play: *//p' "$log/$1.txt" | tr -s ' ' | sed 's/ /, /g'; }
soak_cache() { grep -o '"picture_cache_peak_mb":[0-9.]*' "$log/$1.txt" | cut -d: -f2 | xargs printf '%.0f' 2>/dev/null; }

asan="skipped: no $test_tree/rumble-lane"
if [ -x "$test_tree/rumble-lane" ]; then
  step "50 levels under AddressSanitizer"
  bash "$here/soak.sh" "$test_tree/rumble-lane" >"$log/asan.txt" 2>&1
  verdict=$(tail -1 "$log/asan.txt")
  asan=$(sed -n 's/^resident memory after level 1: \([0-9]*\) MB, after level [0-9]*: \([0-9]*\) MB, growth \(.*\) %/\1 → \2 MB (+\3 %)/p' \
    "$log/asan.txt")
  secs=$(sed -n 's/.*time: \([0-9]*\) s.*/\1/p' "$log/asan.txt" | head -1)
  [ "$verdict" = ok ] && asan="$asan, no leak; ${secs} s" || asan="$asan; FAILED: $verdict"
fi

browser="skipped: no $web/index.html"
if [ -f "$web/index.html" ]; then
  step "the browser frame (60 s)"
  python3 "$here/../tests/web/frame_time.py" "$web" "$log/browser.png" 60 >"$log/browser.txt" 2>&1
  game=$(sed -n 's/^game frame time, busiest: //p' "$log/browser.txt")
  raf=$(sed -n 's/^requestAnimationFrame delta, busiest: //p' "$log/browser.txt")
  [ -n "$game" ] && browser="the game's own frame: $game; requestAnimationFrame deltas: $raf" ||
    browser="failed: see $log/browser.txt"
fi

# --- the table -------------------------------------------------------------------------
cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)
cores=$(nproc)
load_after=$(load_now)
minutes=$((($(date +%s) - started + 59) / 60))
cat <<EOF
Measured $(date -u '+%Y-%m-%d %H:%M UTC') on $cpu, $cores cores; load average (1, 5, 15 min) $load_before
at the start, $load_after at the end; $minutes min. Benchmarks: $reps repetitions, the range of them.

| what | target | measured | command |
| --- | --- | --- | --- |
| busiest play frame, logic alone: level 3, the hero and 13 enemies awake and fighting (the boss and 4 reinforcements among them), 6 coins and 3 potions on the ground | under 0.5 ms | $(ms logic BM_PlayBusiest_Logic) ms | \`$bench/bench/bench_play --benchmark_filter=PlayBusiest_Logic/\` |
| the same frame, logic plus the software renderer at 1280 × 720 (about 250 sprites, 210 of them turned) | under 6 ms | $(ms frame6 BM_PlayBusiest_LogicAndRender) ms (6 drawing threads; one thread: $(ms frame1 BM_PlayBusiest_LogicAndRender) ms; SDL's own blitter, \`RL_SOFTWARE_BLIT=0\`: $(ms framesdl BM_PlayBusiest_LogicAndRender) ms) | \`$bench/bench/bench_play --benchmark_filter=LogicAndRender --benchmark_repetitions=3\` |
| the serial part of that frame: (6 × the frame on 6 threads − the frame on one) / 5, from their medians | under 1 ms | $serial ms | the same with \`RL_DRAW_THREADS=1\` and \`=6\` |
| one such frame's drawing alone, held still (178 world sprites; the boss's chat window over a dimmed screen): clear, world, UI, whole picture | | $(ms parts6 BM_PlayBusiest_DrawClear) + $(ms parts6 BM_PlayBusiest_DrawWorld) + $(ms parts6 BM_PlayBusiest_DrawUi) ms, whole $(ms parts6 BM_PlayBusiest_DrawFrame) ms (one thread: $(ms parts1 BM_PlayBusiest_DrawClear) + $(ms parts1 BM_PlayBusiest_DrawWorld) + $(ms parts1 BM_PlayBusiest_DrawUi), whole $(ms parts1 BM_PlayBusiest_DrawFrame) ms; SDL's blitter: $(ms partssdl BM_PlayBusiest_DrawClear) + $(ms partssdl BM_PlayBusiest_DrawWorld) + $(ms partssdl BM_PlayBusiest_DrawUi), whole $(ms partssdl BM_PlayBusiest_DrawFrame) ms) | \`$bench/bench/bench_play --benchmark_filter='DrawWorld\\|DrawUi\\|DrawClear\\|DrawFrame' --benchmark_repetitions=3\` |
EOF
if [ -n "$crowd" ]; then
  for n in 14 60 210; do
    echo "| logic, $n enemies crowded round the hero | | $(ms crowd "BM_PlayCrowd/$n") ms | \`$bench/bench/bench_play --benchmark_filter=PlayCrowd/\` |"
  done
fi
cat <<EOF
| play scene load, request to first frame drawn (restart: warm; nothing cached: cold) | under 150 ms | warm $(ms load BM_PlaySceneLoad_Warm) ms, cold $(ms load BM_PlaySceneLoad_Cold) ms | \`$bench/bench/bench_play_load\` |
| a won level's saves: lock, combo, coins, grade (4 atomic rewrites, each flushed) | | $(ms saves BM_LevelEndSaves_Win) ms; $(ms saves BM_LevelEndSaves_WinWithHeroRecord) ms with the hero's record | \`$bench/bench/bench_level_saves\` |
| process start to the start menu, headless with drawing | under 1 s | $(startup_range later start) ms (first launch, which downloads first: $(startup_range first start) ms) | \`bench/measure_startup.sh $bench/rumble-lane $startup_runs\` |
| peak memory to the start menu | under 200 MB | $(startup_range later memory) MB (first launch: $(startup_range first memory) MB) | the same |
| peak memory, the whole game with drawing at 1280 × 720 (the bot from a fresh save, levels 0 to 12 in one process) | under 150 MB, each level within 10 % of the one before | $(soak_whole soak720) MB; per level $(soak_levels soak720) MB; the picture cache peaks at $(soak_cache soak720) MB | \`DRAW=1 bench/soak.sh $bench/rumble-lane\` |
| the same at 2560 × 1440 | under 250 MB | $(soak_whole soak1440) MB; per level $(soak_levels soak1440) MB; the picture cache peaks at $(soak_cache soak1440) MB | \`DRAW=1 SIZE=2560x1440 bench/soak.sh $bench/rumble-lane\` |
| SVG rasterisations in level 3 after its first frame (5,000 frames of the bot; \`svg_rasterised_scene\` in the \`quit\` event) | under 50 | ${raster_scene:-n/a} (${raster_run:-n/a} in the run, with the loading screen) | \`$bench/rumble-lane --headless --fixed-dt 0.0166667 --seed 3 --level 3 --autoplay --frames 5000 --events ev.jsonl\` |
| 50 levels in one process under AddressSanitizer: memory growth, leaks | growth under 10 %, no leak | $asan | \`bench/soak.sh $test_tree/rumble-lane\` |
| in the browser (headless Chromium, WebGL on SwiftShader, 1280 × 720): level 3 played by the bot, the 5 s with the most hits (the fight with the boss's men) | under 8 ms | $browser | \`tests/web/frame_time.py $web SHOT.png 60\` |
EOF
echo
echo "Each step's output: $log"
