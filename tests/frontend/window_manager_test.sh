#!/usr/bin/env bash
# window_manager_test.sh GAME: the real window on a virtual X screen. Under a window manager
# (openbox) it reopens where it was left, start after start; with none, F11 covers the whole
# screen and a second F11 brings back the window it was, which the next start opens again.
# Skips (77) on a machine without Xvfb, openbox and the X tools.
set -euo pipefail
game="$1"
for tool in Xvfb openbox xwininfo import; do
  command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' TERM INT
fail() { echo "FAIL: $*" >&2; exit 1; }
# A run of the game that hangs fails the test at once instead of holding it to its time-out.
play() { timeout 60 "$game" --software "$@" >/dev/null 2>&1; }

# Nothing of the display outlives the test holding its output open.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
export TESSILO_DATA_DIR="$work/data"
# No session bus: without one, libdbus would start its own from inside the game, forking a
# process that can deadlock in the sanitizers' allocator and then outlives the test.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"

stored() {
  python3 -c 'import json,sys; f=json.load(open(sys.argv[1]))["WindowFrame"]
print(f["x"], f["y"], f["width"], f["height"], f["fullscreen"])' "$TESSILO_DATA_DIR/settings.json"
}
# The game window's size on the screen, as X has it.
on_screen() { xwininfo -name Tessilo | awk '/Width:/{w=$2} /Height:/{h=$2} END{if (w) print w "x" h}'; }

openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1
play --frames 90 || fail "the first start did not run"
first=$(stored)
for start in 2 3; do
  play --frames 90 || fail "start $start did not run"
  [ "$(stored)" = "$first" ] || fail "start $start moved the window: $first, then $(stored)"
done
kill "${pids[1]}"
wait "${pids[1]}" 2>/dev/null || true
sleep 0.5

rm -rf "$TESSILO_DATA_DIR"
mkdir "$TESSILO_DATA_DIR"
echo '{"WindowFrame": {"x": 100, "y": 40, "width": 540, "height": 958, "fullscreen": false}}' \
  >"$TESSILO_DATA_DIR/settings.json"
windowed=$(stored)
# Ten seconds between the way back and the close: on a starved machine the window may take
# seconds to come back, and the close must not take it away before it is seen.
printf '1.0 key f11\n4.0 key f11\n14.0 close\n' >"$work/f11.txt"
play --input "$work/f11.txt" &
game_pid=$!
# Waits (while the game runs) for the window to take a size other than $1; prints the size.
size_after() {
  local size=$1
  while kill -0 "$game_pid" 2>/dev/null && { [ "$size" = "$1" ] || [ -z "$size" ]; }; do
    sleep 0.1
    size=$(on_screen 2>/dev/null || true)
  done
  echo "$size"
}
read -r _ _ width height _ <<<"$windowed"
full=$(size_after "${width}x${height}")
sleep 0.4  # a few frames drawn at the new size
import -window root "$work/screen.png"
back=$(size_after "$full")
wait "$game_pid" || fail "the game with F11 did not end well"
[ "$full" = "1280x1024" ] || fail "full screen left the window at $full"
# The picture stands in the middle of the screen, the letterbox at its sides: the menu's white
# left of the middle, the letterbox's grey (not X's black) at the right edge.
menu=$(convert "$work/screen.png" -format '%[fx:int(255*p{400,300}.r)]' info:)
edge=$(convert "$work/screen.png" -format '%[fx:int(255*p{1270,512}.b)]' info:)
[ "$menu" -gt 200 ] && [ "$edge" -gt 20 ] || fail "the picture is cut (menu $menu, edge $edge)"
[ "$(stored)" = "$windowed" ] || fail "the windowed frame became $(stored), was $windowed"
[ "$back" = "${width}x${height}" ] || fail "after full screen the window is $back"

# A start in full screen covers the screen, and closing it there keeps the window's own frame
# to come back to.
python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); d["WindowFrame"]["fullscreen"]=True
json.dump(d, open(sys.argv[1], "w"))' "$TESSILO_DATA_DIR/settings.json"
printf '4.0 close\n' >"$work/close.txt"
play --input "$work/close.txt" &
game_pid=$!
# The size is read while the game runs: once it has closed there is no window to ask.
started=""
while kill -0 "$game_pid" 2>/dev/null && [ "$started" != 1280x1024 ]; do
  sleep 0.1
  started=$(on_screen 2>/dev/null || true)
done
wait "$game_pid" || fail "the game started in full screen did not end well"
[ "$started" = "1280x1024" ] || fail "a start in full screen did not cover the screen"
read -r x y _ <<<"$windowed"
[ "$(stored)" = "$x $y $width $height True" ] ||
  fail "closed in full screen, the frame became $(stored), was $windowed"
echo "the window stays put under a window manager; F11 without one fills the screen and comes back"
