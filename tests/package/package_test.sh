#!/usr/bin/env bash
# package_test.sh BUILD_DIR CPACK: validates the desktop entry and the AppStream metadata,
# builds the Debian package, checks what it holds and needs and that lintian finds nothing in
# it, unpacks it into a folder of its own and starts the game from there for a first frame.
set -euo pipefail
build="$1"
cpack="$2"
id=com.tallowbyte.tessilo
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

desktop-file-validate "$build/desktop/$id.desktop"
appstreamcli validate --no-net --pedantic "$build/desktop/$id.metainfo.xml"

(cd "$work" && "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" >/dev/null)
deb=$(ls "$work"/pkg/*.deb)
[ -f "$deb" ] || fail "no package"
dpkg-deb --field "$deb" Package | grep -qx tessilo || fail "package name"
depends=$(dpkg-deb --field "$deb" Depends)
for need in libsdl2 libsdl2-image libsdl2-ttf libopenal libsndfile libbox2d fonts-lato; do
  grep -q "$need" <<<"$depends" || fail "Depends lacks $need: $depends"
done
contents=$(dpkg-deb --contents "$deb")
for path in ./usr/games/tessilo ./usr/games/tessilo-sim \
  ./usr/share/applications/$id.desktop ./usr/share/man/man6/tessilo.6.gz \
  ./usr/share/man/man6/tessilo-sim.6.gz ./usr/share/doc/tessilo/copyright \
  ./usr/share/doc/tessilo/changelog.gz \
  ./usr/share/metainfo/$id.metainfo.xml ./usr/share/tessilo/assets/GameAssets/Orb.png \
  ./usr/share/tessilo/assets/SFX/Bomb.caf; do
  grep -q " $path\$" <<<"$contents" || fail "package lacks $path"
done
for size in 16 24 32 48 64 128 256 512; do
  icon=./usr/share/icons/hicolor/${size}x${size}/apps/$id.png
  grep -q " $icon\$" <<<"$contents" || fail "package lacks $icon"
done
# The server and the libraries of its databases stay out of the player's package.
grep -q "tessilo-server" <<<"$contents" && fail "the package holds the server"
grep -q "libpq" <<<"$depends" && fail "the package needs the server's libraries: $depends"

# Every tag lintian has (pedantic and experimental ones aside) counts as a fault.
# (It warns on stderr when run as root, which is no finding.)
lintian --fail-on error,warning,info --tag-display-limit 0 "$deb" >"$work/lintian.txt" \
  2>"$work/lintian-errors.txt" || fail "lintian: $(cat "$work/lintian.txt" "$work/lintian-errors.txt")"
[ -s "$work/lintian.txt" ] && fail "lintian: $(cat "$work/lintian.txt")"

root="$work/root"
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/$id.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml"
# Each icon is a PNG of its own size: width and height are bytes 16 to 23.
for size in 16 48 512; do
  header=$(od -An -tx1 -j16 -N8 "$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png" | tr -d ' \n')
  printf -v want '%08x%08x' "$size" "$size"
  [ "$header" = "$want" ] || fail "icon ${size}x${size} measures $header"
done

# Each manual page names every option its program's usage lists: the packaged game's and
# simulator's, and the server's (installed on its own) against the server built.
page_names_options() {  # BINARY PAGE_TEXT
  for option in $("$1" --help | grep -o -- '--[a-z-]*' | sort -u) --help --version; do
    grep -q -- "$option" <<<"$2" || fail "the manual page of $(basename "$1") lacks $option"
  done
}
for program in tessilo tessilo-sim; do
  page_names_options "$root/usr/games/$program" \
    "$(zcat "$root/usr/share/man/man6/$program.6.gz" | sed 's/\\-/-/g')"
done
server=$(find "$build" -name tessilo-server -type f -perm -u+x | head -1)
[ -n "$server" ] || fail "no tessilo-server in $build"
page_names_options "$server" "$(sed 's/\\-/-/g' "$(dirname "$0")/../../app/desktop/tessilo-server.8")"

SDL_VIDEODRIVER=dummy TESSILO_DATA_DIR="$work/data" "$root/usr/games/tessilo" --software --scale 1 \
  --frames 20 --screenshot "$work/first.png" 2>/dev/null || fail "the packaged game did not run"
[ "$(od -An -tx1 -N4 "$work/first.png" | tr -d ' \n')" = "89504e47" ] || fail "no first frame"
echo "package $(basename "$deb"): validated, $(wc -l <<<"$contents") entries, first frame drawn"
