#!/usr/bin/env bash
# Save folders whose names an address parser would take apart (a blank and '#'; '%', '?'
# and non-ASCII), a relative --data-dir and an XDG_DATA_HOME with a blank: the first start
# downloads into that folder and reaches the start menu, a later start offline loads from
# it, and a level won there saves there.
set -euo pipefail
bin=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() { # events file, options...
  local events="$1"
  shift
  timeout 300 "$bin" --headless --no-render --frames 240 --fixed-dt 0.0166667 --seed 3 --events "$events" "$@" \
    >>"$work/out" 2>&1 || { echo "the run failed: $*"; tail -n 20 "$work/out"; exit 1; }
}
fail() { echo "$1"; [ -f "$2" ] && cat "$2"; tail -n 20 "$work/out"; exit 1; }
reached_menu() { grep -q '"event":"scene","id":0,' "$1"; }
# label, the folder the cache must be in, events of the first start, events of the offline one
check() {
  local label="$1" folder="$2" first="$3" cached="$4"
  reached_menu "$first" || fail "$label: the first start did not reach the start menu" "$first"
  for bundle in maps music; do
    [ -f "$folder/$bundle" ] && [ -f "$folder/$bundle.assetbundle" ] || {
      echo "$label: no cache files for $bundle in \"$folder\""; ls -la "$folder" || true; exit 1; }
  done
  reached_menu "$cached" || fail "$label: offline with the cache: no start menu" "$cached"
  if grep -q '"state":"start"' "$cached"; then fail "$label: offline with the cache: a download started" "$cached"; fi
  if grep -q '"state":"dialog"' "$first" "$cached"; then fail "$label: the dialog opened" "$first"; fi
}

for name in "a save#1" "100% done?/caf$(printf '\xc3\xa9')"; do
  data="$work/$name"
  run "$work/first.jsonl" --data-dir "$data"
  run "$work/cached.jsonl" --data-dir "$data" --offline
  check "--data-dir \"$name\"" "$data" "$work/first.jsonl" "$work/cached.jsonl"
done

# Relative to the working folder.
mkdir -p "$work/cwd"
(cd "$work/cwd" && run "$work/first.jsonl" --data-dir "rel saves/data")
(cd "$work/cwd" && run "$work/cached.jsonl" --data-dir "rel saves/data" --offline)
check "a relative --data-dir" "$work/cwd/rel saves/data" "$work/first.jsonl" "$work/cached.jsonl"

# SDL's preference folder under XDG_DATA_HOME.
xdg="$work/xdg home #2"
XDG_DATA_HOME="$xdg" run "$work/first.jsonl"
XDG_DATA_HOME="$xdg" run "$work/cached.jsonl" --offline
check "an XDG_DATA_HOME with a blank" "$xdg/RumbleLane/rumble-lane" "$work/first.jsonl" "$work/cached.jsonl"

# A won level writes its records into the awkward folder too.
data="$work/a save#1"
timeout 300 "$bin" --headless --no-render --fixed-dt 0.0166667 --seed 1 --scene 3 --level 1 --autoplay \
  --data-dir "$data" --events "$work/level.jsonl" >>"$work/out" 2>&1 || fail "the level run failed" "$work/level.jsonl"
grep -q '"event":"win","level":1' "$work/level.jsonl" || fail "level 1 was not won" "$work/level.jsonl"
grep -q '<Info id="2" name="[^"]*" lock="1"' "$data/levelLock.xml" || fail "level 2 is still locked in \"$data\"" ""
echo "ok"
