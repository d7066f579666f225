#!/usr/bin/env bash
# CPU seconds every 10 s of the desktop game on still screens and while playing, two builds side
# by side in one run: the idle menu (signed in, after its entrance), the sign-in sheet up, a
# first game's tutorial card over its resting board, that game playing (figures falling,
# untouched) and paused. Each build runs with its default renderer and with --software, under
# its own Xvfb; the game's process (its threads included) and the X server are counted apart.
# Given two page builds as well, the page's figures follow in the same run
# (bench/idle_cpu_page.js, headless Chromium).
#   bench/idle_cpu.sh BEFORE_TESSILO AFTER_TESSILO [BEFORE_WEB_DIR AFTER_WEB_DIR]
# SECONDS_MEASURED (default 10) sets the time measured; a picture of each state at its end goes
# to IDLE_SHOTS (default /tmp/idle-cpu-shots), named after the binary's folder. Builds to
# compare: e.g. a Release build of the base commit's `git archive` beside this checkout's, and
# their `scripts/web.sh --build-only --out DIR` pages. Not a test: the figures depend on the
# machine.
set -euo pipefail
usage="usage: bench/idle_cpu.sh BEFORE_TESSILO AFTER_TESSILO [BEFORE_WEB_DIR AFTER_WEB_DIR]"
before=${1:?$usage}
after=${2:?$usage}
before_web=${3:-}
after_web=${4:-}
seconds=${SECONDS_MEASURED:-10}
work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The phone window's scene points (origin bottom-left): Play at the middle, 0.54 down; the
# first game's tutorial card goes with a tap aside; the bar at the top pauses. The sign-in sheet
# comes up after the menu's entrance, so the name is typed once it is there.
signIn='4.0 type Ann
4.2 return'
tutorial="$signIn
6.5 down 160 261
6.55 up 160 261"
playing="$tutorial
10.5 down 40 418
10.55 up 40 418"
declare -A scripts=([menu]="$signIn" [sheet]="" [tutorial]="$tutorial" [playing]="$playing"
                    [paused]="$playing
12.5 down 160 554
12.55 up 160 554")
settle=16  # past the last step and every entrance

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

measure() {  # BINARY STATE [RENDERER OPTION]
  local binary=$1 state=$2
  shift 2
  rm -rf "$work/data" && mkdir -p "$work/data"
  printf '%s\n' "${scripts[$state]}" >"$work/input.txt"
  TESSILO_DATA_DIR="$work/data" DISPLAY=:$display "$binary" --input "$work/input.txt" "$@" \
    >/dev/null 2>&1 &
  local game=$!
  sleep "$settle"
  local game0 x0
  game0=$(ticks "$game") x0=$(ticks "$xvfb_pid")
  sleep "$seconds"
  local game1 x1
  game1=$(ticks "$game") x1=$(ticks "$xvfb_pid")
  # What the screen showed, to check each state was the one meant.
  if command -v import >/dev/null; then
    import -display ":$display" -window root "$shots/$state-${1:---default}-$(basename "$(dirname "$binary")").png"
  fi
  kill "$game" && wait "$game" 2>/dev/null || true
  local hz
  hz=$(getconf CLK_TCK)
  awk -v g=$((game1 - game0)) -v x=$((x1 - x0)) -v hz="$hz" -v s="$seconds" \
    'BEGIN { printf "%6.2f %6.2f", g / hz * 10 / s, x / hz * 10 / s }'
}

shots=${IDLE_SHOTS:-/tmp/idle-cpu-shots}
mkdir -p "$shots"
display=$((90 + RANDOM % 100))
Xvfb ":$display" -screen 0 720x1280x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
sleep 1
echo "CPU seconds per 10 s (game process, X server), $seconds s measured after $settle s:"
printf '%-9s %-10s %15s %15s\n' state renderer before after
for state in menu sheet tutorial playing paused; do
  for renderer in default software; do
    options=()
    [ "$renderer" = software ] && options=(--software)
    printf '%-9s %-10s %15s %15s\n' "$state" "$renderer" \
      "$(measure "$before" "$state" "${options[@]}")" "$(measure "$after" "$state" "${options[@]}")"
  done
done
if [ -n "$before_web" ] && [ -n "$after_web" ]; then
  NODE_PATH=/usr/share/nodejs node "$(dirname "$0")/idle_cpu_page.js" "$before_web" "$after_web" "$seconds"
fi
