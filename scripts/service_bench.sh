#!/usr/bin/env bash
# Measures tessilo-server under load on SQLite and on PostgreSQL, beside each database's own
# rate for the same one-row upsert, in one run on this machine:
#   acknowledged submissions/s and p50/p99 with 64 clients, rank reads/s, verification speed.
# Everything listens on 127.0.0.1 only and is stopped at the end. Takes about two minutes.
#   scripts/service_bench.sh [SECONDS]   # seconds of pgbench (default 10)
#   scripts/service_bench.sh --players N [--seconds S]   # boards of N players: see
#                                                       # scripts/bench/service_scale.sh
set -euo pipefail
cd "$(dirname "$0")/.."
[ "${1:-}" = "--players" ] && exec scripts/bench/service_scale.sh "$@"
scripts/deps.sh
seconds="${1:-10}"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --target tessilo-server tessilo-sim bench_service_load >/dev/null
bin=build/release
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
start_server() {  # data dir, then extra options; sets $url
  local dir=$1; shift
  "$bin/server/tessilo-server" --data-dir "$dir" --port 0 --port-file "$dir.port" --threads 80 \
    --accept-unverified \
    --player-rate 0 --address-rate 0 --quiet "$@" 2>"$dir.log" &
  pids+=($!)
  for _ in $(seq 500); do [ -s "$dir.port" ] && break; sleep 0.02; done
  url="http://127.0.0.1:$(cat "$dir.port")"
}
bench() { TESSILO_BENCH_URL="$url" TESSILO_BENCH_SQLITE="$work/scratch.sqlite3" \
  TESSILO_BENCH_RECORDING="$work/game.rec" "$bin/bench/bench_service_load" \
  --benchmark_filter="$1" --benchmark_counters_tabular=true; }

echo "== a recorded game for verification"
"$bin/app/tessilo-sim" --autoplay 1 --seed 3 --record "$work/game.rec" | tail -1

echo "== SQLite"
start_server "$work/sqlite"
bench 'BM_SubmitScore|BM_RankRead|BM_SqliteUpsert|BM_VerifyRecording'

echo "== PostgreSQL"
mkdir -p "$work/pgsock"
[ "$(id -u)" -eq 0 ] && chown postgres "$work" "$work/pgsock"
as_pg "$pgbin/initdb" -D "$work/pg" -A trust -U postgres -E UTF8 >/dev/null
pgport=$(free_port)
as_pg "$pgbin/pg_ctl" -D "$work/pg" -l "$work/pg.log" -w start \
  -o "-p $pgport -k $work/pgsock -c listen_addresses=127.0.0.1 -c max_connections=300" >/dev/null
as_pg "$pgbin/createdb" -h 127.0.0.1 -p "$pgport" -U postgres tessilo
conninfo="host=127.0.0.1 port=$pgport user=postgres dbname=tessilo"
start_server "$work/postgres" --postgres "$conninfo"
bench 'BM_SubmitScore|BM_RankRead'

echo "== pgbench: the same one-row upsert, 64 clients, $seconds s"
cat >"$work/upsert.sql" <<'SQL'
\set p random(1, 64)
\set v random(1, 1000000000)
INSERT INTO bench_scores VALUES ('TS_HIGHSCORE', :p, :v, 0) ON CONFLICT (leaderboard, player_id) DO UPDATE SET value = excluded.value WHERE excluded.value > bench_scores.value;
SQL
psql_() { as_pg "$pgbin/psql" -h 127.0.0.1 -p "$pgport" -U postgres -q "$@"; }
psql_ -d tessilo -c "CREATE TABLE bench_scores (leaderboard TEXT, player_id TEXT, value BIGINT, updated_at BIGINT, PRIMARY KEY (leaderboard, player_id))"
chmod a+r "$work/upsert.sql"
as_pg "$pgbin/pgbench" -h 127.0.0.1 -p "$pgport" -U postgres -n -c 64 -j 16 -T "$seconds" \
  -f "$work/upsert.sql" tessilo | grep -E "tps|latency"
