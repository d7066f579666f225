#!/usr/bin/env bash
# The browser build's simulator (WebAssembly under node, with the web build's C library and the
# Box2D compiled from Debian's source package) plays the same games as the desktop's, byte for
# byte: seeded autoplay on a phone and on a tablet board.
#   tests/web/same_games_test.sh WEB_BUILD NATIVE_SIM
set -euo pipefail
web=${1:?usage: $0 WEB_BUILD NATIVE_SIM}
native=${2:?usage: $0 WEB_BUILD NATIVE_SIM}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for run in "1 phone" "4 tablet"; do
  set -- $run
  TESSILO_SIM_ASSETS="$web/sim/assets" node --no-experimental-fetch "$web/sim/tessilo-sim.js" \
    --autoplay 3 --seed "$1" --device "$2" | sed 's/"wallSeconds":[0-9.e+-]*,//' >"$work/web"
  "$native" --autoplay 3 --seed "$1" --device "$2" | sed 's/"wallSeconds":[0-9.e+-]*,//' >"$work/desktop"
  if ! cmp -s "$work/web" "$work/desktop"; then
    echo "FAILED: seed $1 on a $2 differs between the builds:" >&2
    diff "$work/desktop" "$work/web" | head -5 >&2
    exit 1
  fi
  echo "ok - seed $1, $2: $(wc -l <"$work/web") events, the same on both builds"
done
