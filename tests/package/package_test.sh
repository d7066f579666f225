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
for path in ./usr/games/tessilo ./usr/games/tessilo-sim ./usr/sbin/tessilo-server \
  ./usr/lib/systemd/system/tessilo-server.service ./usr/share/applications/$id.desktop \
  ./usr/share/man/man6/tessilo.6.gz ./usr/share/man/man6/tessilo-sim.6.gz \
  ./usr/share/man/man8/tessilo-server.8.gz ./usr/share/doc/tessilo/copyright \
  ./usr/share/doc/tessilo/changelog.gz \
  ./usr/share/metainfo/$id.metainfo.xml ./usr/share/tessilo/assets/GameAssets/Orb.png \
  ./usr/share/tessilo/assets/SFX/Bomb.caf; do
  grep -q " $path\$" <<<"$contents" || fail "package lacks $path"
done
for size in 16 24 32 48 64 128 256 512; do
  icon=./usr/share/icons/hicolor/${size}x${size}/apps/$id.png
  grep -q " $icon\$" <<<"$contents" || fail "package lacks $icon"
done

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

# Each manual page names every option its program's usage lists.
for program in games/tessilo:6 games/tessilo-sim:6 sbin/tessilo-server:8; do
  binary="$root/usr/${program%:*}"
  page=$(zcat "$root/usr/share/man/man${program#*:}/$(basename "${program%:*}").${program#*:}.gz" |
    sed 's/\\-/-/g')
  for option in $("$binary" --help | grep -o -- '--[a-z-]*' | sort -u) --help --version; do
    grep -q -- "$option" <<<"$page" || fail "the manual page of ${program%:*} lacks $option"
  done
done

# The service's unit runs the packaged binary as a user of its own, on loopback only.
unit="$root/usr/lib/systemd/system/tessilo-server.service"
grep -qx 'ExecStart=/usr/sbin/tessilo-server --host 127.0.0.1 .*' "$unit" || fail "unit ExecStart"
grep -qx 'DynamicUser=yes' "$unit" || fail "unit runs as root"
# Each page its Documentation= names is one the package holds.
for doc in $(sed -n 's/^Documentation=//p' "$unit"); do
  case "$doc" in
    man:*) page=${doc#man:}; section=${page#*(}; section=${section%)}; page=${page%(*}
      file="$root/usr/share/man/man$section/$page.$section.gz" ;;
    file://*) file="$root${doc#file://}" ;;
    *) fail "unit Documentation=$doc is neither a manual page nor a file" ;;
  esac
  [ -f "$file" ] || fail "unit Documentation=$doc is not in the package"
done
if command -v systemd-analyze >/dev/null; then
  sed "s|/usr/sbin/tessilo-server|$root/usr/sbin/tessilo-server|" "$unit" >"$work/tessilo-server.service"
  # Its manual page is looked up in the package.
  MANPATH="$root/usr/share/man" systemd-analyze verify "$work/tessilo-server.service" ||
    fail "unit does not verify"
fi
# The packaged service starts and listens (on a free port, in a data folder of the test's).
"$root/usr/sbin/tessilo-server" --port 0 --port-file "$work/port" --data-dir "$work/srv" --quiet \
  2>"$work/server.log" &
server=$!
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.05; done
kill "$server" && wait "$server" || true
[ -s "$work/port" ] || fail "the packaged server did not listen: $(cat "$work/server.log")"

SDL_VIDEODRIVER=dummy TESSILO_DATA_DIR="$work/data" "$root/usr/games/tessilo" --software --scale 1 \
  --frames 20 --screenshot "$work/first.png" 2>/dev/null || fail "the packaged game did not run"
[ "$(od -An -tx1 -N4 "$work/first.png" | tr -d ' \n')" = "89504e47" ] || fail "no first frame"
echo "package $(basename "$deb"): validated, $(wc -l <<<"$contents") entries, first frame drawn"
