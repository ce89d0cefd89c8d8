#!/usr/bin/env bash
# What the download screen does with a bad cache, a bad download and a bad disk, against a
# streaming-assets folder of the test's own (RL_STREAMING_ASSETS) read through file:// addresses:
# - a cached bundle with a good marker but a truncated or damaged file is deleted and fetched
#   again (online: the start menu; offline: the retry dialog, and the next start online mends it);
# - a bundle that is not one (a portal's page) is never stored, and the next start fetches the
#   good one; a zip bomb made here, sound that would decode to gigabytes and a 1.5 GiB body
#   are refused with a message, within memory;
# - a save folder that is a file, read-only or full says so, once, and never blames the network.
set -euo pipefail
bin=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shipped="$(dirname "$bin")/StreamingAssets"
[ -f "$shipped/music.assetbundle" ] || { echo "no streaming assets beside $bin"; exit 1; }
streaming="$work/streaming"

fresh_streaming() { rm -rf "$streaming"; cp -r "$shipped" "$streaming"; }
# data folder, events file, options...; leaves the peak memory in KB in $work/peak
run() {
  local data="$1" events="$2"
  shift 2
  RL_STREAMING_ASSETS="$streaming" python3 - "$work/peak" "$bin" --headless --no-render --frames 240 \
    --fixed-dt 0.0166667 --seed 3 --data-dir "$data" --events "$events" "$@" >"$work/out" 2>&1 <<'PY'
import resource, subprocess, sys
status = subprocess.run(sys.argv[2:], timeout=300).returncode
open(sys.argv[1], "w").write(str(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss))
sys.exit(status)
PY
}
fail() { echo "$1"; [ -f "${2:-}" ] && cat "$2"; cat "$work/out"; exit 1; }
reached_menu() { grep -q '"event":"scene","id":0,' "$1"; }
dialog() { grep -q "\"state\":\"dialog\",\"reason\":\"$2\"" "$1"; }
same() { cmp -s "$1" "$2"; }

# --- cache faults with a good marker -----------------------------------------------------
fresh_streaming
run "$work/data" "$work/first.jsonl"
reached_menu "$work/first.jsonl" || fail "first start: no start menu" "$work/first.jsonl"
run "$work/data" "$work/base.jsonl" --offline
baseline=$(cat "$work/peak")

cached="$work/data/music.assetbundle"
size=$(stat -c %s "$cached")
head -c $((size / 2)) "$streaming/music.assetbundle" >"$cached" # truncated
run "$work/data" "$work/truncated.jsonl"
reached_menu "$work/truncated.jsonl" || fail "a truncated cache: no start menu" "$work/truncated.jsonl"
grep -q '"bundle":"music","state":"purged"' "$work/truncated.jsonl" || fail "a truncated cache was not dropped" "$work/truncated.jsonl"
grep -q '"bundle":"music","state":"done"' "$work/truncated.jsonl" || fail "a truncated cache was not fetched again" "$work/truncated.jsonl"
same "$cached" "$streaming/music.assetbundle" || fail "the fetched copy differs"

# Damaged in the middle (an entry's packed data), offline: the dialog, the files gone.
printf 'damaged!' | dd of="$cached" bs=1 seek=$((size / 2)) conv=notrunc status=none
run "$work/data" "$work/damaged.jsonl" --offline
if reached_menu "$work/damaged.jsonl"; then fail "a damaged cache offline: the start menu opened" "$work/damaged.jsonl"; fi
grep -q '"bundle":"music","state":"purged"' "$work/damaged.jsonl" || fail "a damaged cache was not dropped" "$work/damaged.jsonl"
dialog "$work/damaged.jsonl" offline || fail "a damaged cache offline: no retry dialog" "$work/damaged.jsonl"
[ ! -e "$work/data/music" ] && [ ! -e "$cached" ] || fail "a damaged cache offline: its files are still there"
run "$work/data" "$work/mended.jsonl"
reached_menu "$work/mended.jsonl" || fail "the next start online: no start menu" "$work/mended.jsonl"

# --- a bad bundle once, the good one after ------------------------------------------------
rm -rf "$work/data"
printf '<html><body>Sign in to the hotel network</body></html>' >"$streaming/music.assetbundle"
run "$work/data" "$work/portal.jsonl"
if reached_menu "$work/portal.jsonl"; then fail "a portal's page: the start menu opened" "$work/portal.jsonl"; fi
dialog "$work/portal.jsonl" download || fail "a portal's page: no retry dialog" "$work/portal.jsonl"
grep -q 'not an asset bundle' "$work/out" || fail "a portal's page: no message"
[ ! -e "$work/data/music" ] && [ ! -e "$work/data/music.assetbundle" ] || fail "a portal's page was stored"
fresh_streaming
run "$work/data" "$work/next.jsonl"
reached_menu "$work/next.jsonl" || fail "the next start: no start menu" "$work/next.jsonl"
grep -q '"bundle":"music","state":"done"' "$work/next.jsonl" || fail "the next start did not fetch music" "$work/next.jsonl"

