#!/usr/bin/env bash
# One normal client's rank reads while slow senders and idle keep-alive clients press on
# tessilo-server (scripts/connection_bench.py), on SQLite, on loopback only. With --baseline REV
# the server of that commit is built in a scratch folder and measured first, in the same run.
#   scripts/connection_bench.sh [--slow N] [--idle N] [--reads N] [--baseline REV]
# Defaults: 1,000 slow senders, 10,000 idle keep-alive clients, 300 reads.
set -euo pipefail
cd "$(dirname "$0")/.."
slow=1000 idle=10000 reads=300 baseline=""
while [ $# -gt 0 ]; do
  case "$1" in
    --slow) slow=$2; shift 2 ;;
    --idle) idle=$2; shift 2 ;;
    --reads) reads=$2; shift 2 ;;
    --baseline) baseline=$2; shift 2 ;;
    *) echo "usage: $0 [--slow N] [--idle N] [--reads N] [--baseline REV]" >&2; exit 2 ;;
  esac
done
scripts/deps.sh
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
cmake --build build/release --target tessilo-server >/dev/null
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
ulimit -n "$(ulimit -Hn)"

measure() {  # name, server binary, what it was built from
  local dir="$work/$1"
  mkdir -p "$dir"
  "$2" --data-dir "$dir" --port 0 --port-file "$dir.port" --accept-unverified \
    --player-rate 0 --address-rate 0 --quiet 2>"$dir.log" &
  local pid=$!
  pids+=("$pid")
  for _ in $(seq 500); do [ -s "$dir.port" ] && break; sleep 0.02; done
  echo "== $1: $3"
  python3 scripts/connection_bench.py "$(cat "$dir.port")" --slow "$slow" --idle "$idle" \
    --reads "$reads"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

if [ -n "$baseline" ]; then
  git archive --format=tar --prefix=baseline/ "$baseline" | tar -x -C "$work"
  cmake -S "$work/baseline" -B "$work/baseline/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    "${launcher[@]}" >/dev/null
  cmake --build "$work/baseline/build" --target tessilo-server >/dev/null
  measure baseline "$work/baseline/build/server/tessilo-server" "$(git rev-parse --short "$baseline")"
fi
state=$(git rev-parse --short HEAD)
git diff --quiet HEAD -- server || state="$state + uncommitted changes"
measure this build/release/server/tessilo-server "$state"
