#!/usr/bin/env bash
# Builds every library the game links, for the web, from Debian's source packages.
# Each one is installed into its own prefix under the cache folder, named by the
# library and its Debian version, so a later build (or another clone) reuses it.
# Prints the prefixes, separated by semicolons, on the last line of stdout.
#
#   scripts/web/build-libs.sh            # build what is missing
#   RL_WEB_LIBS=/some/dir scripts/web/build-libs.sh
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
cache=${RL_WEB_LIBS:-${XDG_CACHE_HOME:-$HOME/.cache}/rumble-lane/web-libs}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
mkdir -p "$cache"
# emcc builds its own system libraries on first use; they go beside ours, not into /usr.
export EM_CACHE=${EM_CACHE:-$cache/emscripten-cache}
export EM_FROZEN_CACHE=0
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
if [ ! -d "$EM_CACHE/sysroot" ] && [ -d /usr/share/emscripten/cache/sysroot ]; then
  mkdir -p "$EM_CACHE"
  cp -a /usr/share/emscripten/cache/. "$EM_CACHE/"
fi

# Configure checks that run a test program run it under node, whose own fetch cannot load
# a wasm file by path.
emulator="$(command -v node);--no-experimental-fetch"

say() { echo "web-libs: $*" >&2; }

command -v emcmake >/dev/null || { say "emcmake not found (apt-get install emscripten)"; exit 1; }
bash "$here/enable-deb-src.sh" >&2

# name | Debian source package | cmake options
libs=(
  "zlib|zlib|-DZLIB_BUILD_EXAMPLES=OFF"
  "pugixml|pugixml|-DPUGIXML_BUILD_TESTS=OFF"
  "box2d|box2d|-DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF"
  "libzip|libzip|-DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_GNUTLS=OFF -DENABLE_OPENSSL=OFF -DENABLE_MBEDTLS=OFF -DENABLE_COMMONCRYPTO=OFF -DENABLE_WINDOWS_CRYPTO=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF"
  "SDL2|libsdl2|-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF"
  "freetype|freetype|-DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON"
  "SDL2_ttf|libsdl2-ttf|-DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF"
  "SDL2_image|libsdl2-image|-DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_JPG=OFF"
  "SDL2_mixer|libsdl2-mixer|-DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_CMD=OFF"
)

version_of() { apt-cache showsrc "$1" | awk '/^Version:/ { print $2; exit }'; }

prefixes=()
total=${#libs[@]}
i=0
for entry in "${libs[@]}"; do
  i=$((i + 1))
  IFS='|' read -r name pkg opts <<<"$entry"
  version=$(version_of "$pkg")
  [ -n "$version" ] || { say "no Debian source package \"$pkg\" (is deb-src enabled?)"; exit 1; }
  prefix="$cache/$name-${version//:/_}"
  if [ -f "$prefix/.built" ]; then
    say "[$i/$total] $name $version: cached"
    prefixes+=("$prefix")
    continue
  fi
  say "[$i/$total] $name $version: fetching the Debian source"
  work="$cache/src/$name-${version//:/_}"
  rm -rf "$work" "$prefix"
  mkdir -p "$work"
  (cd "$work" && apt-get source -qq "$pkg=$version" >"$work/source.log" 2>&1) || {
    tail -20 "$work/source.log" >&2
    exit 1
  }
  src=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -1)
  # Debian's freetype tree holds the library one level down.
  [ -f "$src/CMakeLists.txt" ] || src=$(dirname "$(find "$src" -maxdepth 2 -name CMakeLists.txt | head -1)")
  say "[$i/$total] $name $version: building (log: $work/build.log)"
  start=$(date +%s)
  joined=$(IFS=';'; echo "${prefixes[*]}")
  if [ "$name" = zlib ]; then
    # Debian's zlib tree lacks the files its CMake script names for Windows: its own configure.
    build() {
      cd "$src" && CFLAGS=-O2 emconfigure ./configure --static --prefix="$prefix" &&
        emmake make -j "$jobs" libz.a && emmake make install
    }
  else
    # shellcheck disable=SC2086
    build() {
      emcmake cmake -S "$src" -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$joined" -DCMAKE_FIND_ROOT_PATH="$joined" \
        -DCMAKE_POLICY_DEFAULT_CMP0074=NEW -DCMAKE_C_FLAGS="-O2" -DCMAKE_CXX_FLAGS="-O2" \
        "-DCMAKE_CROSSCOMPILING_EMULATOR=$emulator" $opts &&
        cmake --build "$work/build" -j "$jobs" && cmake --install "$work/build"
    }
  fi
  if ! (build) >"$work/build.log" 2>&1; then
    tail -30 "$work/build.log" >&2
    say "[$i/$total] $name $version: FAILED (log: $work/build.log)"
    exit 1
  fi
  touch "$prefix/.built"
  say "[$i/$total] $name $version: built in $(($(date +%s) - start)) s"
  rm -rf "$work"
  prefixes+=("$prefix")
done

# Header-only libraries come from the Debian packages installed for the desktop build.
hdr_version=$(dpkg-query -W -f='${Version}' libcli11-dev)-$(dpkg-query -W -f='${Version}' libtweeny-dev)
headers="$cache/headers-${hdr_version//:/_}"
if [ ! -f "$headers/.built" ]; then
  mkdir -p "$headers/include"
  cp -r /usr/include/CLI /usr/include/tweeny "$headers/include/"
  for f in /usr/include/tweeny*.h; do [ -e "$f" ] && cp "$f" "$headers/include/"; done
  touch "$headers/.built"
fi
prefixes+=("$headers")

(IFS=';'; echo "${prefixes[*]}")
