#!/usr/bin/env bash
# Builds the libraries the web page links (SDL2 with SDL2_image, SDL2_mixer and SDL2_ttf,
# freetype, zlib, libdeflate, libplist) for WebAssembly from Debian's own source packages, once,
# into a cache folder outside the clone. Emscripten's own "ports" download their sources, which
# this project's machines cannot do.
# Usage: scripts/web-deps.sh CACHE_DIR. Quiet when the cache is complete; prints one line a stage
# otherwise, with each stage's log under CACHE_DIR/logs/.
set -euo pipefail
cache="${1:?usage: scripts/web-deps.sh CACHE_DIR}"
prefix="$cache/prefix"
src="$cache/src"
work="$cache/build"
logs="$cache/logs"
jobs=$(nproc)
export NODE_PATH=/usr/share/nodejs  # emcc's optimiser finds Debian's node modules there
mkdir -p "$prefix/lib" "$prefix/include" "$src" "$work" "$logs"

stage() {  # stage NAME: true when NAME still has to be built
    [[ -f "$prefix/.done-$1" ]] && return 1
    echo "web: building $1 for WebAssembly (log: $logs/$1.log)"
    return 0
}
finish() { touch "$prefix/.done-$1"; }
fail() {
    echo "web: $1 failed; the end of its log:" >&2
    tail -n 20 "$logs/$1.log" >&2
    exit 1
}

# The sources, through a private apt list of deb-src entries made from the machine's own package
# sources: nothing of the machine's apt configuration changes.
apt_opts=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$cache/apt/parts"
          -o "Dir::State::Lists=$cache/apt/lists" -o "Dir::Cache=$cache/apt/cache")
