#!/usr/bin/env bash
# An output file that cannot be written fails the run: a message on stderr and status 1,
# for each of --events, --record and --screenshot and each way of not being writable
# (a full disk, a folder that is a file, the target a folder; a frame with no file name).
# A good target in the same runs still gives status 0, so the table cannot pass by itself.
set -uo pipefail
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
touch "$work/plain"
mkdir "$work/folder"

failed=0
# option | target | status | what stderr must say
cases=(
  "--events|$work/ok.jsonl|0|"
  "--events|/dev/full|1|No space left on device"
  "--events|$work/plain/events.jsonl|1|events file"
  "--events|$work/folder|1|events file"
  "--record|$work/ok.txt|0|"
  "--record|/dev/full|1|No space left on device"
  "--record|$work/plain/session.txt|1|Not a directory"
  "--record|$work/folder|1|folder"
  "--screenshot|$work/ok.png|0|"
  "--screenshot|$work/ok.png@3|0|"
  "--screenshot|/dev/full|1|cannot write"
  "--screenshot|/dev/full@3|1|cannot write"
  "--screenshot|$work/plain/shot.png|1|Not a directory"
  "--screenshot|$work/folder|1|folder"
  "--screenshot|@5|1|no file name"
)
for c in "${cases[@]}"; do
  IFS='|' read -r option target want says <<<"$c"
  timeout 120 "$bin" --headless --frames 6 --fixed-dt 0.0166667 --seed 1 --scene 1 --data-dir "$work/data" \
    "$option" "$target" >"$work/out" 2>&1
  got=$?
  if [ "$got" != "$want" ]; then
    echo "$option $target: status $got, expected $want"; tail -n 5 "$work/out"; failed=1
  elif [ -n "$says" ] && ! grep -q "rumble-lane: .*$says" "$work/out"; then
    echo "$option $target: no message saying \"$says\""; tail -n 5 "$work/out"; failed=1
  fi
done
# The full disk fails the run as soon as a line does not fit, not after the run.
timeout 120 "$bin" --headless --frames 100000 --fixed-dt 0.0166667 --seed 1 --scene 1 --data-dir "$work/data" \
  --events /dev/full >"$work/out" 2>&1
[ $? = 1 ] || { echo "a long run into a full disk did not fail"; failed=1; }
[ -c /dev/full ] || { echo "/dev/full is no longer a device"; failed=1; }
[ -s "$work/ok.png" ] && [ -s "$work/ok.txt" ] && [ -s "$work/ok.jsonl" ] || { echo "the good targets are empty"; failed=1; }
exit $failed
