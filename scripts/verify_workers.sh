#!/usr/bin/env bash
# Verifications per second with 1, 2, 4 and 8 workers in one process (bench/replay_workers.cpp,
# release build in build/release), and under callgrind the instructions one verification costs
# with 1 and with 8 workers: the same work whichever thread does it. The figures name the
# commit they measured.
#
#   scripts/verify_workers.sh [BUILD_DIR]     (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target bench_replay_workers --parallel 4 >/dev/null
bench="$build/bench/bench_replay_workers"

echo "commit $(git rev-parse --short HEAD), $(nproc) cores"
echo "== wall time of a round (each worker verifies eight games), verifications per second"
echo "   (medians of 3; /N is the number of workers)"
"$bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
  --benchmark_min_time=2 2>/dev/null | grep -E '_median'

echo "== instructions per verification under callgrind"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
for threads in 1 8; do
  valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$out/cg.$threads" \
    "$bench" --benchmark_filter="OnWorkers/$threads/" --benchmark_min_time=0.01 \
    >/dev/null 2>"$out/log.$threads"
  units=$(awk '/counted units:/ {print $3}' "$out/log.$threads")
  total=$(callgrind_annotate "$out/cg.$threads" 2>/dev/null |
    awk '/PROGRAM TOTALS/ && !done {gsub(",", "", $1); print $1; done = 1}')
  awk -v t="$threads" -v i="$total" -v u="$units" \
    'BEGIN { printf "%d workers: %.1f M instructions per verification (%d verifications)\n", t, i / u / 1e6, u }'
done
