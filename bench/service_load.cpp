// Load on a running tessilo-server, and the databases' own rate beside it. Run by
// scripts/service_bench.sh, which starts the servers and sets:
//   TESSILO_BENCH_URL        the server (http://127.0.0.1:PORT), rate limits off
//   TESSILO_BENCH_RECORDING  a game's recording, for the verification benchmark
//   TESSILO_BENCH_SQLITE     a scratch SQLite file for the database's own upsert rate
// Each client is one thread with its own player and keep-alive connection. p50/p99 are the
// means over the clients of each client's own percentiles, in microseconds.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "replay/verify.h"

namespace {

const char* env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}

struct Client {
  std::unique_ptr<httplib::Client> http;
  httplib::Headers auth;
};

Client signedInClient(const std::string& url, const std::string& name) {
  Client c;
  c.http = std::make_unique<httplib::Client>(url);
  c.http->set_keep_alive(true);
  c.http->set_tcp_nodelay(true);
  auto r = c.http->Post("/v1/players", nlohmann::json{{"name", name}}.dump(), "application/json");
  if (!r || r->status != 201) return c;
  auto body = nlohmann::json::parse(r->body);
  c.auth = {{"Authorization", "Bearer " + body["playerID"].get<std::string>() + ":" +
                                  body["token"].get<std::string>()}};
  return c;
}

void percentiles(benchmark::State& state, std::vector<double>& micros) {
  if (micros.empty()) return;
  std::sort(micros.begin(), micros.end());
  using C = benchmark::Counter;
  state.counters["p50_us"] = C(micros[micros.size() / 2], C::kAvgThreads);
  state.counters["p99_us"] = C(micros[micros.size() * 99 / 100], C::kAvgThreads);
}

// Acknowledged score submissions: each one raises the player's best (a real upsert).
void BM_SubmitScore(benchmark::State& state) {
  const char* url = env("TESSILO_BENCH_URL");
  if (!url) return state.SkipWithError("TESSILO_BENCH_URL is not set");
  Client c = signedInClient(url, "Load" + std::to_string(state.thread_index()));
  if (c.auth.empty()) return state.SkipWithError("sign-in failed");
  std::vector<double> micros;
  int64_t value = 0;
  int64_t failed = 0;
  const std::string path = "/v1/leaderboards/TS_HIGHSCORE/scores";
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    auto r =
        c.http->Post(path, c.auth, nlohmann::json{{"value", ++value}}.dump(), "application/json");
    micros.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count());
    if (!r || r->status != 201) ++failed;
  }
  state.SetItemsProcessed(state.iterations() - failed);
  state.counters["failed"] = static_cast<double>(failed);
  percentiles(state, micros);
}
BENCHMARK(BM_SubmitScore)->Threads(64)->UseRealTime()->MinTime(5);

// Rank reads of a player with a score on a board of 64+ entries.
void BM_RankRead(benchmark::State& state) {
  const char* url = env("TESSILO_BENCH_URL");
  if (!url) return state.SkipWithError("TESSILO_BENCH_URL is not set");
  Client c = signedInClient(url, "Reader" + std::to_string(state.thread_index()));
  if (c.auth.empty()) return state.SkipWithError("sign-in failed");
  c.http->Post("/v1/leaderboards/TS_HIGHSCORE/scores", c.auth,
               nlohmann::json{{"value", 1000 + state.thread_index()}}.dump(), "application/json");
  std::vector<double> micros;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    auto r = c.http->Get("/v1/leaderboards/TS_HIGHSCORE/rank", c.auth);
    micros.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count());
    benchmark::DoNotOptimize(r);
  }
  state.SetItemsProcessed(state.iterations());
  percentiles(state, micros);
}
BENCHMARK(BM_RankRead)->Threads(64)->UseRealTime()->MinTime(5);

// The database's own rate for the same one-row upsert, 64 connections, synced commits.
void BM_SqliteUpsert(benchmark::State& state) {
  const char* file = env("TESSILO_BENCH_SQLITE");
  if (!file) return state.SkipWithError("TESSILO_BENCH_SQLITE is not set");
  sqlite3* db = nullptr;
  sqlite3_open(file, &db);
  sqlite3_busy_timeout(db, 10000);
  sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
  if (state.thread_index() == 0)
    sqlite3_exec(db,
                 "CREATE TABLE IF NOT EXISTS scores (leaderboard TEXT, player_id TEXT, value "
                 "BIGINT, updated_at BIGINT, PRIMARY KEY (leaderboard, player_id))",
                 nullptr, nullptr, nullptr);
  sqlite3_stmt* upsert = nullptr;
  const char* sql =
      "INSERT INTO scores VALUES ('TS_HIGHSCORE', ?1, ?2, 0) ON CONFLICT (leaderboard, "
      "player_id) DO UPDATE SET value = excluded.value WHERE excluded.value > scores.value";
  std::vector<double> micros;
  const std::string player = "P" + std::to_string(state.thread_index());
  int64_t value = 0;
  for (auto _ : state) {
    if (!upsert) sqlite3_prepare_v2(db, sql, -1, &upsert, nullptr);
    auto start = std::chrono::steady_clock::now();
    sqlite3_bind_text(upsert, 1, player.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_int64(upsert, 2, ++value);
    sqlite3_step(upsert);
    sqlite3_reset(upsert);
    micros.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count());
  }
  sqlite3_finalize(upsert);
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations());
  percentiles(state, micros);
}
BENCHMARK(BM_SqliteUpsert)->Threads(64)->UseRealTime()->MinTime(5);

// Verification: game seconds replayed per CPU second, one replay at a time.
void BM_VerifyRecording(benchmark::State& state) {
  const char* file = env("TESSILO_BENCH_RECORDING");
  if (!file) return state.SkipWithError("TESSILO_BENCH_RECORDING is not set");
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  double gameSeconds = 0;
  std::clock_t cpuStart = std::clock();
  for (auto _ : state) {
    TSReplayVerdict v = TSVerifyRecording(bytes);
    if (!v.ok) return state.SkipWithError(v.reason.c_str());
    gameSeconds += v.gameSeconds;
  }
  double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
  state.counters["game_s_per_cpu_s"] = gameSeconds / cpu;
}
BENCHMARK(BM_VerifyRecording)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
