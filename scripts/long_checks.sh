#!/usr/bin/env bash
# The long forms of the checks the suite runs short: the soak (2000 games, not 40), 200 whole
# recorded games replayed (not 48 cut after a minute), every fuzz target under libFuzzer for
# 60 s (the suite only replays the corpora) and ten times the random numbers of the
# decimal-text comparison. Builds what it needs first
# (the sanitizer build as scripts/test.sh makes it, and the release simulator).
#
#   scripts/long_checks.sh [--jobs J]     (J processes for the soak, default: the cores)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"
[ "${1:-}" = "--jobs" ] && jobs="$2"
scripts/deps.sh
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTESSILO_SANITIZE=ON \
  -DTESSILO_WERROR=ON >/dev/null
cmake --build build/asan --target tessilo-sim sim_tests
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --target tessilo-sim
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

echo "== decimal text, 10x the random values"
TESSILO_LONG_CHECKS=1 build/asan/tests/sim/sim_tests --gtest_filter='DecimalText.*'
echo "== soak, 2000 games"
scripts/soak.sh --games 2000 --jobs "$jobs" --sim build/asan/app/tessilo-sim
echo "== 200 whole games recorded and replayed"
scripts/replay_check.sh 200 build/release/app/tessilo-sim
echo "== fuzzing, 60 s a target"
scripts/fuzz.sh 60
echo "all long checks passed"
