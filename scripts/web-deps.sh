# The web build's toolchain and libraries. Sourced by scripts/web; touches nothing of the machine's own
# configuration beyond installing Debian packages.
#
#   web_ensure_packages   emscripten, chromium, fonttools, dpkg-dev (for dpkg-source), brotli, npm
#   web_emscripten_env    a private copy of emscripten's config with a cache it may build into
#   web_libraries         SDL2 (no threads), zlib, FreeType, SDL2_ttf, SDL2_mixer (WAVE), SDL2_image (PNG
#                         through stb/miniz) built with emcmake into WEB_PREFIX, once per set of versions
#   web_puppeteer         npm's puppeteer-core and selenium-webdriver in a cache folder (the browser tests'
#                         drivers)
#   web_test_packages     firefox-esr, WebKitWebDriver and MiniBrowser, Xvfb, matchbox, xclip
#
# Environment: JOBS (parallel jobs), CHESS_WEB_CACHE (default ~/.cache/chess-web).

CHESS_WEB_PACKAGES=(emscripten chromium fonttools dpkg-dev fonts-dejavu-core nlohmann-json3-dev python3 brotli)

# Source packages at the versions of the Debian release, so the cache key stays put and the archive
# keeps serving them (some security updates are not offered as source here).
CHESS_WEB_SOURCES=(
  zlib=1:1.2.13.dfsg-1
  libsdl2=2.26.5+dfsg-1
  freetype=2.12.1+dfsg-5+deb12u4
  libsdl2-ttf=2.20.1+dfsg-2
  libsdl2-mixer=2.6.2+dfsg-2
  libsdl2-image=2.6.3+dfsg-1
)
# Bump when the way the libraries are configured changes: it is part of the cache key.
CHESS_WEB_RECIPE=1
CHESS_WEB_PUPPETEER=puppeteer-core@24
CHESS_WEB_SELENIUM=selenium-webdriver@4
# The browser tests' other engines (Debian's), the X server they draw on, its window manager and the
# clipboard reader.
CHESS_WEB_TEST_PACKAGES=(firefox-esr webkit2gtk-driver libwebkit2gtk-4.1-0 xvfb matchbox-window-manager xclip)

CHESS_WEB_CACHE=${CHESS_WEB_CACHE:-$HOME/.cache/chess-web}

web_sudo() {
  if [ "$(id -u)" -ne 0 ]; then sudo "$@"; else "$@"; fi
}

