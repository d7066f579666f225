#!/usr/bin/env bash
# The cost of replaying lifecycle cycles (resign active, become active, pause, resume, one frame
# each) at 1,000, 10,000 and 100,000 cycles: the time per cycle (bench_replay_cycles) and the
# instructions per cycle (callgrind, collection off outside the replays), beside the same
# frames without the cycles. A cost that grows linearly keeps the per-cycle figures flat.
# Given a second benchmark binary (a build before a change), its figures are printed beside;
# its largest sizes are left out when they would take too long (BASELINE_CYCLES, and
# BASELINE_COUNTED for the sizes counted under callgrind, some fifty times slower).
#
#   scripts/replay_cycles.sh [BENCH [BASELINE_BENCH]]
#   (BENCH defaults to build/release/bench/bench_replay_cycles)
set -euo pipefail
cd "$(dirname "$0")/.."
bench="${1:-build/release/bench/bench_replay_cycles}"
baseline="${2:-}"
cycles="${CYCLES:-1000 10000 100000}"
baseline_cycles="${BASELINE_CYCLES:-1000 10000}"
baseline_counted="${BASELINE_COUNTED:-1000}"
commit="$(git rev-parse --short HEAD)$(git diff --quiet HEAD -- . || echo +)"

# Milliseconds of one replay of n cycles, and the per-cycle microseconds.
timed() {
  "$1" --benchmark_filter="^$2/$3\$" --benchmark_min_time="${4:-0.5}" \
    --benchmark_format=csv 2>/dev/null | awk -F, -v n="$3" '
    $1 ~ /^"BM_/ {
      ms = $4; if ($5 == "\"ns\"") ms /= 1e6; else if ($5 == "\"us\"") ms /= 1e3
      printf "%12.1f ms %10.2f us/cycle", ms, ms * 1000 / n
    }'
}

# Instructions per cycle of the counted replays.
instructions() {
  command -v valgrind >/dev/null || { printf '%18s' "-"; return; }
  local out ir units
  out=$(valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file=/dev/null \
    "$1" --benchmark_filter="^$2/$3\$" --benchmark_min_time=0.000001 2>&1 >/dev/null)
  ir=$(awk '/Collected/ {print $NF}' <<<"$out" | tr -d ,)
  units=$(awk '/counted units/ {print $NF}' <<<"$out")
  awk -v i="$ir" -v u="$units" 'BEGIN {printf "%12.0f ins/cycle", i / u}'
}

row() {
  local label=$1 binary=$2 name=$3 n=$4 count=${5:-1}
  local counted="-"
  [ "$count" = 1 ] && counted="$(instructions "$binary" "$name" "$n")"
  printf '%-10s %-26s %7s %s %s\n' "$label" "$name" "$n" "$(timed "$binary" "$name" "$n")" \
    "$counted"
}

echo "== lifecycle cycles replayed (TSVerifyRecording), at $commit"
for n in $cycles; do
  row this "$bench" BM_ReplayLifecycleCycles "$n"
  row this "$bench" BM_ReplaySameFramesOnly "$n"
done
if [ -n "$baseline" ]; then
  echo "== the same with $baseline"
  for n in $baseline_cycles; do
    count=0
    [[ " $baseline_counted " == *" $n "* ]] && count=1
    row baseline "$baseline" BM_ReplayLifecycleCycles "$n" "$count"
    row baseline "$baseline" BM_ReplaySameFramesOnly "$n" "$count"
  done
fi
