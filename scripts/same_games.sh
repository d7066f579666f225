#!/usr/bin/env bash
# Plays 50 seeded games with the simulator's bot (seeds 1-3 on phones, 4-5 on tablets, ten
# games each) and writes their event streams, less the wall-clock field, to one file, so that a
# change meant to keep behaviour can be compared byte for byte with the build before it.
#
#   scripts/same_games.sh OUT [SIM]     (SIM defaults to build/release/app/tessilo-sim)
set -euo pipefail
out="${1:?usage: $0 OUT [SIM]}"
sim="${2:-build/release/app/tessilo-sim}"
: >"$out"
for seed in 1 2 3 4 5; do
  device=phone
  [ "$seed" -ge 4 ] && device=tablet
  "$sim" --autoplay 10 --seed "$seed" --device "$device" | sed 's/"wallSeconds":[0-9.e+-]*,//' >>"$out"
done
sha256sum "$out"