web_ensure_packages() {
  local missing=()
  for p in "${CHESS_WEB_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  # Node.js may come from elsewhere than Debian (with its own npm): only a missing command counts.
  command -v node >/dev/null || missing+=(nodejs)
  command -v npm >/dev/null || missing+=(npm)
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  web_sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive web_sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Exports EM_CONFIG, NODE_PATH, EMCC_CORES and WEB_EM_VERSION.
web_emscripten_env() {
  WEB_EM_VERSION=$(dpkg-query -W -f='${Version}' emscripten)
  local dir="$CHESS_WEB_CACHE/emscripten-$WEB_EM_VERSION"
  mkdir -p "$dir/cache"
  if [ ! -f "$dir/config" ]; then
    # The installed file ends without a newline; the added lines start with one.
    sed 's/^FROZEN_CACHE *=.*/FROZEN_CACHE = False/' /usr/share/emscripten/.emscripten >"$dir/config.tmp"
    printf "\nCACHE = '%s'\n" "$dir/cache" >>"$dir/config.tmp"
    mv "$dir/config.tmp" "$dir/config"
  fi
  export EM_CONFIG="$dir/config"
  export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
  export EMCC_CORES=${JOBS:-4}
  # Never let emscripten reach for its ports: everything comes from our prefix.
  export EMCC_SKIP_SANITY_CHECK=1
}

web_key() {
  local text="em=$WEB_EM_VERSION recipe=$CHESS_WEB_RECIPE ${CHESS_WEB_SOURCES[*]}"
  echo "em$(echo "$WEB_EM_VERSION" | tr -c 'A-Za-z0-9.\n' '_')-$(echo "$text" | sha1sum | cut -c1-12)"
}

# Fetches the source packages with a private source list into $1.
web_fetch_sources() {
  local src=$1 apt="$CHESS_WEB_CACHE/apt"
  mkdir -p "$apt/parts" "$apt/lists/partial" "$apt/cache/archives/partial" "$src"
  local list
  for list in /etc/apt/sources.list.d/*.sources; do
    [ -f "$list" ] || continue
    grep -q 'debian' "$list" || continue
    sed 's/^Types: *deb$/Types: deb-src/' "$list" >"$apt/parts/$(basename "$list")"
  done
  if [ -f /etc/apt/sources.list ]; then
    grep -E '^deb .*debian' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"$apt/parts/sources.list" || true
  fi
  local opts=(-o "Dir::Etc::SourceParts=$apt/parts" -o "Dir::Etc::SourceList=/dev/null"
    -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o "APT::Sandbox::User=root")
  apt-get "${opts[@]}" update -qq
  (cd "$src" && apt-get "${opts[@]}" source --download-only -qq "${CHESS_WEB_SOURCES[@]}")
  local dsc
  for dsc in "$src"/*.dsc; do
    (cd "$src" && dpkg-source -x "$(basename "$dsc")" >/dev/null 2>&1) || { echo "cannot unpack $dsc"; return 1; }
  done
}

# Configures, builds and installs one CMake project into the prefix.
web_cmake() {
  local name=$1 dir=$2
  shift 2
  echo "  building $name"
  emcmake cmake -S "$dir" -B "$WEB_WORK/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$WEB_PREFIX" -DCMAKE_PREFIX_PATH="$WEB_PREFIX" -DCMAKE_FIND_ROOT_PATH="$WEB_PREFIX" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@" >"$WEB_WORK/$name.log" 2>&1 ||
    { tail -30 "$WEB_WORK/$name.log"; return 1; }
  cmake --build "$WEB_WORK/build-$name" -j "${JOBS:-4}" >>"$WEB_WORK/$name.log" 2>&1 &&
    cmake --install "$WEB_WORK/build-$name" >>"$WEB_WORK/$name.log" 2>&1 ||
    { tail -30 "$WEB_WORK/$name.log"; return 1; }
}

# zlib's CMake project insists on a shared library: its handful of files are compiled directly.
web_zlib() {
  local dir=$1 out="$WEB_WORK/build-zlib" f
  echo "  building zlib"
  mkdir -p "$out" "$WEB_PREFIX/include"
  for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees \
    uncompr zutil; do
    emcc -O2 -c "$dir/$f.c" -o "$out/$f.o" -DHAVE_UNISTD_H -DHAVE_STDARG_H || return 1
  done
  emar rcs "$WEB_PREFIX/lib/libz.a" "$out"/*.o || return 1
  cp "$dir/zlib.h" "$dir/zconf.h" "$WEB_PREFIX/include/" || return 1
  local version
  version=$(sed -n 's/^#define ZLIB_VERSION "\(.*\)"/\1/p' "$dir/zlib.h")
  cat >"$WEB_PREFIX/lib/pkgconfig/zlib.pc" <<EOF
prefix=$WEB_PREFIX
Name: zlib
Description: zlib built for the web
Version: $version
Libs: -L\${prefix}/lib -lz
Cflags: -I\${prefix}/include
EOF
}

# Writes a pkg-config file for a library that installs only CMake configs.
web_pc() {
  local name=$1 version=$2 lib=$3 requires=$4
  cat >"$WEB_PREFIX/lib/pkgconfig/$name.pc" <<EOF
prefix=$WEB_PREFIX
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: $name
Description: $name built for the web
Version: $version
Requires: $requires
Libs: -L\${libdir} -l$lib
Cflags: -I\${includedir}/SDL2
EOF
}

# Sets WEB_PREFIX and builds whatever is not there yet.
web_libraries() {
  web_emscripten_env
  local key
  key=$(web_key)
  WEB_PREFIX="$CHESS_WEB_CACHE/$key"
  export WEB_PREFIX
  [ -f "$WEB_PREFIX/.complete" ] && { web_header_only; return 0; }
  echo "Building the web libraries into $WEB_PREFIX"
  WEB_WORK=$(mktemp -d "$CHESS_WEB_CACHE/work.XXXXXX")
  rm -rf "$WEB_PREFIX"
  mkdir -p "$WEB_PREFIX/lib/pkgconfig"
  web_fetch_sources "$WEB_WORK/src"
  local s="$WEB_WORK/src"
  # emcmake keeps PKG_CONFIG_LIBDIR: point it at the prefix, or the host's SDL headers leak in.
  export PKG_CONFIG_LIBDIR="$WEB_PREFIX/lib/pkgconfig:$WEB_PREFIX/share/pkgconfig"
  export PKG_CONFIG_PATH=
  web_zlib "$(echo "$s"/zlib-*/)" || return 1
  web_cmake sdl2 "$(echo "$s"/libsdl2-2*/)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=OFF || return 1
  web_cmake freetype "$(echo "$s"/freetype-*/)" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
    -DZLIB_INCLUDE_DIR="$WEB_PREFIX/include" -DZLIB_LIBRARY="$WEB_PREFIX/lib/libz.a" || return 1
  local sdl=(-DSDL2_DIR="$WEB_PREFIX/lib/cmake/SDL2")
  web_cmake sdl2-ttf "$(echo "$s"/libsdl2-ttf-*/)" "${sdl[@]}" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2TTF_SAMPLES=OFF -Dfreetype_DIR="$WEB_PREFIX/lib/cmake/freetype" || return 1
  web_cmake sdl2-mixer "$(echo "$s"/libsdl2-mixer-*/)" "${sdl[@]}" -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS= -DSDL2MIXER_WAVE=ON || return 1
  local img=()
  local f
  for f in AVIF BMP GIF JPG JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV; do img+=("-DSDL2IMAGE_$f=OFF"); done
  web_cmake sdl2-image "$(echo "$s"/libsdl2-image-*/)" "${sdl[@]}" "${img[@]}" -DSDL2IMAGE_PNG=ON \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF || return 1
  web_pc SDL2_ttf 2.20.1 SDL2_ttf "sdl2 freetype2"
  web_pc SDL2_mixer 2.6.2 SDL2_mixer sdl2
  web_pc SDL2_image 2.6.3 SDL2_image sdl2
  rm -rf "$WEB_WORK"
  touch "$WEB_PREFIX/.complete"
  web_header_only
}

