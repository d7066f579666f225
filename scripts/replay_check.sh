#!/usr/bin/env bash
# Records GAMES whole autoplayed games with the simulator and replays every recording, checking
# that each replay prints the same events as its game did live (the suite does the same for
# 200 games cut after a minute of play).
#
#   scripts/replay_check.sh [GAMES] [SIM]     (200 games; SIM defaults to the release build's)
set -euo pipefail
games="${1:-200}"
sim="${2:-build/release/app/tessilo-sim}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
[ -n "${KEEP:-}" ] && trap - EXIT && echo "work: $work"
"$sim" --autoplay "$games" --seed 11 --record "$work/g" | grep -v '"summary"' >"$work/live.jsonl"
# Game k of the live run starts at its k-th "start" line. The live run counts frames from its
# first game on and prints the run's seed; a replay counts from its own start and prints the
# game's seed: both are put on the game's own frame count, without the seed and the rounded
# time, and the live end line loses its "game" number.
normalise() {
  awk -v dir="$1" '
    /"event":"start"/ { k++; match($0, /"frame":[0-9]+/); first = substr($0, RSTART + 8, RLENGTH - 8) }
    {
      match($0, /"frame":[0-9]+/); f = substr($0, RSTART + 8, RLENGTH - 8) - first
      line = substr($0, 1, RSTART - 1) "\"frame\":" f substr($0, RSTART + RLENGTH)
      sub(/"t":[0-9.e+-]*,/, "", line); sub(/,"game":[0-9]+/, "", line); sub(/"seed":[0-9]+,/, "", line)
      print line > (dir "." k)
    }'
}
normalise "$work/live" <"$work/live.jsonl"
failed=0
for k in $(seq 1 "$games"); do
  file="$work/g"
  [ "$k" -gt 1 ] && file="$work/g.$k"
  "$sim" --replay "$file" | normalise "$work/replay.$k"
  if ! cmp -s "$work/replay.$k.1" "$work/live.$k"; then
    echo "game $k: the replay differs from the live game" >&2
    failed=1
  fi
done
[ "$failed" -eq 0 ] && echo "$games games replayed to the same events"
exit "$failed"
