#!/usr/bin/env bash
# Builds the libraries of the web build once, from Debian source packages, with Debian's emscripten:
# static WebAssembly archives and their headers in one prefix folder.
#
#   scripts/build-web-deps.sh            builds what is missing, then prints the prefix folder
#   scripts/build-web-deps.sh --key      prints the key only
#
# The prefix is <root>/<key>: the root is $TORELLO_WEB_DEPS_DIR, or under CI (CI set) the user's
# cache folder (~/.cache/torello/web-deps, outside the clone, so a machine that keeps its home builds
# them once), or build/web-deps; the key changes with the compiler, the pinned versions and the recipe number
# below, so a change of any of them builds afresh beside the old one. A finished prefix holds ".complete".
# Progress goes to stderr; the prefix is the only line on stdout.
set -euo pipefail

repo="$(cd "$(dirname "$0")/.." && pwd)"
root="${TORELLO_WEB_DEPS_DIR:-}"
if [ -z "$root" ] && [ -n "${CI:-}" ]; then
  root="${XDG_CACHE_HOME:-${HOME:-/nonexistent}/.cache}/torello/web-deps"
  mkdir -p "$root" 2>/dev/null || root=""
fi
root="${root:-$repo/build/web-deps}"
jobs="${JOBS:-$(nproc)}"

# Source package = version. Two newer security versions answered 404 at the mirror: these are pinned.
pins=(
  "zlib=1:1.2.13.dfsg-1"
  "libpng1.6=1.6.39-2+deb12u5"
  "freetype=2.12.1+dfsg-5+deb12u4"
  "libsdl2=2.26.5+dfsg-1"
  "libsdl2-image=2.6.3+dfsg-1"
  "libsdl2-ttf=2.20.1+dfsg-2"
  "libsdl2-mixer=2.6.2+dfsg-2"
  "sqlite3=3.40.1-2+deb12u2"
  "fmtlib=9.1.0+ds1-2"
  "giflib=5.2.1-2.5+deb12u1"
  "openssl=3.0.20-1~deb12u2"
  "libunibreak=1.1-2.1"
)

# Raise when a library is built differently (options, flags): the cache key changes with it.
recipe=1

log() { echo "build-web-deps: $*" >&2; }

command -v emcc >/dev/null || { log "emcc is missing (scripts/install-deps.sh --web installs it)"; exit 1; }
export NODE_PATH=/usr/share/nodejs
emcc_version="$(emcc --version 2>/dev/null | head -1)"
key="$( { echo "$emcc_version"; printf '%s\n' "${pins[@]}"; echo "recipe $recipe"; } | sha256sum | cut -c1-12)"
prefix="$root/$key"
# CI can name its cache after the key.
if [ "${1:-}" = "--key" ]; then
  echo "$key"
  exit 0
fi
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

started=$(date +%s)
sources="$root/sources"
work="$root/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$sources" "$work" "$prefix/include" "$prefix/lib"

# The Debian sources need a deb-src entry beside the deb ones.
ensure_deb_src() {
  local found
  found="$(apt-cache showsrc zlib 2>/dev/null || true)"
  if grep -q '^Version' <<<"$found"; then return; fi
  local sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  log "adding the Debian source entries beside the binary ones (/etc/apt/sources.list.d/torello-deb-src.*)"
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed -e 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/torello-deb-src.sources >/dev/null
  else
    grep -h '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null | sed 's/^deb /deb-src /' |
      "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/torello-deb-src.list >/dev/null
  fi
  "${sudo_cmd[@]}" apt-get update -qq
}

# Unpacks one source package (downloaded once into the sources folder) and prints its folder.
unpack() {
  local pin="$1" name="${1%%=*}" version="${1#*=}"
  local upstream="${version#*:}"
  if ! ls "$sources/${name}_${upstream}.dsc" >/dev/null 2>&1; then
    ensure_deb_src
    (cd "$sources" && apt-get source -qq --download-only "$pin" >&2)
  fi
  local dir="$work/$name"
  rm -rf "$dir"
  dpkg-source --no-check -x "$sources/${name}_${upstream}.dsc" "$dir" >/dev/null
  echo "$dir"
}

cflags="-O2"
cmake_common=(
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix"
  -DCMAKE_C_FLAGS="$cflags" -DCMAKE_CXX_FLAGS="$cflags -fwasm-exceptions"
  -DCMAKE_POLICY_DEFAULT_CMP0074=NEW
)

cmake_build() {  # source folder, then options
  local src="$1"
  shift
  emcmake cmake -S "$src" -B "$src/_build" -G "Unix Makefiles" "${cmake_common[@]}" "$@" >"$src/_build.log" 2>&1 ||
    { tail -40 "$src/_build.log" >&2; exit 1; }
  cmake --build "$src/_build" -j "$jobs" >>"$src/_build.log" 2>&1 || { tail -40 "$src/_build.log" >&2; exit 1; }
  cmake --install "$src/_build" >>"$src/_build.log" 2>&1 || { tail -40 "$src/_build.log" >&2; exit 1; }
}

