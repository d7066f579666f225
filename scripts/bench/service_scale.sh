#!/usr/bin/env bash
# Boards at internet scale, run by scripts/service_bench.sh --players N [--seconds S]
# [--backends "postgres sqlite"]: bulk-loads N players with a best each, then measures rank,
# around (radius 5), top 20 and submissions with wrk at 64 connections against tessilo-server
# on PostgreSQL with its ranks in Redis and on SQLite with its ranks in the process, beside
# Redis's own ZREVRANK / ZREVRANGE / ZADD GT on a sorted set of N members and each database's
# own upsert, all on this machine in this run, each row with the CPU time per request of the
# process that answered it (tessilo-server, or redis-server for Redis's own rows), which moves
# less with the machine's load than the times do. Everything listens on 127.0.0.1 and is
# stopped at the end. --baseline SERVER measures another build's tessilo-server (say, of an
# earlier commit) on the same boards first, in the same run, its rows marked "base".
set -euo pipefail
cd "$(dirname "$0")/../.."
players=1000000
seconds=10
backends="postgres sqlite"
baseline=""
while [ $# -gt 0 ]; do
  case "$1" in
    --players) players=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --backends) backends=$2; shift 2 ;;
    --baseline) baseline=$(realpath "$2"); shift 2 ;;
    *) echo "usage: $0 --players N [--seconds S] [--backends \"postgres sqlite\"] [--baseline SERVER]" >&2; exit 2 ;;
  esac