# --- size caps -----------------------------------------------------------------------------
limit_kb=$((baseline + 100 * 1024))
if ! ldd "$bin" | grep -q libasan; then limit_kb=$((300 * 1024)); fi
python3 - "$streaming/music.assetbundle" <<'PY'
import sys, zipfile
names = ["menu", "fight1", "fight2", "win", "lose"]
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
    z.writestr("index.xml", '<Bundle name="music">' +
               "".join('<Asset name="%s" file="%s.wav"/>' % (n, n) for n in names) + "</Bundle>")
    block = bytes(1 << 20)
    for n in names:  # 200 MiB of zeros each, about 200 KB packed
        with z.open(n + ".wav", "w") as f:
            for _ in range(200):
                f.write(block)
PY
bomb_size=$(stat -c %s "$streaming/music.assetbundle")
rm -rf "$work/data"
run "$work/data" "$work/bomb.jsonl"
peak=$(cat "$work/peak")
if reached_menu "$work/bomb.jsonl"; then fail "a zip bomb: the start menu opened" "$work/bomb.jsonl"; fi
grep -q 'zip bomb' "$work/out" || fail "a zip bomb ($bomb_size bytes): no message"
[ ! -e "$work/data/music.assetbundle" ] || fail "a zip bomb was stored"
[ "$peak" -lt "$limit_kb" ] || fail "a zip bomb: peak memory $peak KB, over $limit_kb KB"
echo "zip bomb of $bomb_size bytes (1000 MiB unpacked): refused, peak $peak KB (a normal start: $baseline KB)"

# Sound that passes every check of the archive but would decode to gigabytes: 12 MiB of 8 kHz
# mono 8-bit each, which the mixer would turn into 44.1 kHz stereo 16-bit. Kept, it fails to
# load, is dropped and fetched again, and the dialog says it came damaged.
python3 - "$streaming/music.assetbundle" <<'PY'
import struct, sys, zipfile
names = ["menu", "fight1", "fight2", "win", "lose"]
n = 12 << 20
header = (b"RIFF" + struct.pack("<I", 36 + n) + b"WAVEfmt " + struct.pack("<IHHIIHH", 16, 1, 1, 8000, 8000, 1, 8)
          + b"data" + struct.pack("<I", n))
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
    z.writestr("index.xml", '<Bundle name="music">' +
               "".join('<Asset name="%s" file="%s.wav"/>' % (x, x) for x in names) + "</Bundle>")
    for x in names:
        z.writestr(x + ".wav", header + b"\x80" * n)
PY
rm -rf "$work/data"
run "$work/data" "$work/loud.jsonl"
peak=$(cat "$work/peak")
if reached_menu "$work/loud.jsonl"; then fail "sound that decodes too large: the start menu opened" "$work/loud.jsonl"; fi
grep -q 'refused: the sound decodes to about' "$work/out" || fail "sound that decodes too large: no message"
dialog "$work/loud.jsonl" damaged || fail "sound that decodes too large: no dialog" "$work/loud.jsonl"
[ "$(grep -c '"bundle":"music","state":"done"' "$work/loud.jsonl")" -eq 2 ] ||
  fail "sound that decodes too large: not fetched exactly once more" "$work/loud.jsonl"
[ ! -e "$work/data/music.assetbundle" ] || fail "sound that decodes too large: still cached"
[ "$peak" -lt "$limit_kb" ] || fail "sound that decodes too large: peak memory $peak KB, over $limit_kb KB"
echo "sound that decodes to 5 x 265 MB: refused, peak $peak KB"

truncate -s 1536M "$streaming/music.assetbundle" # sparse: takes no disk
run "$work/data" "$work/huge.jsonl"
peak=$(cat "$work/peak")
grep -q 'refused: the download passed' "$work/out" || fail "a 1.5 GiB body: no message"
[ ! -e "$work/data/music.assetbundle" ] || fail "a 1.5 GiB body was stored"
[ "$peak" -lt "$limit_kb" ] || fail "a 1.5 GiB body: peak memory $peak KB, over $limit_kb KB"
echo "1.5 GiB body: refused, peak $peak KB"
fresh_streaming

# --- disk faults ---------------------------------------------------------------------------
disk_fault() { # label, kind text, events file
  dialog "$3" disk || fail "$1: no disk dialog" "$3"
  [ "$(grep -c 'Cannot write the save folder' "$work/out")" -eq 1 ] || fail "$1: not reported exactly once"
  grep -q "Cannot write the save folder: .* ($2)" "$work/out" || fail "$1: the message does not say $2"
  if grep -qi 'network\|connection' "$work/out"; then fail "$1: the network is blamed"; fi
}
printf 'a file' >"$work/file"
run "$work/file" "$work/file.jsonl"
disk_fault "a save folder that is a file" "not a folder" "$work/file.jsonl"

if unshare --mount --propagation private true 2>/dev/null; then
  mkdir -p "$work/ro" "$work/full"
  for case in "ro:read-only:-o ro" "full:disk full:-o size=64k"; do
    IFS=: read -r dir kind opts <<<"$case"
    RL_STREAMING_ASSETS="$streaming" unshare --mount --propagation private bash -c "
      mount -t tmpfs $opts tmpfs '$work/$dir' &&
      '$bin' --headless --no-render --frames 240 --fixed-dt 0.0166667 --seed 3 --data-dir '$work/$dir' \
        --events '$work/$dir.jsonl'" >"$work/out" 2>&1 || fail "$kind: the run failed"
    disk_fault "a $kind save folder" "$kind" "$work/$dir.jsonl"
  done
else
  echo "unshare is not allowed here: the read-only and full folders were not tried"
fi
echo "ok"
