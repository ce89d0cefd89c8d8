#!/usr/bin/env bash
# Builds the browser version into build-web/: index.html, game.js, game.wasm, game.data
# and the StreamingAssets folder the download screen fetches.
#   RL_HOST_TREE   the desktop tree whose generated content is packed (default build)
#   RL_WEB_TREE    where to build (default build-web)
set -euo pipefail
cd "$(dirname "$0")/../.."

host=${RL_HOST_TREE:-build}
tree=${RL_WEB_TREE:-build-web}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
if ! command -v emcmake >/dev/null; then
  echo "web: emscripten is not installed (apt-get install emscripten, or make setup)" >&2
  exit 1
fi
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs} # the JavaScript optimizer's acorn
cache=${RL_WEB_LIBS:-${XDG_CACHE_HOME:-$HOME/.cache}/rumble-lane/web-libs}
export EM_CACHE=${EM_CACHE:-$cache/emscripten-cache}
export EM_FROZEN_CACHE=0

echo "web: libraries (cached in $cache)"
prefixes=$(JOBS=$jobs bash scripts/web/build-libs.sh | tail -1)

echo "web: configuring $tree"
emcmake cmake -S . -B "$tree" -DCMAKE_BUILD_TYPE=Release -DRL_BUILD_TESTS=OFF -DRL_BUILD_BENCH=OFF \
  "-DRL_WEB_PREFIXES=$prefixes" "-DRL_HOST_TREE=$(realpath "$host")" \
  "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch" >"$tree.configure.log" 2>&1 || {
  cat "$tree.configure.log" >&2
  exit 1
}
rm -f "$tree.configure.log"
echo "web: compiling the game with em++"
cmake --build "$tree" -j "$jobs"

echo "web: what a phone downloads"
(cd "$tree" && du -b index.html game.js game.wasm game.data && du -sb StreamingAssets)