done
scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --target tessilo-server bench_service_load >/dev/null
server=build/release/server/tessilo-server
work=$(mktemp -d)
pids=()
pgbin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
as_pg() { if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  [ -d "$work/pg" ] && as_pg "$pgbin/pg_ctl" -D "$work/pg" -m fast -w stop >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
free_port() { python3 -c 'import socket;s=socket.socket();s.bind(("127.0.0.1",0));print(s.getsockname()[1])'; }
now() { date +%s.%N; }
since() { python3 -c "print(f'{$(now) - $1:.1f}')"; }
hash=$(printf %s bench-token | sha256sum | cut -d' ' -f1)
table="$work/table"
: >"$table"
echo "== commit $(git rev-parse --short HEAD)${baseline:+ beside $baseline}, $players players, $(nproc) cores, load: $(cut -d' ' -f1-3 /proc/loadavg)"

start_server() {  # name, then options; sets $url ($binary: the server to start)
  local dir="$work/$1"; shift
  mkdir -p "$dir"
  rm -f "$dir.port"
  local t0; t0=$(now)
  "${binary:-$server}" --data-dir "$dir" --port 0 --port-file "$dir.port" --threads 80 --accept-unverified \
    --player-rate 0 --address-rate 0 --quiet "$@" 2>>"$dir.log" &
  pids+=($!)
  while [ ! -s "$dir.port" ]; do
    kill -0 "${pids[-1]}" 2>/dev/null || { cat "$dir.log" >&2; exit 1; }
    sleep 0.1
  done
  url="http://127.0.0.1:$(cat "$dir.port")"
  started=$t0
  echo "   server listening after $(since "$t0") s"
}
# A server that loads its ranks while it listens answers 503 until they are loaded.
wait_ranks() {
  until [ "$(curl -s -o /dev/null -w '%{http_code}' -H "Authorization: Bearer P$(printf %016x 1):bench-token" \
      "$url/v1/leaderboards/TS_HIGHSCORE/rank")" = 200 ]; do sleep 0.1; done
  echo "   ranks answered after $(since "$started") s (index loaded from the database)"
}
# Each server to measure on a loaded board: the baseline's first when there is one.
measure_servers() {  # label, then options
  local label=$1; shift
  if [ -n "$baseline" ]; then
    [ "$label" = postgres ] && rcli flushall >/dev/null
    binary=$baseline start_server "$label" "$@"
    wait_ranks
    for kind in rank around top submit; do measure "$label-base" "$kind"; done
    stop_server
    [ "$label" = postgres ] && rcli flushall >/dev/null
  fi
  start_server "$label" "$@"
  wait_ranks
  for kind in rank around top submit; do measure "$label" "$kind"; done
  stop_server
}
# The CPU time one process spends while a command runs, in ms (perf stat's task-clock; the
# processor's own counters are often missing on virtual machines). "-" without perf.
cpu_during() {  # pid, then the command; its output goes to standard output
  local pid=$1; shift
  if ! command -v perf >/dev/null; then "$@"; echo "-" >"$work/cpu"; return; fi
  perf stat -e task-clock -x, -p "$pid" -o "$work/perf" &
  local perf_pid=$!
  "$@"
  kill -INT "$perf_pid"; wait "$perf_pid" 2>/dev/null || true
  awk -F, '$3 == "task-clock" {print $1}' "$work/perf" >"$work/cpu"
}
per_request() {  # requests; CPU microseconds per request, from $work/cpu
  awk -v n="$1" '{ if ($1 == "-" || n == 0) print "-"; else printf "%.0f\n", $1 * 1000 / n }' "$work/cpu"
}
stop_server() { kill "${pids[-1]}"; wait "${pids[-1]}" 2>/dev/null || true; unset 'pids[-1]'; }

# One wrk run: a row "label kind p50 p99 rate errors cpu", cpu being the server's own CPU time
# per request in microseconds (the database's and Redis's not counted).
measure() {
  local label=$1 kind=$2 out
  out=$(BENCH_PLAYERS=$players BENCH_KIND=$kind cpu_during "${pids[-1]}" wrk -t 8 -c 64 \
    -d "${seconds}s" --latency -s scripts/bench/service_wrk.lua "$url")
  local p50 p99 rate errors requests
  p50=$(awk '$1 == "50%" {print $2}' <<<"$out")
  p99=$(awk '$1 == "99%" {print $2}' <<<"$out")
  rate=$(awk '/Requests\/sec/ {printf "%.0f", $2}' <<<"$out")
  errors=$(awk '/Non-2xx/ {print $5}' <<<"$out")
  requests=$(awk '/requests in/ {print $1}' <<<"$out")
  echo "$label $kind $p50 $p99 $rate ${errors:-0} $(per_request "$requests")" | tee -a "$table"
}

echo "== Redis"
mkdir -p "$work/redis"
redis_port=$(free_port)
redis-server --bind 127.0.0.1 --port "$redis_port" --dir "$work/redis" --save "" \
  --appendonly no >"$work/redis.log" 2>&1 &
redis_pid=$!
pids+=("$redis_pid")
until redis-cli -p "$redis_port" ping >/dev/null 2>&1; do sleep 0.05; done
rcli() { redis-cli -p "$redis_port" "$@"; }
t0=$(now)
# The same board for Redis's own commands: N members, random scores, ZADD in batches of 1000.
awk -v n="$players" 'BEGIN {
  srand(7)
  for (i = 0; i < n; i += 1000) {
    m = (i + 1000 < n) ? 1000 : n - i
    printf "*%d\r\n$4\r\nZADD\r\n$11\r\nbench:board\r\n", 2 + 2 * m
    for (j = i; j < i + m; j++) {
      s = sprintf("%d", int(rand() * 1000000)); k = sprintf("member:%012d", j)
      printf "$%d\r\n%s\r\n$%d\r\n%s\r\n", length(s), s, length(k), k
    }
  }
}' | rcli --pipe >/dev/null
echo "   $(rcli zcard bench:board) members loaded in $(since "$t0") s"
redis_own() {  # label, command...
  local label=$1; shift
  local line requests=$((seconds * 60000))
  line=$(cpu_during "$redis_pid" redis-benchmark -p "$redis_port" -c 64 --threads 4 -n "$requests" \
    -r "$players" --csv "$@" | tail -1 | tr -d '"')
  # test,rps,avg,min,p50,p95,p99,max
  awk -F, -v l="$label" -v cpu="$(per_request "$requests")" \
    '{printf "redis %s %.3fms %.3fms %.0f 0 %s\n", l, $5, $7, $2, cpu}' <<<"$line" | tee -a "$table"
}
redis_own rank ZREVRANK bench:board member:__rand_int__
redis_own around ZREVRANGE bench:board $((players / 2)) $((players / 2 + 10)) WITHSCORES
redis_own top ZREVRANGE bench:board 0 19 WITHSCORES
redis_own submit ZADD bench:board GT __rand_int__ member:__rand_int__

