#!/usr/bin/env bash
# Figures of the kept recordings: the size of the bot's recordings as played, gzipped as the
# server keeps and serves them (level 9) and as stored (base64 of the gzip), the storage of a
# board of 10 M players (each player's best on the classic board, the top 100 of each daily
# board kept for a week), and the time from WATCH to the replay's first frame once the file has
# arrived (bench_replay_watch_first_frame, with instructions under callgrind).
#
#   scripts/bench/watch_figures.sh [BUILD]      (BUILD defaults to build/release)
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build/release}"
sim="$build/app/tessilo-sim"
bench="$build/bench/bench_replay_watch_first_frame"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

echo "== recordings of 30 bot games (tessilo-sim --autoplay 1 --seed 1..30), commit $(git rev-parse --short HEAD)"
for seed in $(seq 1 30); do
  "$sim" --autoplay 1 --seed "$seed" --record "$work/$seed.tsr" | grep '"event":"end"' |
    sed 's/.*"t":\([0-9.]*\).*/\1/' >"$work/$seed.seconds"
  gzip -9 -n -c "$work/$seed.tsr" >"$work/$seed.gz"
done
for seed in $(seq 1 30); do
  printf '%s %s %s\n' "$(cat "$work/$seed.seconds")" "$(stat -c %s "$work/$seed.tsr")" \
    "$(stat -c %s "$work/$seed.gz")"
done | sort -n -k3 | awk '
  { secs[NR] = $1; raw[NR] = $2; gz[NR] = $3; ts += $1; tr += $2; tg += $3 }
  END {
    m = int((NR + 1) / 2)
    printf "game seconds: mean %.0f, median game by size %.0f s\n", ts / NR, secs[m]
    printf "recording: mean %.0f B raw, %.0f B gzip -9; median %d B raw, %d B gzip\n", tr / NR, tg / NR, raw[m], gz[m]
    printf "per game minute: %.0f B raw, %.0f B gzip\n", tr / (ts / 60), tg / (ts / 60)
    row = 4 * int((tg / NR + 2) / 3) + 42 + 17 + 16 + 24
    printf "stored row (base64 gzip + etag + ids + numbers): about %d B\n", row
    printf "10 M players, each best kept: %.1f GB; daily top 100 x 8 boards: %.1f MB\n", row * 1e7 / 1e9, row * 800 / 1e6
  }'

echo "== WATCH to the first frame, after the download (medians of 5)"
"$bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null |
  grep -E '_median'
if command -v valgrind >/dev/null; then
  for name in BM_WatchFirstFrame BM_NewGameFirstFrame; do
    out=$(valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file=/dev/null \
      "$bench" --benchmark_filter="^$name\$" --benchmark_min_time=0.01 2>&1)
    instructions=$(awk '/Collected/ {print $NF}' <<<"$out")
    units=$(awk '/counted units/ {print $NF}' <<<"$out")
    awk -v n="$name" -v i="$instructions" -v u="$units" \
      'BEGIN { printf "%s: %.2f M instructions each\n", n, i / u / 1e6 }'
  done
fi
