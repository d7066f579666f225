#!/usr/bin/env bash
# Soak: the simulator's bot plays many seeded games with every invariant checked on every frame,
# in the sanitizer build (AddressSanitizer, UBSan), spread over parallel processes.
#
#   scripts/soak.sh [--games N] [--jobs J] [--seed S] [--sim PATH]
#
# N games in all (default 2000), J processes (default: the number of cores), process i playing
# its share from seed S+i (default S = 1). Without --sim the simulator of build/asan is built
# first, with the same settings as scripts/test.sh. Prints each process's summary; fails, with
# the seed and the broken invariant, when any game breaks one or the sanitizers report.
set -euo pipefail
cd "$(dirname "$0")/.."

games=2000
jobs="$(nproc)"
seed=1
sim=""
while [ $# -gt 0 ]; do
  case "$1" in
    --games) games="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    --sim) sim="$2"; shift 2 ;;
    *) echo "usage: $0 [--games N] [--jobs J] [--seed S] [--sim PATH]" >&2; exit 2 ;;
  esac
done
[ "$jobs" -gt "$games" ] && jobs="$games"

if [ -z "$sim" ]; then
  cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTESSILO_SANITIZE=ON >/dev/null
  cmake --build build/asan --target tessilo-sim
  sim=build/asan/app/tessilo-sim
fi
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
start=$SECONDS
pids=()
for ((i = 0; i < jobs; i++)); do
  share=$((games / jobs + (i < games % jobs ? 1 : 0)))
  "$sim" --autoplay "$share" --seed $((seed + i)) >"$logs/$i.out" 2>"$logs/$i.err" &
  pids+=($!)
done

failed=0
for ((i = 0; i < jobs; i++)); do
  if wait "${pids[$i]}"; then
    grep '"event":"summary"' "$logs/$i.out" || { echo "seed $((seed + i)): no summary"; failed=1; }
  else
    failed=1
    echo "seed $((seed + i)) FAILED:"
    grep '"event":"violation"' "$logs/$i.out" || tail -n 5 "$logs/$i.out"
    tail -n 40 "$logs/$i.err"
  fi
done
echo "$games games in $jobs processes: $((SECONDS - start)) s"
exit "$failed"
