#!/usr/bin/env bash
# Measures every performance figure in a release build (build/release) and writes them, with the
# commit measured, the machine's cores and its load, to docs/performance.md: the benchmarks'
# times (medians of 5 repetitions) beside the instructions the same work costs (callgrind: they
# do not drift with the machine's load as times do), each beside its baseline; the game's start
# to its first drawn frame; peak resident memory of the game and the simulator; the instructions
# of seeded autoplays. The table and its preamble go between the page's two marker lines; the
# notes below them are kept. A change that moves a figure by more than its noise reruns this
# script and commits the page with it.
#
#   scripts/perf.sh [--no-callgrind] [--out FILE]   (default docs/performance.md)
set -euo pipefail
cd "$(dirname "$0")/.."
callgrind=1
out=docs/performance.md
while [ $# -gt 0 ]; do
  case "$1" in
    --no-callgrind) callgrind=0 ;;
    --out) out="$2"; shift ;;
    *) echo "usage: $0 [--no-callgrind] [--out FILE]" >&2; exit 2 ;;
  esac
  shift
done

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSILO_BUILD_TESTS=OFF >/dev/null
cmake --build build/release -j "${PERF_JOBS:-4}" --target tessilo tessilo-sim bench_scene_frames bench_perf_physics \
  bench_autoplay_games bench_replay_games bench_perf_render bench_render_game >/dev/null

commit=$(git rev-parse --short HEAD)
git diff --quiet HEAD -- . ':!docs/performance.md' || commit="$commit with uncommitted changes"
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
started=$(date -u '+%Y-%m-%d %H:%M UTC')

# OpenAL finds no sound device on a headless machine, as when the baselines were measured (its
# null device, ALSOFT_DRIVERS=null, adds its mixing buffers: about 7.7 MB to the game's peak).
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export TESSILO_DATA_DIR="$work/data"
mkdir -p "$TESSILO_DATA_DIR"
B=build/release/bench

# --- times: medians of 5 repetitions, all kept in one file -------------------------------------
times="$work/times"
bench() {
  "$B/$1" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "${@:2}" 2>/dev/null |
    grep -E '_median' >>"$times" || true
}
bench bench_scene_frames --benchmark_filter='BM_Frame'
bench bench_perf_physics --benchmark_filter='FigureFalling'
bench bench_autoplay_games --benchmark_filter='BM_AutoplaySeed'
bench bench_replay_games --benchmark_min_time=3
bench bench_perf_render --benchmark_filter='Frame(Phone|Tablet)'
bench bench_render_game --benchmark_filter='Playing'
window=0
if command -v xvfb-run >/dev/null; then
  window=1
  SDL_VIDEODRIVER=x11 xvfb-run -a -s "-screen 0 1700x2200x24" "$B/bench_perf_render" \
    --benchmark_filter='Window' --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true 2>/dev/null | grep -E '_median' >>"$times" || true
fi
# The CPU time of a benchmark's median line, with its unit ("4.21 ms").
t() { awk -v n="$1_median" '$1 == n {print $4, $5; exit}' "$times"; }
# A counter of a benchmark's median line (its value, without a rate's "/s").
counter() {
  awk -v n="$1_median" -v c="$2" '$1 == n {
    for (f = 1; f <= NF; ++f) if (index($f, c "=") == 1) {sub(/^[^=]*=/, "", $f); sub(/\/s$/, "", $f); print $f}
  }' "$times"
}

start_times=()
for _ in $(seq 11); do
  s=$(date +%s%N)
  build/release/app/tessilo --frames 1 --software >/dev/null 2>&1
  start_times+=($((($(date +%s%N) - s) / 1000000)))
done
start_ms=$(printf '%s\n' "${start_times[@]}" | sort -n | sed -n 6p)
peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1 | awk '{printf "%.1f", $1 / 1024}'; }
peak_game=$(peak build/release/app/tessilo --frames 600 --software)
peak_sim=$(peak build/release/app/tessilo-sim --autoplay 20 --seed 1)

# --- instructions (callgrind) --------------------------------------------------------------------
declare -A ir
# Instructions per unit of a benchmark's measured work (bench/instruction_count.h): only the
# work inside its counted scopes is collected.
instructions() {
  local o i u
  o=$(valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file=/dev/null \
    "$B/$1" --benchmark_filter="^$2\$" --benchmark_min_time="${3:-0.3}" 2>&1 >/dev/null)
  i=$(awk '/Collected/ {print $NF}' <<<"$o" | tr -d ,)
  u=$(awk '/counted units/ {print $NF}' <<<"$o")
  awk -v i="$i" -v u="$u" 'BEGIN {printf "%.0f", i / u}'
}
# A count with its thousands marked; from ten million on, in millions.
commas() { printf '%d' "$1" | sed ':a;s/\B[0-9]\{3\}\>/,&/;ta'; }
M() {
  if [ "$(awk -v v="$1" 'BEGIN {print (v < 1e7)}')" = 1 ]; then
    commas "$(awk -v v="$1" 'BEGIN {printf "%.0f", v}')"
  else
    awk -v v="$1" 'BEGIN {printf "%.1f M", v / 1e6}'
  fi
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }

