#!/usr/bin/env bash
# Verifications a second through the server's verification pool with 1, 2, 4 and 8 workers
# (bench_replay_workers: 32 recorded bot games queued at once, wall time to the last verdict),
# medians of 3 runs, with the commit measured. Other load on the machine lowers every row alike.
#
#   scripts/verify_workers.sh [BENCH]   (defaults to build/release/bench/bench_replay_workers)
set -euo pipefail
cd "$(dirname "$0")/.."
bench="${1:-build/release/bench/bench_replay_workers}"
commit="$(git rev-parse --short HEAD)$(git diff --quiet HEAD -- . || echo +)"
echo "== verifications a second by workers, at $commit on $(nproc) cores"
"$bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
  --benchmark_min_time=2 --benchmark_format=csv 2>/dev/null | awk -F, '
  $1 ~ /_median"$/ {
    split($1, part, "/")
    for (i = 1; i <= NF; ++i) if (header[i] == "verificationsPerSecond") rate = $i
    printf "%2s workers %8.2f verifications/s %10.0f ms a batch of 32\n", part[2], rate, $3
  }
  $1 == "name" { for (i = 1; i <= NF; ++i) { header[i] = $i; gsub(/"/, "", header[i]) } }'
