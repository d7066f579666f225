#!/usr/bin/env bash
# Builds the browser version of the game into build/web/ and serves it on the local network.
#   scripts/web.sh [--build-only] [--test-hooks] [--out DIR] [--port N]
# --build-only builds and exits; --test-hooks makes the browser tests' build: the page's debug
# call, and warnings as errors as in the desktop's test build, compiled in build/web-test-obj
# (the players' build stays in build/web-obj); --out puts the page elsewhere (default
# build/web). Everything comes from Debian: emscripten, and the libraries compiled from
# Debian's source packages, kept in ~/.cache/tessilo-web (TESSILO_WEB_CACHE) for later runs.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build_only=0 hooks=OFF obj=build/web-obj out=build/web port=8018
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) build_only=1 ;;
    --test-hooks) hooks=ON obj=build/web-test-obj ;;
    --out) out=$2; shift ;;
    --port) port=$2; shift ;;
    *) echo "usage: scripts/web.sh [--build-only] [--test-hooks] [--out DIR] [--port N]" >&2; exit 2 ;;
  esac
  shift
done
scripts/deps.sh
# Debian's emcc wants its own node modules and the system tools first.
export NODE_PATH=/usr/share/nodejs PATH=/usr/bin:$PATH
cache=${TESSILO_WEB_CACHE:-$HOME/.cache/tessilo-web}
mkdir -p "$cache"

# 1. Sources: the versions the desktop build links (same Box2D, same SDL2), from Debian's
#    source packages. apt reads a sources list of our own with its own lists folder, so the
#    machine's apt state is left alone.
declare -A source_of=([libsdl2]=libsdl2-dev [box2d]=libbox2d-dev [libsdl2-ttf]=libsdl2-ttf-dev
                      [freetype]=libfreetype-dev [libsdl2-image]=libsdl2-image-dev)