if [ "$callgrind" = 1 ]; then
  ir[verify]=$(instructions bench_replay_games BM_VerifyRecordedGame 2)
  ir[bot]=$(instructions bench_replay_games BM_AutoplaySameGames 2)
  ir[rest]=$(instructions bench_scene_frames BM_FrameFullBoardAtRest 0.05)
  ir[falling]=$(instructions bench_scene_frames BM_FrameFigureFalling 0.05)
  ir[wrapper]=$(instructions bench_perf_physics BM_PhysicsWrapperFigureFalling)
  ir[box2d]=$(instructions bench_perf_physics BM_PhysicsRawBox2DFigureFalling)
  for device in Phone Tablet; do
    for kind in Resting Busy; do
      for cached in 0 1; do
        ir[$kind$device$cached]=$(instructions bench_perf_render \
          "BM_Draw${kind}Frame${device}2x/cached:$cached/iterations:90")
      done
    done
  done
  for tablet in 0 1; do
    for cached in 0 1; do
      ir[playing$tablet$cached]=$(instructions bench_render_game \
        "BM_RenderGamePlaying/tablet:$tablet/cached:$cached")
    done
  done
  # One game a seed, four at a time: the range over 16 seeds.
  for seed in $(seq 16); do
    { instructions bench_autoplay_games "BM_AutoplaySeed/seed:$seed/iterations:1"; echo; } >"$work/seed.$seed" &
    if ((seed % 4 == 0)); then wait; fi
  done
  wait
  cat "$work"/seed.* >"$work/seeds"
  read -r seed_min_ir seed_max_ir seed_median_ir < <(sort -n "$work/seeds" |
    awk '{v[NR] = $1} END {print v[1], v[NR], (v[8] + v[9]) / 2}')

  # The simulator with its invariant checks: the whole seed-1 game, and the checks' own share.
  profile="$work/sim.cg"
  valgrind --tool=callgrind --callgrind-out-file="$profile" build/release/app/tessilo-sim \
    --autoplay 1 --seed 1 >"$work/sim.out" 2>&1
  ir[sim]=$(awk '/^summary:/ {print $2}' "$profile")
  ir[checks]=$(callgrind_annotate --inclusive=yes "$profile" 2>/dev/null | tr -d , |
    awk '/TSInvariantChecker::afterFrame/ && !seen++ {print $1}')

  # The game's main thread up to its first frame, and its other threads.
  valgrind --tool=callgrind --separate-threads=yes --callgrind-out-file="$work/start" \
    build/release/app/tessilo --frames 1 --software >/dev/null 2>&1
  ir[start]=$(awk '/^summary:/ {print $2}' "$work/start-01")
  others=0
  for f in "$work"/start-*; do
    [ "$f" = "$work/start-01" ] || others=$((others + $(awk '/^summary:/ {print $2}' "$f")))
  done
  ir[startOthers]=$others
fi
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