if [[ " $backends " == *" postgres "* ]]; then
  echo "== PostgreSQL, ranks in Redis"
  mkdir -p "$work/pgsock"
  [ "$(id -u)" -eq 0 ] && chown postgres "$work" "$work/pgsock"
  as_pg "$pgbin/initdb" -D "$work/pg" -A trust -U postgres -E UTF8 >/dev/null
  pgport=$(free_port)
  as_pg "$pgbin/pg_ctl" -D "$work/pg" -l "$work/pg.log" -w start \
    -o "-p $pgport -k $work/pgsock -c listen_addresses=127.0.0.1 -c max_connections=300 -c shared_buffers=1GB" >/dev/null
  as_pg "$pgbin/createdb" -h 127.0.0.1 -p "$pgport" -U postgres tessilo
  conninfo="host=127.0.0.1 port=$pgport user=postgres dbname=tessilo"
  psql_() { as_pg "$pgbin/psql" -h 127.0.0.1 -p "$pgport" -U postgres -d tessilo -q "$@"; }
  start_server postgres --postgres "$conninfo" --redis "redis://127.0.0.1:$redis_port"  # the schema
  stop_server
  t0=$(now)
  psql_ -c "INSERT INTO players SELECT 'P' || lpad(to_hex(i), 16, '0'), 'Player ' || i, '$hash',
              'F' || i, 0 FROM generate_series(1, $players) i" \
        -c "INSERT INTO scores SELECT 'TS_HIGHSCORE', 'P' || lpad(to_hex(i), 16, '0'),
              (random() * 1000000)::bigint, 1, 1700000000 + i % 86400 FROM generate_series(1, $players) i" \
        -c "VACUUM ANALYZE"
  echo "   $players players loaded in $(since "$t0") s"
  rcli flushall >/dev/null  # the server's index is rebuilt from the database...
  measure_servers postgres --postgres "$conninfo" --redis "redis://127.0.0.1:$redis_port"
  echo "   pgbench: the same upsert on the loaded scores table, 64 clients"
  cat >"$work/upsert.sql" <<SQL
\set p random(1, $players)
\set v random(2000000, 2000000000)
INSERT INTO scores VALUES ('TS_HIGHSCORE', 'P' || lpad(to_hex(:p), 16, '0'), :v, 1, 0) ON CONFLICT (leaderboard, player_id) DO UPDATE SET value = excluded.value, updated_at = excluded.updated_at WHERE excluded.value > scores.value;
SQL
  chmod a+r "$work/upsert.sql"
  as_pg "$pgbin/pgbench" -h 127.0.0.1 -p "$pgport" -U postgres -n -c 64 -j 8 -T "$seconds" \
    -r -f "$work/upsert.sql" tessilo >"$work/pgbench.out"
  awk '/^latency average/ {lat=$4} /^tps/ {tps=$3} END {printf "postgres-own submit - %sms(avg) %.0f 0 -\n", lat, tps}' \
    "$work/pgbench.out" | tee -a "$table"
fi

if [[ " $backends " == *" sqlite "* ]]; then
  echo "== SQLite, ranks in the process"
  rcli flushall >/dev/null
  start_server sqlite  # the schema
  stop_server
  t0=$(now)
  sqlite3 "$work/sqlite/tessilo.sqlite3" >/dev/null <<SQL
PRAGMA journal_mode=WAL;
BEGIN;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $players)
INSERT INTO players SELECT printf('P%016x', i), 'Player ' || i, '$hash', 'F' || i, 0 FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $players)
INSERT INTO scores SELECT 'TS_HIGHSCORE', printf('P%016x', i), abs(random()) % 1000000, 1,
  1700000000 + i % 86400 FROM n;
COMMIT;
ANALYZE;
SQL
  echo "   $players players loaded in $(since "$t0") s"
  measure_servers sqlite
  TESSILO_BENCH_SQLITE="$work/scratch.sqlite3" build/release/bench/bench_service_load \
    --benchmark_filter=BM_SqliteUpsert --benchmark_format=json 2>/dev/null | python3 -c '
import json, sys
b = json.load(sys.stdin)["benchmarks"][0]
print("sqlite-own submit %.2fms %.2fms %.0f 0 -" % (b["p50_us"] / 1000, b["p99_us"] / 1000, b["items_per_second"]))' |
    tee -a "$table"
fi

echo "== load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "| $players players | p50 | p99 | requests/s | non-2xx | CPU µs/request (that process) |"
echo "|---|---|---|---|---|---|"
awk '{printf "| %s %s | %s | %s | %s | %s | %s |\n", $1, $2, $3, $4, $5, $6, $7}' "$table"