fetch_sources() {
    local wanted=(libsdl2 libsdl2-image libsdl2-mixer libsdl2-ttf freetype harfbuzz zlib libdeflate
                  libplist)
    local missing=()
    for p in "${wanted[@]}"; do
        compgen -G "$src/${p}_*.dsc" >/dev/null || missing+=("$p")
    done
    ((${#missing[@]})) || return 0
    echo "web: fetching Debian sources of ${missing[*]}"
    mkdir -p "$cache/apt/parts" "$cache/apt/lists/partial" "$cache/apt/cache/archives/partial"
    local list=/etc/apt/sources.list.d/debian.sources
    local uri suite
    uri=$(awk '/^URIs:/ {print $2; exit}' "$list")
    suite=$(awk '/^Suites:/ {print $2; exit}' "$list")
    printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: %s\n' "$uri" \
        "$suite" /usr/share/keyrings/debian-archive-keyring.gpg >"$cache/apt/parts/src.sources"
    apt-get "${apt_opts[@]}" update -qq >"$logs/apt.log" 2>&1 || fail apt
    (cd "$src" && apt-get "${apt_opts[@]}" source -qq "${missing[@]}" >>"$logs/apt.log" 2>&1) ||
        fail apt
}
dir_of() { find "$src" -maxdepth 1 -type d -name "$1-[0-9]*" | sort | tail -n 1; }

# A library of plain C files compiled by emcc and archived: for sources whose own build files
# were trimmed by Debian or need a configure step that emscripten does not run.
archive() {  # archive NAME LIB SRCDIR CFLAGS -- FILES...
    local name=$1 lib=$2 dir=$3 flags=$4
    shift 5
    local out="$work/$name"
    rm -rf "$out" && mkdir -p "$out"
    for f in "$@"; do
        local o="$out/$(echo "$f" | tr / _).o"
        # shellcheck disable=SC2086
        (cd "$dir" && emcc -O2 $flags -c "$f" -o "$o") >>"$logs/$name.log" 2>&1 || return 1
    done
    emar rcs "$prefix/lib/$lib" "$out"/*.o >>"$logs/$name.log" 2>&1
}

cmake_lib() {  # cmake_lib NAME SRCDIR CMAKE_ARGS...
    local name=$1 dir=$2
    shift 2
    rm -rf "$work/$name"
    emcmake cmake -S "$dir" -B "$work/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >>"$logs/$name.log" 2>&1 &&
        ninja -C "$work/$name" -j "$jobs" install >>"$logs/$name.log" 2>&1
}

fetch_sources

if stage zlib; then
    d=$(dir_of zlib)
    cp "$d/zconf.h.in" "$prefix/include/zconf.h"
    cp "$d/zlib.h" "$prefix/include/"
    archive zlib libz.a "$d" "-DHAVE_UNISTD_H -I$prefix/include" -- adler32.c compress.c crc32.c \
        deflate.c gzclose.c gzlib.c gzread.c gzwrite.c infback.c inffast.c inflate.c inftrees.c \
        trees.c uncompr.c zutil.c || fail zlib
    finish zlib
fi

if stage libdeflate; then
    d=$(dir_of libdeflate)
    cp "$d/libdeflate.h" "$prefix/include/"
    archive libdeflate libdeflate.a "$d" "-I." -- lib/adler32.c lib/crc32.c lib/deflate_compress.c \
        lib/deflate_decompress.c lib/gzip_compress.c lib/gzip_decompress.c lib/utils.c \
        lib/zlib_compress.c lib/zlib_decompress.c || fail libdeflate
    finish libdeflate
fi

if stage libplist; then
    d=$(dir_of libplist)
    mkdir -p "$prefix/include/plist"
    cp "$d"/include/plist/plist.h "$prefix/include/plist/"
    # What its configure step would find in emscripten's C library.
    mkdir -p "$work/libplist-config"
    printf '#define %s 1\n' __LITTLE_ENDIAN__ HAVE_STRNDUP HAVE_STRDUP HAVE_STPCPY HAVE_ASPRINTF \
        HAVE_VASPRINTF HAVE_STRCASECMP HAVE_GMTIME_R HAVE_LOCALTIME_R HAVE_TIMEGM HAVE_MEMMEM \
        HAVE_TM_TM_GMTOFF HAVE_TM_TM_ZONE >"$work/libplist-config/config.h"
    archive libplist libplist-2.0.a "$d" \
        "-I$work/libplist-config -I$d/include -I$d/src -I$d/libcnary/include -DHAVE_CONFIG_H" -- \
        src/base64.c src/bplist.c src/bytearray.c src/hashtable.c src/plist.c src/ptrarray.c \
        src/time64.c src/xplist.c libcnary/node.c libcnary/node_list.c || fail libplist
    finish libplist
fi

if stage freetype; then
    cmake_lib freetype "$(dir_of freetype)" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON \
        -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" || fail freetype
    finish freetype
fi

if stage harfbuzz; then
    # Shaped text, as Debian's SDL2_ttf draws it: the page's words are the native player's.
    d=$(dir_of harfbuzz)
    mkdir -p "$prefix/include/harfbuzz" "$work/harfbuzz"
    cp "$d"/src/hb*.h "$prefix/include/harfbuzz/"
    (cd "$d/src" && em++ -O2 -std=c++11 -fno-exceptions -fno-rtti -DHAVE_FREETYPE=1 \
        -I"$prefix/include/freetype2" -c harfbuzz.cc -o "$work/harfbuzz/harfbuzz.o") \
        >"$logs/harfbuzz.log" 2>&1 && emar rcs "$prefix/lib/libharfbuzz.a" "$work/harfbuzz/harfbuzz.o" \
        >>"$logs/harfbuzz.log" 2>&1 || fail harfbuzz
    finish harfbuzz
fi

if stage sdl2; then
    cmake_lib sdl2 "$(dir_of libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF || fail sdl2
    finish sdl2
fi

if stage sdl2_image; then
    # stb_image decodes PNG and JPEG inside the library, miniz writes the screenshots: no libpng
    # or libjpeg to build.
    cmake_lib sdl2_image "$(dir_of libsdl2-image)" -DSDL2IMAGE_BACKEND_STB=ON \
        -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
        -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
        -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_JPG_SAVE=OFF -DSDL2IMAGE_PNG_SAVE=ON || fail sdl2_image
    finish sdl2_image
fi

if stage sdl2_mixer; then
    # dr_mp3 and stb_vorbis, which the library carries, decode MP3 and Ogg.
    cmake_lib sdl2_mixer "$(dir_of libsdl2-mixer)" -DSDL2MIXER_DEPS_SHARED=OFF \
        -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF \
        -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
        -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON \
        -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_VORBIS=STB || fail sdl2_mixer
    finish sdl2_mixer
fi

if stage sdl2_ttf; then
    cmake_lib sdl2_ttf "$(dir_of libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF \
        -DSDL2TTF_HARFBUZZ=ON -Dharfbuzz_LIBRARY="$prefix/lib/libharfbuzz.a" \
        -Dharfbuzz_INCLUDE_PATH="$prefix/include/harfbuzz" -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" \
        -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" || fail sdl2_ttf
    finish sdl2_ttf
fi