# --- the page ------------------------------------------------------------------------------------
I() { [ "$callgrind" = 1 ] && M "${ir[$1]}" || echo "—"; }
seedRange() {
  for s in $(seq 16); do counter "BM_AutoplaySeed/seed:$s/iterations:1" sceneSecondsPerCpuSecond; done |
    sort -g | awk 'NR == 1 {lo = $1} {hi = $1} END {printf "%.0f–%.0f ×", lo, hi}'
}
render() {  # kind device
  local w c
  w="BM_Draw$1Frame$22x/cached:0/iterations:90"
  c="BM_Draw$1Frame$22x/cached:1/iterations:90"
  echo "| $3 | $(t "$w") vs $(t "$c") | $(I "$1${2}0") vs $(I "$1${2}1") | — | \`bench_perf_render\` |"
}
table="$work/table.md"
{
  echo "Written by \`scripts/perf.sh\`: **commit $commit**, $started, on a machine of $(nproc) cores"
  echo "(load average $load_before before the run, $load_after after). Release build; times are"
  echo "medians of 5 repetitions on one core, CPU time; instructions are callgrind's count of the"
  echo "same work (\`bench/instruction_count.h\`), which does not drift with the machine's load as"
  echo "times do. Compare a time with its baseline in the same run, and instructions across runs."
  echo
  echo "| figure | time | instructions | baseline or goal | benchmark |"
  echo "|---|---|---|---|---|"
  echo "| headless frame, full phone board at rest | $(t BM_FrameFullBoardAtRest) | $(I rest) a frame | < 167 µs | \`bench_scene_frames\` |"
  echo "| headless frame, figure falling onto it | $(t BM_FrameFigureFalling) | $(I falling) a frame | < 167 µs | \`bench_scene_frames\` |"
  if [ "$callgrind" = 1 ]; then
    pct=$(awk -v a="${ir[wrapper]}" -v b="${ir[box2d]}" 'BEGIN {printf "%+.2f %%", 100 * (a - b) / b}')
  else pct="—"; fi
  echo "| physics wrapper vs Box2D stepping the same live world, figure falling | $(counter BM_PhysicsWrapperFigureFalling perFrame) vs $(counter BM_PhysicsRawBox2DFigureFalling perFrame) a frame | $(I wrapper) vs $(I box2d) a frame ($pct) | wrapper within 5 % | \`bench_perf_physics\` |"
  if [ "$callgrind" = 1 ]; then
    seeds="$(M "$seed_min_ir")–$(M "$seed_max_ir") a scene second (median $(M "$seed_median_ir"))"
  else seeds="—"; fi
  echo "| whole autoplayed games without checks, seeds 1–16, one game each: scene seconds per CPU second | $(seedRange) | $seeds | ≥ 500 × | \`bench_autoplay_games --benchmark_filter=Seed\` |"
  echo "| recordings verified headless (8 bot games) beside the bot playing the same games: game seconds per CPU second | $(counter BM_VerifyRecordedGame gameSecondsPerCpuSecond) beside $(counter BM_AutoplaySameGames gameSecondsPerCpuSecond) | $(I verify) beside $(I bot) a game second | ≥ 500 × | \`bench_replay_games\` |"
  if [ "$callgrind" = 1 ]; then
    share=$(awk -v c="${ir[checks]}" -v t="${ir[sim]}" 'BEGIN {printf "%.1f %%", 100 * c / (t - c)}')
    echo "| the simulator's invariant checks, seed 1's checked game | — | $share over the unchecked rest | within 10 % | \`tessilo-sim --autoplay 1 --seed 1\` |"
    echo "| one checked autoplayed game, seed 1, whole process | — | $(commas "${ir[sim]}") | — | \`tessilo-sim --autoplay 1 --seed 1\` |"
  fi
  render Resting Phone "phone 2x, software, board at rest: whole vs cached"
  render Busy Phone "phone 2x, software, busy frame: whole vs cached"
  render Resting Tablet "tablet 2x, software, board at rest: whole vs cached"
  render Busy Tablet "tablet 2x, software, busy frame: whole vs cached"
  echo "| phone, every orb kind on the board playing, software: whole vs cached | $(t BM_RenderGamePlaying/tablet:0/cached:0) vs $(t BM_RenderGamePlaying/tablet:0/cached:1) | $(I playing00) vs $(I playing01) | — | \`bench_render_game\` |"
  echo "| tablet, the same: whole vs cached | $(t BM_RenderGamePlaying/tablet:1/cached:0) vs $(t BM_RenderGamePlaying/tablet:1/cached:1) | $(I playing10) vs $(I playing11) | — | \`bench_render_game\` |"
  if [ "$window" = 1 ]; then
    for kind in Resting Busy; do
      p="BM_Draw${kind}WindowTablet2x"
      echo "| tablet 2x in a window (Xvfb), ${kind,,}: software cached vs OpenGL (llvmpipe), wall time | $(awk -v n="$p/opengl:0/cached:1/real_time_median" '$1 == n {print $2, $3}' "$times") vs $(awk -v n="$p/opengl:1/cached:0/real_time_median" '$1 == n {print $2, $3}' "$times") | — | — | \`bench_perf_render --benchmark_filter=Window\` |"
    done
  fi
  if [ "$callgrind" = 1 ]; then
    startIr="main thread $(I start) (the other threads $(M "${ir[startOthers]}"))"
  else startIr="—"; fi
  echo "| start of the game to its first drawn frame (dummy video driver, median of 11) | $start_ms ms wall | $startIr | < 300 ms; main thread within 10 % of 58 M | \`tessilo --frames 1 --software\` |"
  echo "| peak resident memory, game, 600 frames, no service | $peak_game MB | — | < 80 MB; within 10 % of 24.3 MB | \`tessilo --frames 600 --software\` |"
  echo "| peak resident memory, simulator, 20 games, no service | $peak_sim MB | — | < 20 MB; within 10 % of 9.5 MB | \`tessilo-sim --autoplay 20 --seed 1\` |"
  echo
  echo "Every row compares the same work on both sides. The drawing benchmarks into a surface draw a"
  echo "fixed 90 frames a run (three rounds of the busy scene), so their instructions repeat exactly."
  echo "The physics baseline steps the game's own \`b2World\` directly, four sub-steps a frame under"
  echo "the game's collision rule, bypassing the wrapper. There is no row for physics at rest: the"
  echo "game declares a board at rest and stops stepping while Box2D still holds most bodies awake,"
  echo "so the wrapper does no work there and the raw world's cost depends only on how many rounds"
  echo "the benchmark's timer allows; the two sides do different work."
} >"$table"

begin='<!-- scripts/perf.sh writes from here -->'
end='<!-- to here -->'
if [ -f "$out" ] && grep -qxF "$begin" "$out" && grep -qxF "$end" "$out"; then
  awk -v b="$begin" -v e="$end" -v t="$table" '
    $0 == b {print; while ((getline line < t) > 0) print line; skip = 1; next}
    $0 == e {skip = 0}
    !skip' "$out" >"$work/page" && mv "$work/page" "$out"
else
  { echo "# Performance figures"; echo; echo "$begin"; cat "$table"; echo "$end"; } >"$out"
fi
echo "wrote $out (commit $commit)"
