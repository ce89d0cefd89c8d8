#!/usr/bin/env bash
# Adds deb-src lines for the same Debian sources the machine already uses, so that
# apt-get source finds the libraries the web build compiles. Needs root (or sudo).
set -euo pipefail

target=/etc/apt/sources.list.d/rumble-lane-src.sources
if apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package:'; then
  exit 0
fi

run=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then run=(sudo); else
    echo "error: need root or sudo to enable deb-src" >&2
    exit 1
  fi
fi

tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT
# deb822 entries of Debian's own archive: the same entries, typed deb-src.
for f in /etc/apt/sources.list.d/*.sources; do
  [ "$f" = "$target" ] && continue
  grep -q 'debian.org' "$f" || continue
  sed -E 's/^Types:.*/Types: deb-src/' "$f" >>"$tmp"
  echo >>"$tmp"
done
# one-line entries in sources.list
if [ -f /etc/apt/sources.list ]; then
  grep -E '^deb\s.*debian' /etc/apt/sources.list | sed -E 's/^deb\s/deb-src /' >>"$tmp.list" || true
  if [ -s "$tmp.list" ]; then "${run[@]}" install -m 644 "$tmp.list" /etc/apt/sources.list.d/rumble-lane-src.list; fi
  rm -f "$tmp.list"
fi
if [ -s "$tmp" ]; then "${run[@]}" install -m 644 "$tmp" "$target"; fi
echo "Enabled deb-src; updating the package lists"
"${run[@]}" apt-get update -qq
