#!/usr/bin/env bash
# A save folder that takes no file (read-only, mounted so in a private mount namespace)
# must not strand the player: the fault is logged once, as that, not once per document,
# and the game plays on from the built-in defaults: the level select offers the training
# level and a tap on it starts the tutorial.
set -uo pipefail
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! unshare --mount --propagation private true 2>/dev/null; then
  echo "unshare is not allowed here: skipped"
  exit 0
fi
data="$work/data"
run=(--headless --no-render --fixed-dt 0.0166667 --seed 1 --data-dir "$data")
# A first start fetches the street pictures and the music into the folder.
timeout 120 "$bin" "${run[@]}" --frames 300 >"$work/out1" 2>&1 || { echo "the first start failed"; cat "$work/out1"; exit 1; }
printf "%s\n" "42 tap Canvas/btn_start" "82 tap Canvas/SelectHelper/Maps/map_0/btn_zoom" "122 tap Canvas/SelectHelper/Maps/map_0/btn_zoom/level_0" "152 tap Canvas/SelectHelper/btn_challenge" "400 quit" >"$work/script.txt"
unshare --mount --propagation private bash -c '
  mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" || exit 99
  shift; exec "$@"' _ "$data" timeout 300 "$bin" "${run[@]}" --script "$work/script.txt" --events "$work/ev" >"$work/out" 2>&1
status=$?
[ "$status" = 0 ] || { echo "status $status"; tail -n 20 "$work/out"; exit 1; }
n=$(grep -c 'Cannot write the save folder: .* (read-only)' "$work/out")
[ "$n" = 1 ] || { echo "the read-only folder was told $n times"; cat "$work/out"; exit 1; }
if grep -q 'error' <(grep -v 'Cannot write the save folder' "$work/out"); then
  echo "other errors besides the one:"; grep error "$work/out"; exit 1
fi
grep -q '"event":"level_start","level":0' "$work/ev" || { echo "the tutorial did not start"; grep '"scene"\|level' "$work/ev"; exit 1; }
grep -q '"event":"save_failed"' "$work/ev" || { echo "no save was reported as failed"; exit 1; }
grep -q "AddressSanitizer\|runtime error" "$work/out" && { echo "a sanitizer report"; exit 1; }
echo "ok: one message for the read-only folder, the tutorial started"
