#!/usr/bin/env bash
# A big picture is drawn in a capped frame and stretched: the screenshot still has the
# picture's size, the pictures are made for the smaller frame (the quit event's cache peak
# is lower than drawn uncapped), and a picture at or under the cap is the same bytes with
# or without the cap.
set -uo pipefail
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=0
run() { # name, options...
  local name=$1
  shift
  rm -rf "$work/data"
  if ! timeout 120 "$bin" --headless --frames 30 --fixed-dt 0.0166667 --seed 1 --scene 0 --data-dir "$work/data" \
    --events "$work/$name.jsonl" --screenshot "$work/$name.png" "$@" >"$work/$name.out" 2>&1; then
    echo "$name: the run failed"; tail -n 5 "$work/$name.out"; failed=1
  fi
}
png_size() { # width x height from the PNG header
  od -An -tu1 -j16 -N8 "$1" | awk '{printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8}'
}
cache_peak() {
  grep -o '"picture_cache_peak_mb":[0-9.]*' "$1" | cut -d: -f2
}

run small --size 1280x720
run small_uncapped --size 1280x720 --frame-cap none
cmp -s "$work/small.png" "$work/small_uncapped.png" || { echo "1280x720: the cap changed the picture"; failed=1; }

run big --size 2560x1440
run big_uncapped --size 2560x1440 --frame-cap none
for name in big big_uncapped; do
  got=$(png_size "$work/$name.png")
  [ "$got" = 2560x1440 ] || { echo "$name: the screenshot is $got, not the window's 2560x1440"; failed=1; }
done
capped=$(cache_peak "$work/big.jsonl")
uncapped=$(cache_peak "$work/big_uncapped.jsonl")
if [ -z "$capped" ] || [ -z "$uncapped" ] || ! awk -v a="$capped" -v b="$uncapped" 'BEGIN { exit !(a < b * 0.75) }'; then
  echo "2560x1440: the pictures took ${capped:-?} MB in the capped frame, ${uncapped:-?} MB uncapped (expected well under)"
  failed=1
fi
cmp -s "$work/big.png" "$work/big_uncapped.png" && { echo "2560x1440: the capped picture is the uncapped one"; failed=1; }

[ "$failed" = 0 ] && echo "ok"
exit "$failed"
