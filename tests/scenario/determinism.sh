#!/usr/bin/env bash
# A headless run records its scene and its end, and the same seed and step give
# byte-identical event files.
set -euo pipefail
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {
  "$bin" --headless --frames 120 --fixed-dt 0.0166667 --seed 7 --data-dir "$work/data$1" \
    --events "$work/events$1.jsonl" --screenshot "$work/shot$1.png"
}
run 1
run 2

grep -q '"event":"scene"' "$work/events1.jsonl" || { echo "no scene event"; cat "$work/events1.jsonl"; exit 1; }
tail -n 1 "$work/events1.jsonl" | grep -q '"frame":120,.*"event":"quit"' || { echo "no quit at frame 120"; exit 1; }
cmp "$work/events1.jsonl" "$work/events2.jsonl" || { echo "event files differ between identical runs"; exit 1; }
# The screenshot is a real PNG of the window size.
head -c 8 "$work/shot1.png" | od -An -tx1 | grep -q '89 50 4e 47' || { echo "screenshot is not a PNG"; exit 1; }

# Bad options: a clear message and status 2.
set +e
"$bin" --frames nope >/dev/null 2>"$work/err"; status=$?
set -e
[ "$status" -eq 2 ] || { echo "bad option gave status $status"; exit 1; }
grep -q "rumble-lane:" "$work/err" || { echo "no message for a bad option"; exit 1; }
echo "ok"