# zlib: Debian's tarball lacks what its CMakeLists needs; its C files are compiled directly.
log "zlib"
src="$(unpack "${pins[0]}")"
(
  cd "$src"
  cp zconf.h.in zconf.h
  objs=()
  for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees \
    uncompr zutil; do
    emcc $cflags -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$c.c" -o "$c.o"
    objs+=("$c.o")
  done
  emar rcs "$prefix/lib/libz.a" "${objs[@]}"
  cp zlib.h zconf.h "$prefix/include/"
)
zlib_opts=(-DZLIB_ROOT="$prefix" -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a")

log "libpng"
src="$(unpack "${pins[1]}")"
cmake_build "$src" "${zlib_opts[@]}" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_EXECUTABLES=ON

log "freetype"
src="$(unpack "${pins[2]}")"
cmake_build "$src" "${zlib_opts[@]}" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
  -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON

log "SDL2"
src="$(unpack "${pins[3]}")"
cmake_build "$src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF

sdl_opts=(-DSDL2_DIR="$prefix/lib/cmake/SDL2")
log "SDL2_image"
src="$(unpack "${pins[4]}")"
image_off=()
for f in AVIF BMP GIF JPG JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV; do image_off+=("-DSDL2IMAGE_$f=OFF"); done
cmake_build "$src" "${sdl_opts[@]}" "${zlib_opts[@]}" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON "${image_off[@]}" \
  -DPNG_PNG_INCLUDE_DIR="$prefix/include" -DPNG_LIBRARY="$prefix/lib/libpng16.a"

log "SDL2_ttf"
src="$(unpack "${pins[5]}")"
cmake_build "$src" "${sdl_opts[@]}" "${zlib_opts[@]}" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF \
  -DSDL2TTF_HARFBUZZ=OFF -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" \
  -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a"

# The game's sounds are raw samples: only WAVE.
log "SDL2_mixer"
src="$(unpack "${pins[6]}")"
cmake_build "$src" "${sdl_opts[@]}" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON

# sqlite3: its configure cannot run under emscripten (its parser generator would be JavaScript):
# the amalgamation is made with the host's compiler and tclsh, then compiled with emcc.
log "sqlite3"
src="$(unpack "${pins[7]}")"
(
  cd "$src"
  mkdir -p _host && cd _host
  ../configure --disable-tcl --disable-shared >../_build.log 2>&1
  make -j "$jobs" sqlite3.c >>../_build.log 2>&1 || { tail -20 ../_build.log >&2; exit 1; }
  emcc $cflags -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 -c sqlite3.c -o sqlite3.o
  emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o
  cp sqlite3.h sqlite3ext.h "$prefix/include/"
)

log "fmt"
src="$(unpack "${pins[8]}")"
cmake_build "$src" -DFMT_TEST=OFF -DFMT_DOC=OFF

log "giflib"
src="$(unpack "${pins[9]}")"
(
  cd "$src"
  objs=()
  for c in dgif_lib egif_lib gifalloc gif_err gif_font gif_hash openbsd-reallocarray quantize; do
    emcc $cflags -c "$c.c" -o "$c.o"
    objs+=("$c.o")
  done
  emar rcs "$prefix/lib/libgif.a" "${objs[@]}"
  cp gif_lib.h "$prefix/include/"
)

log "libcrypto (OpenSSL)"
src="$(unpack "${pins[10]}")"
(
  cd "$src"
  emconfigure ./Configure linux-generic32 no-asm no-threads no-shared no-dso no-engine no-sock no-tests \
    no-afalgeng no-ui-console no-async --prefix="$prefix" >_build.log 2>&1
  sed -i 's/^CROSS_COMPILE=.*/CROSS_COMPILE=/' Makefile
  emmake make -j "$jobs" build_generated libcrypto.a >>_build.log 2>&1 || { tail -40 _build.log >&2; exit 1; }
  cp libcrypto.a "$prefix/lib/"
  cp -r include/openssl "$prefix/include/"
)

# libunibreak: four C files, compiled directly (its configure would look for a host libtool).
log "libunibreak"
src="$(unpack "${pins[11]}")"
(
  cd "$src/src"
  objs=()
  for c in linebreak linebreakdata linebreakdef wordbreak; do
    emcc $cflags -c "$c.c" -o "$c.o"
    objs+=("$c.o")
  done
  emar rcs "$prefix/lib/libunibreak.a" "${objs[@]}"
  cp linebreak.h linebreakdef.h wordbreak.h "$prefix/include/"
)

# Header-only and the test framework: the host's own copies, built here for WebAssembly.
log "nlohmann-json and GoogleTest"
cp -r /usr/include/nlohmann "$prefix/include/"
cmake_build_copy="$work/googletest"
cp -r /usr/src/googletest "$cmake_build_copy"
cmake_build "$cmake_build_copy" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON -Dgtest_disable_pthreads=ON

rm -rf "$work"
printf '%s\n' "$emcc_version" "${pins[@]}" >"$prefix/versions.txt"
touch "$prefix/.complete"
log "built in $(($(date +%s) - started)) s: $prefix"
echo "$prefix"
