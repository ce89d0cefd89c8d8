#!/usr/bin/env bash
# The first run downloads the bundles and reaches the start menu; a later run without a
# network starts from the cache; without a network and without a cache it stops on the
# download screen with the lost-connection dialog.
set -euo pipefail
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() { # data dir, events file, extra options
  local data="$1" events="$2"
  shift 2
  "$bin" --headless --no-render --frames 240 --fixed-dt 0.0166667 --seed 3 --data-dir "$data" \
    --events "$events" "$@"
}
reached_menu() { grep -q '"event":"scene","id":0,' "$1"; }
fail() { echo "$1"; cat "$2"; exit 1; }

run "$work/data" "$work/first.jsonl"
reached_menu "$work/first.jsonl" || fail "first run: no start menu" "$work/first.jsonl"
for bundle in maps music; do
  grep -q "\"bundle\":\"$bundle\",\"state\":\"done\"" "$work/first.jsonl" ||
    fail "first run: $bundle was not downloaded" "$work/first.jsonl"
  [ -f "$work/data/$bundle" ] && [ -f "$work/data/$bundle.assetbundle" ] || {
    echo "first run: no cache files for $bundle"; ls -la "$work/data"; exit 1; }
done

run "$work/data" "$work/cached.jsonl" --offline
reached_menu "$work/cached.jsonl" || fail "offline with a cache: no start menu" "$work/cached.jsonl"
if grep -q '"state":"start"' "$work/cached.jsonl"; then
  fail "offline with a cache: a download was started" "$work/cached.jsonl"
fi
grep -q '"asset":"fight1","state":"loaded"' "$work/cached.jsonl" ||
  fail "offline with a cache: the music was not loaded" "$work/cached.jsonl"

run "$work/empty" "$work/empty.jsonl" --offline
if reached_menu "$work/empty.jsonl"; then
  fail "offline without a cache: the start menu opened" "$work/empty.jsonl"
fi
grep -q '"bundle":"maps","state":"offline"' "$work/empty.jsonl" ||
  fail "offline without a cache: no offline download step" "$work/empty.jsonl"
grep -q '"state":"dialog"' "$work/empty.jsonl" ||
  fail "offline without a cache: no lost-connection dialog" "$work/empty.jsonl"
if ls "$work/empty" | grep -q assetbundle; then
  echo "offline without a cache: a bundle file was written"; exit 1
fi
echo "ok"
