// Faults of the service: a server killed under load keeps every write it acknowledged, a
// server whose PostgreSQL restarts under load answers again and loses nothing it acknowledged,
// and several server processes on one PostgreSQL database answer the same ranks.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "server/postgres_connection.h"
#include "tests/server/backend_fixture.h"

using nlohmann::json;

namespace {

constexpr const char* kScores = "/v1/leaderboards/TS_HIGHSCORE/scores";

// Writes unchecked and unlimited, so that the load is as heavy as the writers make it.
const std::vector<std::string> kUnlimited = {
    "--accept-unverified", "--player-rate", "0", "--address-rate", "0", "--quiet"};

// Players "Writer0", "Writer1", ... signed in; the list ends at the first refused sign-in.
std::vector<TSTestClient> signedInWriters(int port, int count) {
  std::vector<TSTestClient> players;
  for (int i = 0; i < count; ++i) {
    players.emplace_back(port);
    if (!players.back().signIn("Writer" + std::to_string(i))) {
      players.pop_back();
      break;
    }
  }
  return players;
}

// Polls until `done` or `limit` has passed; whether it is done.
bool waitFor(const std::function<bool()>& done, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return done();
}

class Faults : public BackendTest {};

TEST_P(Faults, ASigkilledServerKeepsEveryAcknowledgedWrite) {
  std::string db = database();
  if (db == "unavailable") GTEST_SKIP() << "PostgreSQL is not installed";
  auto dir = folder_.path() / "server";
  auto server = std::make_unique<TSTestServer>(dir, db, 0, kUnlimited);
  ASSERT_TRUE(server->running()) << server->log();
  const int port = server->port();
  constexpr int kWriters = 8;
  std::vector<TSTestClient> players = signedInWriters(port, kWriters);
  ASSERT_EQ(players.size(), size_t{kWriters});
  // Each writer raises its score until the server stops answering; what was acknowledged is
  // noted before the next write goes out.
  std::vector<int64_t> acknowledged(kWriters, 0);
  std::atomic<int> writes{0};
  std::vector<std::thread> writers;
  for (int i = 0; i < kWriters; ++i) {
    writers.emplace_back([&, i] {
      for (int64_t v = 1; v < 100000; ++v) {
        TSTestAnswer a = players[i].post(kScores, {{"value", v}},
                                         "writer-" + std::to_string(i) + "-" + std::to_string(v));
        if (a.status != 201) return;
        acknowledged[i] = a.body["best"];
        ++writes;
      }
    });
  }
  EXPECT_TRUE(waitFor([&] { return writes >= 200; }, std::chrono::seconds(20)));
  server->kill();
  for (auto& w : writers) w.join();

  server = std::make_unique<TSTestServer>(dir, db, port);
  ASSERT_TRUE(server->running()) << server->log();
  for (int i = 0; i < kWriters; ++i) {
    TSTestAnswer rank = players[i].get("/v1/leaderboards/TS_HIGHSCORE/rank");
    if (acknowledged[i] == 0) continue;
    ASSERT_EQ(rank.status, 200) << "writer " << i;
    EXPECT_GE(rank.body["value"].get<int64_t>(), acknowledged[i]) << "writer " << i;
  }
}

TEST_P(Faults, AGracefulStopAnswersWhatItTookIn) {
  std::string db = database();
  if (db == "unavailable") GTEST_SKIP() << "PostgreSQL is not installed";
  auto dir = folder_.path() / "server";
  auto server = std::make_unique<TSTestServer>(dir, db, 0, kUnlimited);
  ASSERT_TRUE(server->running());
  const int port = server->port();
  TSTestClient ana(port);
  ASSERT_TRUE(ana.signIn("Ana"));
  std::atomic<int64_t> acknowledged{0};
  std::thread writer([&] {
    for (int64_t v = 1; v < 100000; ++v) {
      TSTestAnswer a = ana.post(kScores, {{"value", v}});
      if (a.status != 201) return;
      acknowledged = v;
    }
  });
  waitFor([&] { return acknowledged >= 50; }, std::chrono::seconds(20));
  EXPECT_EQ(server->stop(), 0);
  writer.join();
  server = std::make_unique<TSTestServer>(dir, db, port);
  ASSERT_TRUE(server->running());
  EXPECT_GE(ana.get("/v1/leaderboards/TS_HIGHSCORE/rank").body["value"].get<int64_t>(),
            acknowledged.load());
}

INSTANTIATE_TEST_SUITE_P(Backends, Faults,
                         testing::Values(TSBackend::SQLite, TSBackend::PostgreSQL), backendName);

// The database goes away under writers and comes back: requests meanwhile fail, every pooled
// connection is opened again, and every acknowledged write is still there.
TEST(RestartedDatabase, TheServerAnswersAgainAndKeepsEveryAcknowledgedWrite) {
  auto pg = TSTestPostgres::start();  // its own cluster: the test restarts it
  if (!pg) GTEST_SKIP() << "PostgreSQL is not installed";
  TSTestFolder folder;
  TSTestServer server(folder.path(), pg->conninfo(), 0, kUnlimited);
  ASSERT_TRUE(server.running()) << server.log();
  constexpr int kWriters = 6;
  std::vector<TSTestClient> players = signedInWriters(server.port(), kWriters);
  ASSERT_EQ(players.size(), size_t{kWriters});
  // Each writer raises its score, noting what was acknowledged, and goes on through failures;
  // the writes after the restart are counted apart.
  std::vector<int64_t> acknowledged(kWriters, 0);
  std::vector<int> afterRestart(kWriters, 0), failed(kWriters, 0);
  std::atomic<bool> restarted{false}, stop{false};
  std::atomic<int> writes{0};
  std::vector<std::thread> writers;
  for (int i = 0; i < kWriters; ++i) {
    writers.emplace_back([&, i] {
      for (int64_t v = 1; !stop && v < 1000000; ++v) {
        TSTestAnswer a = players[i].post(kScores, {{"value", v}});
        if (a.status != 201) {
          ++failed[i];
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
          continue;
        }
        acknowledged[i] = a.body["best"];
        ++writes;
        if (restarted) ++afterRestart[i];
      }
    });
  }
  EXPECT_TRUE(waitFor([&] { return writes >= 100; }, std::chrono::seconds(30)));
  ASSERT_TRUE(pg->restart());
  restarted = true;
  // Enough writes afterwards that every pooled connection has been used again.
  EXPECT_TRUE(waitFor(
      [&] {
        return std::all_of(afterRestart.begin(), afterRestart.end(), [](int n) { return n >= 40; });
      },
      std::chrono::seconds(30)));
  stop = true;
  for (auto& w : writers) w.join();
  for (int i = 0; i < kWriters; ++i) {
    SCOPED_TRACE("writer " + std::to_string(i));
    EXPECT_GE(afterRestart[i], 40);
    TSTestAnswer rank = players[i].get("/v1/leaderboards/TS_HIGHSCORE/rank");
    ASSERT_EQ(rank.status, 200);
    EXPECT_GE(rank.body["value"].get<int64_t>(), acknowledged[i]);
  }
  EXPECT_EQ(TSTestClient(server.port()).get("/health").status, 200);
}

// After a restart each pooled connection opens again on its next request and that request is
// answered; a database that then refuses writes is reported by /health, which a bare read would
// not see.
TEST(RestartedDatabase, EveryPooledConnectionReconnectsAndHealthProbesAWrite) {
  auto pg = TSTestPostgres::start();
  if (!pg) GTEST_SKIP() << "PostgreSQL is not installed";
  TSTestFolder folder;
  std::vector<std::string> options = kUnlimited;
  options.insert(options.end(), {"--threads", "4"});
  TSTestServer server(folder.path(), pg->conninfo(), 0, options);
  ASSERT_TRUE(server.running()) << server.log();
  std::vector<TSTestClient> players = signedInWriters(server.port(), 8);
  ASSERT_EQ(players.size(), 8u);
  auto allAtOnce = [&](const std::string& path) {
    std::vector<int> statuses(players.size());
    std::vector<std::thread> readers;
    for (size_t i = 0; i < players.size(); ++i)
      readers.emplace_back([&, i] { statuses[i] = players[i].get(path).status; });
    for (auto& r : readers) r.join();
    return statuses;
  };
  allAtOnce("/v1/me");  // every pooled connection in use once
  ASSERT_TRUE(pg->restart());
  for (int status : allAtOnce("/v1/me")) EXPECT_EQ(status, 200);
  for (int status : allAtOnce("/health")) EXPECT_EQ(status, 200);

  TSPostgresConnection admin(pg->conninfo());
  admin.script("ALTER SYSTEM SET default_transaction_read_only = on");
  admin.script("SELECT pg_reload_conf()");
  TSTestAnswer refusing;
  EXPECT_TRUE(
      waitFor([&] { return (refusing = TSTestClient(server.port()).get("/health")).status == 503; },
              std::chrono::seconds(10)));
  EXPECT_EQ(refusing.body["status"], "the database refuses writes");
  EXPECT_EQ(players[0].get("/v1/me").status, 200);  // reads still answer
  admin.script("ALTER SYSTEM RESET default_transaction_read_only");
  admin.script("SELECT pg_reload_conf()");
  EXPECT_TRUE(waitFor([&] { return TSTestClient(server.port()).get("/health").status == 200; },
                      std::chrono::seconds(10)));
}

// The lock that keeps a server with its ranks in its process alone on its database lives in a
// session, which a restart of the database ends: the server takes it again, so a server that
// would share the database through Redis is still refused afterwards.
TEST(RestartedDatabase, TheServerTakesItsRanksLockAgain) {
  auto pg = TSTestPostgres::start();  // its own cluster: the test restarts it
  if (!pg) GTEST_SKIP() << "PostgreSQL is not installed";
  TSTestFolder folder;
  TSTestServer alone(folder.path() / "alone", pg->conninfo());
  ASSERT_TRUE(alone.running()) << alone.log();
  ASSERT_TRUE(pg->restart());
  EXPECT_TRUE(waitFor([&] { return alone.log().find("lock was taken again") != std::string::npos; },
                      std::chrono::seconds(20)))
      << alone.log();
  const std::string redis = "redis://127.0.0.1:" + std::to_string(TSFreePort());
  TSTestServer beside(folder.path() / "beside", pg->conninfo(), 0, {"--redis", redis});
  EXPECT_FALSE(beside.running());
  EXPECT_NE(beside.log().find("in its own process"), std::string::npos) << beside.log();
  EXPECT_EQ(TSTestClient(alone.port()).get("/health").status, 200);
}

// Servers sharing a database share their ranks through Redis; one that would keep them in its
// own process is refused beside them, as it would not see their writes (and the other way).
TEST(SharedDatabase, ThreeServersOnOnePostgresAnswerTheSameRanks) {
  TSTestPostgres* pg = sharedPostgres();
  auto redis = TSTestRedis::start();
  if (!pg || !redis) GTEST_SKIP() << "PostgreSQL or redis-server is not installed";
  std::string db = pg->freshDatabase("shared");
  TSTestFolder folder;
  {
    TSTestServer alone(folder.path() / "alone", db);
    ASSERT_TRUE(alone.running()) << alone.log();
    TSTestServer beside(folder.path() / "beside", db, 0,
                        {"--accept-unverified", "--redis", redis->url()});
    EXPECT_FALSE(beside.running());
    EXPECT_NE(beside.log().find("in its own process"), std::string::npos) << beside.log();
  }
  std::vector<std::unique_ptr<TSTestServer>> servers;
  for (int i = 0; i < 3; ++i) {
    servers.push_back(std::make_unique<TSTestServer>(
        folder.path() / std::to_string(i), db, 0,
        std::vector<std::string>{"--accept-unverified", "--redis", redis->url()}));
    ASSERT_TRUE(servers.back()->running()) << servers.back()->log();
  }
  {
    TSTestServer inProcess(folder.path() / "in-process", db);
    EXPECT_FALSE(inProcess.running());
    EXPECT_NE(inProcess.log().find("need the same --redis URL"), std::string::npos)
        << inProcess.log();
  }
  // Players sign in on one server and submit through another.
  std::vector<TSTestClient> players;
  for (int i = 0; i < 12; ++i) {
    TSTestClient c(servers[i % 3]->port());
    ASSERT_TRUE(c.signIn("P" + std::to_string(i)));
    TSTestClient through(servers[(i + 1) % 3]->port());
    through.setCredentials(c.playerID(), c.token());
    ASSERT_EQ(through.post(kScores, {{"value", (i * 37) % 10 * 100}}).status, 201);
    players.push_back(through);
  }
  json firstTop;
  for (int s = 0; s < 3; ++s) {
    TSTestClient reader(servers[s]->port());
    reader.setCredentials(players[0].playerID(), players[0].token());
    json top = reader.get("/v1/leaderboards/TS_HIGHSCORE/top?limit=12").body["scores"];
    ASSERT_EQ(top.size(), 12u);
    if (s == 0) firstTop = top;
    EXPECT_EQ(top, firstTop) << "server " << s;
    for (const auto& p : players) {
      TSTestClient asPlayer(servers[s]->port());
      asPlayer.setCredentials(p.playerID(), p.token());
      TSTestClient onFirst(servers[0]->port());
      onFirst.setCredentials(p.playerID(), p.token());
      EXPECT_EQ(asPlayer.get("/v1/leaderboards/TS_HIGHSCORE/rank").body,
                onFirst.get("/v1/leaderboards/TS_HIGHSCORE/rank").body);
    }
  }
}

}  // namespace
