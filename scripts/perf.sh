#!/usr/bin/env bash
# Measures every performance figure of docs/performance.md in a release build (build/release): the
# benchmarks (medians of 5 repetitions), the instructions each measured unit of work costs
# (callgrind: they do not drift with the machine's load as times do), the game's start to its
# first drawn frame, peak resident memory of the game and the simulator, and the instructions
# of fixed seeded autoplays. Times on a shared machine are noisy: compare the side-by-side pairs
# within one run, and the instruction counts across runs.
#
#   scripts/perf.sh [--no-callgrind]
set -euo pipefail
cd "$(dirname "$0")/.."
callgrind=1
[ "${1:-}" = "--no-callgrind" ] && callgrind=0

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSILO_BUILD_TESTS=OFF >/dev/null
cmake --build build/release --target tessilo tessilo-sim bench_scene_frames bench_perf_physics \
  bench_autoplay_games bench_replay_games bench_perf_render bench_render_game >/dev/null

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
export TESSILO_DATA_DIR="$data"

bench() {
  echo "== $1 (medians of 5)"
  "build/release/bench/$1" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    "${@:2}" 2>/dev/null | grep -E '_median'
}
bench bench_scene_frames --benchmark_filter='BM_Frame'
bench bench_perf_physics
bench bench_autoplay_games
bench bench_replay_games --benchmark_min_time=3
bench bench_perf_render --benchmark_filter='Frame(Phone|Tablet)'
bench bench_render_game
if command -v xvfb-run >/dev/null; then
  echo "== bench_perf_render in a window of Xvfb: software against OpenGL (llvmpipe), wall time"
  SDL_VIDEODRIVER=x11 xvfb-run -a -s "-screen 0 1700x2200x24" build/release/bench/bench_perf_render \
    --benchmark_filter='Window' --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true 2>/dev/null | grep -E '_median'
fi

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

[ "$callgrind" = 1 ] || exit 0

# Instructions per unit of a benchmark's measured work (bench/instruction_count.h): only the
# work inside its counted scopes is collected.
instructions() {
  local out ir units
  out=$(valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file=/dev/null \
    "build/release/bench/$1" --benchmark_filter="^$2\$" --benchmark_min_time="${3:-0.3}" \
    2>&1 >/dev/null)
  ir=$(awk '/Collected/ {print $NF}' <<<"$out" | tr -d ,)
  units=$(awk '/counted units/ {print $NF}' <<<"$out")
  awk -v b="$2" -v i="$ir" -v u="$units" 'BEGIN {printf "%-48s %14.0f\n", b, i / u}'
}
echo "== instructions per game second: recordings verified, the same games played by the bot"
instructions bench_replay_games BM_VerifyRecordedGame 2
instructions bench_replay_games BM_AutoplaySameGames 2
echo "== instructions per frame (physics: per frame of 60-frame rounds)"
instructions bench_scene_frames BM_FrameFullBoardAtRest 0.05
instructions bench_scene_frames BM_FrameFigureFalling 0.05
for b in BM_PhysicsWrapperFigureFalling BM_PhysicsRawBox2DFigureFalling BM_PhysicsWrapperAtRest \
  BM_PhysicsRawBox2DAtRest; do
  instructions bench_perf_physics "$b"
done
for device in Phone Tablet; do
  for kind in Resting Busy; do
    for cached in 0 1; do instructions bench_perf_render "BM_Draw${kind}Frame${device}2x/cached:$cached"; done
  done
done
for args in tablet:0/cached:0 tablet:0/cached:1 tablet:1/cached:0 tablet:1/cached:1; do
  instructions bench_render_game "BM_RenderGamePlaying/$args"
done
echo "== instructions per scene second of autoplay, unchecked (bench_autoplay_games)"
instructions bench_autoplay_games 'BM_AutoplayGame/min_time:3.000'

# The simulator with its invariant checks: instructions of the whole run, and per scene second.
sim_instructions() {
  local out ir seconds
  out=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null build/release/app/tessilo-sim \
    "$@" 2>&1)
  ir=$(awk '/Collected/ {print $NF}' <<<"$out" | tr -d ,)
  seconds=$(grep -o '"sceneSeconds":[0-9.]*' <<<"$out" | cut -d: -f2)
  awk -v a="$*" -v i="$ir" -v s="$seconds" \
    'BEGIN {printf "tessilo-sim %-24s %14.0f in all, %10.0f per scene second\n", a, i, i / s}'
}
echo "== instructions of checked autoplays (tessilo-sim, callgrind)"
sim_instructions --autoplay 1 --seed 1
sim_instructions --autoplay 3 --seed 7
# The same game with and without its checks: the checks' own share, against the rest.
profile="$(mktemp)"
valgrind --tool=callgrind --callgrind-out-file="$profile" build/release/app/tessilo-sim \
  --autoplay 1 --seed 1 >/dev/null 2>&1
callgrind_annotate --inclusive=yes "$profile" 2>/dev/null | tr -d , | awk '
  /PROGRAM TOTALS/ {total = $1}
  /TSInvariantChecker::afterFrame/ {checks = $1}
  END {printf "invariant checks, seed 1: %d instructions, %.1f %% over the unchecked rest\n",
       checks, 100 * checks / (total - checks)}'
rm -f "$profile"

echo "== instructions of the game's main thread up to its first frame (callgrind)"
threads="$(mktemp -d)"
valgrind --tool=callgrind --separate-threads=yes --callgrind-out-file="$threads/start" \
  build/release/app/tessilo --frames 1 --software >/dev/null 2>&1
for f in "$threads"/start-*; do
  echo "thread ${f##*-}: $(awk '/^summary:/ {print $2}' "$f")"
done
rm -rf "$threads"