apt_dir=$cache/apt
apt_opts=(-o Dir::Etc::sourcelist="$apt_dir/sources.list" -o Dir::Etc::sourceparts=/dev/null
          -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache")
deb_src_lines() {
  # deb-src twins of the machine's own "deb" entries, one-line and deb822 forms alike.
  if [ -f /etc/apt/sources.list ]; then sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list; fi
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    awk 'BEGIN { RS = ""; FS = "\n" }
      { types = uris = suites = comps = ""
        for (i = 1; i <= NF; i++) {
          split($i, kv, ": ")
          if (kv[1] == "Types") types = kv[2]; else if (kv[1] == "URIs") uris = kv[2]
          else if (kv[1] == "Suites") suites = kv[2]; else if (kv[1] == "Components") comps = kv[2]
        }
        if (types ~ /deb/ && uris != "") {
          n = split(suites, s, " ")
          for (j = 1; j <= n; j++) print "deb-src " uris " " s[j] " " comps
        } }' "$f"
  done
}
fetched=0
src_dirs=()
for pkg in libsdl2 box2d libsdl2-ttf freetype libsdl2-image; do
  version=$(dpkg-query -W -f='${source:Version}' "${source_of[$pkg]}")
  dir=$cache/src/$pkg-$version
  if [ ! -d "$dir" ]; then
    if [ $fetched -eq 0 ]; then
      mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
      deb_src_lines >"$apt_dir/sources.list"
      apt-get "${apt_opts[@]}" update -qq
      fetched=1
    fi
    rm -rf "$cache/src/tmp-$pkg" && mkdir -p "$cache/src/tmp-$pkg"
    (cd "$cache/src/tmp-$pkg" && apt-get "${apt_opts[@]}" source -qq "$pkg=$version" >/dev/null)
    mv "$(find "$cache/src/tmp-$pkg" -mindepth 1 -maxdepth 1 -type d | head -1)" "$dir"
    rm -rf "$cache/src/tmp-$pkg"
  fi
  # Our own mends of a package (cmake/web/deps/patches/PKG-*.patch) go on a copy of its
  # sources named after them, so the untouched sources stay for the next set of mends.
  patches=(cmake/web/deps/patches/"$pkg"-*.patch)
  if [ -e "${patches[0]}" ]; then
    patched=$dir+$(cat "${patches[@]}" | sha256sum | cut -c1-12)
    if [ ! -d "$patched" ]; then
      rm -rf "$patched.tmp" && cp -r "$dir" "$patched.tmp"
      for p in "${patches[@]}"; do patch -s -p1 -d "$patched.tmp" <"$p"; done
      mv "$patched.tmp" "$patched"
    fi
    dir=$patched
  fi
  src_dirs+=("$dir")
done

# 2. The libraries, compiled once per set of sources and build description.
key=$( (printf '%s\n' "${src_dirs[@]}"; cat cmake/web/deps/CMakeLists.txt cmake/web/deps/freetype/*) |
      sha256sum | cut -c1-16)
prefix=$cache/libs-$key
if [ ! -f "$prefix/.built" ]; then
  echo "Compiling SDL2, Box2D, FreeType, SDL2_ttf and SDL2_image for the browser..." >&2
  rm -rf "$cache/deps-build-$key" "$prefix"
  emcmake cmake -S cmake/web/deps -B "$cache/deps-build-$key" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL2_SRC="${src_dirs[0]}" -DBOX2D_SRC="${src_dirs[1]}" \
    -DSDL2_TTF_SRC="${src_dirs[2]}" -DFREETYPE_SRC="${src_dirs[3]}" \
    -DSDL2_IMAGE_SRC="${src_dirs[4]}" >/dev/null
  cmake --build "$cache/deps-build-$key"
  cmake --install "$cache/deps-build-$key" >/dev/null
  # nlohmann-json is headers only: its folder alone, not the desktop's other headers.
  mkdir -p "$prefix/json" && cp -r /usr/include/nlohmann "$prefix/json/"
  rm -rf "$cache/deps-build-$key"
  touch "$prefix/.built"
fi

# 3. The art and sound, drawn and synthesised by the desktop build's generators, and the fonts
#    with their licences.
cmake -S . -B build/web-host -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSILO_BUILD_TESTS=OFF \
  -DTESSILO_BUILD_BENCH=OFF >/dev/null
cmake --build build/web-host --target tessilo_assets
pack=$obj/pack
rm -rf "$pack" && mkdir -p "$pack/Fonts"
cp -r build/web-host/assets/GameAssets build/web-host/assets/SFX "$pack/"
find "$pack" -name '.generated' -delete
for face in lato/Lato-Thin lato/Lato-Medium lato/Lato-Regular dejavu/DejaVuSansMono; do
  cp "/usr/share/fonts/truetype/$face.ttf" "$pack/Fonts/"
done
cp /usr/share/doc/fonts-lato/copyright "$pack/Fonts/LICENSE-Lato.txt"
cp /usr/share/doc/fonts-dejavu-core/copyright "$pack/Fonts/LICENSE-DejaVu.txt"

# 4. The game, and the page around it.
emcmake cmake -S . -B "$obj" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTESSILO_WEB_PREFIX="$prefix" -DTESSILO_WEB_ASSETS="$root/$pack" \
  -DTESSILO_WEB_DEBUG_HOOK=$hooks -DTESSILO_WERROR=$hooks >/dev/null
cmake --build "$obj" --target tessilo
mkdir -p "$out"
cp "$obj"/app/tessilo.js "$obj"/app/tessilo.wasm "$obj"/app/tessilo.data \
   platform/web/index.html platform/web/page.js "$out/"
# Test builds also carry the simulator as a node program (with the art it reads), to hold the
# two builds' games to each other.
if [ $hooks = ON ]; then
  cmake --build "$obj" --target tessilo-sim
  rm -rf "$out/sim" && mkdir -p "$out/sim"
  cp "$obj"/app/tessilo-sim.js "$obj"/app/tessilo-sim.wasm "$out/sim/"
  cp -r "$pack" "$out/sim/assets"
fi
cp -r "$pack/Fonts" "$out/fonts-licences" && rm -f "$out"/fonts-licences/*.ttf
# The face the page's own name box is set in.
mkdir -p "$out/fonts" && cp "$pack/Fonts/Lato-Regular.ttf" "$out/fonts/"
gzip -9 -k -f -n "$out/fonts/Lato-Regular.ttf"
# Each file's gzip twin, which the server sends to browsers that take it.
for f in index.html page.js tessilo.js tessilo.wasm tessilo.data; do gzip -9 -k -f -n "$out/$f"; done
echo "Built $out ($(du -ch "$out"/tessilo.{js,wasm,data} | tail -1 | cut -f1) before compression)" >&2
[ $build_only -eq 1 ] && exit 0

# 5. Served to the local network, compressed: open the address on a phone on the same network.
address=$(hostname -I 2>/dev/null | awk '{print $1}')
echo "Serving $out at http://${address:-localhost}:$port/ (Ctrl-C stops)" >&2
exec python3 scripts/serve_web.py "$out" --bind 0.0.0.0 --port "$port"