# nlohmann-json is header-only: Debian's copy is used as is, from the prefix so that no other host header
# is in reach of the web build.
web_header_only() {
  [ -d "$WEB_PREFIX/include/nlohmann" ] && return 0
  mkdir -p "$WEB_PREFIX/share/cmake"
  cp -r /usr/include/nlohmann "$WEB_PREFIX/include/"
  cp -r /usr/share/cmake/nlohmann_json "$WEB_PREFIX/share/cmake/"
}

# Installs puppeteer-core (the driver only: the browsers are Debian's chromium and firefox-esr) and
# selenium-webdriver (for WebKitWebDriver), and exports NODE_PATH.
web_puppeteer() {
  local dir="$CHESS_WEB_CACHE/node"
  local wanted=()
  [ -d "$dir/node_modules/puppeteer-core" ] || wanted+=("$CHESS_WEB_PUPPETEER")
  [ -d "$dir/node_modules/selenium-webdriver" ] || wanted+=("$CHESS_WEB_SELENIUM")
  if [ ${#wanted[@]} -gt 0 ]; then
    mkdir -p "$dir"
    [ -f "$dir/package.json" ] || echo '{"private": true}' >"$dir/package.json"
    (cd "$dir" && npm install --no-audit --no-fund --silent "${wanted[@]}")
  fi
  export NODE_PATH="$dir/node_modules${NODE_PATH:+:$NODE_PATH}"
}

# The Debian packages the Firefox and WebKit runs need.
web_test_packages() {
  local missing=() p
  for p in "${CHESS_WEB_TEST_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  web_sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive web_sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
