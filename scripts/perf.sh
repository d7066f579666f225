#!/usr/bin/env bash
# Measures every performance figure of the README in a release build (build/release): the
# benchmarks (medians of 5 repetitions), the game's start to its first drawn frame (median of
# 11 starts), peak resident memory of the game and the simulator, and the instruction count of
# a fixed seeded autoplay under callgrind. Run it on an otherwise quiet machine.
#
#   scripts/perf.sh [--no-callgrind]
set -euo pipefail
cd "$(dirname "$0")/.."
callgrind=1
[ "${1:-}" = "--no-callgrind" ] && callgrind=0

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSILO_BUILD_TESTS=OFF >/dev/null
cmake --build build/release --target tessilo tessilo-sim bench_scene_frames bench_perf_physics \
  bench_autoplay_games bench_perf_render >/dev/null

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
export TESSILO_DATA_DIR="$data"

bench() {
  echo "== $1"
  "build/release/bench/$1" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    "${@:2}" 2>/dev/null | grep -E '_median'
}
bench bench_scene_frames --benchmark_filter='BM_Frame'
bench bench_perf_physics
bench bench_autoplay_games
bench bench_perf_render

echo "== start of the game to its first drawn frame (median of 11, ms)"
times=()
for _ in $(seq 11); do
  start=$(date +%s%N)
  build/release/app/tessilo --frames 1 --software >/dev/null 2>&1
  times+=($((($(date +%s%N) - start) / 1000000)))
done
printf '%s\n' "${times[@]}" | sort -n | sed -n 6p

echo "== peak resident memory (MB)"
peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1 | awk '{printf "%.1f\n", $1 / 1024}'; }
echo "game, 600 frames: $(peak build/release/app/tessilo --frames 600 --software)"
echo "simulator, 20 autoplayed games: $(peak build/release/app/tessilo-sim --autoplay 20 --seed 1)"

if [ "$callgrind" = 1 ]; then
  echo "== instructions of one autoplayed game, seed 1 (callgrind)"
  valgrind --tool=callgrind --callgrind-out-file=/dev/null build/release/app/tessilo-sim \
    --autoplay 1 --seed 1 2>&1 >/dev/null | grep -E 'Collected' | awk '{print $NF}'
fi
