#!/usr/bin/env bash
# The server's CPU time per read when its players come back (every player of a small board has
# signed in before), beside another commit's server in the same run: rank, around (radius 5)
# and top 20 with wrk at 64 connections on SQLite with ranks in the process, perf stat's
# task-clock of the server process over the run. scripts/service_bench.sh --players N measures
# the opposite case, each request from a player seen for the first time.
#   scripts/bench/warm_reads.sh BASELINE_REV [--players N] [--seconds S]
set -euo pipefail
cd "$(dirname "$0")/../.."
baseline=${1:?usage: $0 BASELINE_REV [--players N] [--seconds S]}
shift
players=20000
seconds=5
while [ $# -gt 0 ]; do
  case "$1" in
    --players) players=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    *) echo "usage: $0 BASELINE_REV [--players N] [--seconds S]" >&2; exit 2 ;;
  esac
done
work=$(mktemp -d)
pid=
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null; wait 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --target tessilo-server >/dev/null
mkdir -p "$work/base"
git archive "$baseline" | tar -x -C "$work/base"
cmake -S "$work/base" -B "$work/base/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
cmake --build "$work/base/build" --target tessilo-server -j4 >/dev/null
hash=$(printf %s bench-token | sha256sum | cut -d' ' -f1)

start() {  # binary, data dir; sets $pid and $url
  rm -f "$2.port"
  "$1" --data-dir "$2" --port 0 --port-file "$2.port" --threads 80 --accept-unverified \
    --player-rate 0 --address-rate 0 --quiet 2>>"$2.log" &
  pid=$!
  while [ ! -s "$2.port" ]; do kill -0 "$pid" || exit 1; sleep 0.1; done
  url="http://127.0.0.1:$(cat "$2.port")"
}
stop() { kill "$pid"; wait "$pid" 2>/dev/null || true; pid=; }
wrk_() { BENCH_PLAYERS=$players BENCH_KIND=$1 wrk -t 8 -c 64 -d "$2" --latency \
  -s scripts/bench/service_wrk.lua "$url"; }

board="$work/board"
mkdir -p "$board"
start build/release/server/tessilo-server "$board"  # the schema
stop
sqlite3 "$board/tessilo.sqlite3" >/dev/null <<SQL
PRAGMA journal_mode=WAL;
BEGIN;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $players)
INSERT INTO players SELECT printf('P%016x', i), 'Player ' || i, '$hash', 'F' || i, 0 FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $players)
INSERT INTO scores SELECT 'TS_HIGHSCORE', printf('P%016x', i), abs(random()) % 1000000, 1,
  1700000000 + i % 86400 FROM n;
COMMIT;
SQL

echo "== $players players, each signed in before; load: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "| commit | kind | p50 | p99 | requests/s | CPU µs/request |"
echo "|---|---|---|---|---|---|"
for side in "$baseline:$work/base/build" "$(git rev-parse --short HEAD):build/release"; do
  rev=${side%%:*}
  dir="$work/run-$rev"
  cp -r "$board" "$dir"
  start "${side#*:}/server/tessilo-server" "$dir"
  wrk_ rank "$((seconds))s" >/dev/null  # every player signs in at least once (nearly)
  for kind in rank around top; do
    perf stat -e task-clock -x, -p "$pid" -o "$work/perf" &
    perf_pid=$!
    out=$(wrk_ "$kind" "${seconds}s")
    kill -INT "$perf_pid"; wait "$perf_pid" 2>/dev/null || true
    cpu=$(awk -F, '$3 == "task-clock" {print $1}' "$work/perf")
    awk -v rev="$rev" -v kind="$kind" -v cpu="$cpu" '
      $1 == "50%" {p50 = $2} $1 == "99%" {p99 = $2} /Requests\/sec/ {rate = $2}
      /requests in/ {n = $1}
      END {printf "| %s | %s | %s | %s | %.0f | %.0f |\n", rev, kind, p50, p99, rate, cpu * 1000 / n}' <<<"$out"
  done
  stop
done
