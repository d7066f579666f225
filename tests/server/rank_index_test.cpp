// Ranks and pages from the ordered index, in the process and in a real Redis on loopback,
// checked against the database's own counting and across several server processes.
#include <atomic>
#include <filesystem>
#include <mutex>
#include <random>
#include <thread>

#include "server/migrations.h"
#include "server/sqlite_connection.h"
#include "server/token.h"
#include "tests/server/backend_fixture.h"

using nlohmann::json;

namespace {

constexpr const char* kBoard = "/v1/leaderboards/TS_HIGHSCORE/";
constexpr const char* kToken = "token-of-every-loaded-player";
const std::vector<std::string> kNoLimits = {"--accept-unverified", "--player-rate", "0",
                                            "--address-rate", "0"};

std::string idOf(int i) {
  char id[32];
  std::snprintf(id, sizeof id, "P%016x", i * 2654435761u);
  return id;
}

// A board of `players` players written straight into a new SQLite database: few distinct values
// and times, so that ties in value and in time are common. Every tenth player has no score.
void loadBoard(const std::filesystem::path& dir, int players) {
  std::filesystem::create_directories(dir);
  TSSqliteConnection c((dir / "tessilo.sqlite3").string(), std::make_shared<std::mutex>());
  TSMigrate(c);
  std::mt19937 random(24);
  c.begin();
  for (int i = 0; i < players; ++i) {
    c.run(
        "INSERT INTO players (id, alias, token_hash, friend_code, created_at) "
        "VALUES ($1, $2, $3, $4, 0)",
        {idOf(i), "A" + std::to_string(i), TSTokenHash(kToken), "C" + std::to_string(i)});
    if (i % 10 == 9) continue;
    c.run(
        "INSERT INTO scores (leaderboard, player_id, value, verified, updated_at) "
        "VALUES ('TS_HIGHSCORE', $1, $2, 1, $3)",
        {idOf(i), static_cast<int64_t>(random() % 300), static_cast<int64_t>(random() % 20)});
  }
  c.commit();
}

// The database's own answers, counted as the service did before it had an index.
struct Counted {
  TSSqliteConnection c;
  explicit Counted(const std::filesystem::path& dir)
      : c((dir / "tessilo.sqlite3").string(), std::make_shared<std::mutex>()) {}
  int64_t count(const std::string& where, const std::vector<TSSqlValue>& values) {
    return c
        .run("SELECT COUNT(*) FROM scores WHERE leaderboard = 'TS_HIGHSCORE' " + where, values)[0]
        .integer(0);
  }
  // {playerID, value, rank} of a page of the board's order.
  json page(int64_t offset, int64_t limit) {
    json out = json::array();
    for (const auto& row : c.run("SELECT player_id, value FROM scores WHERE leaderboard = "
                                 "'TS_HIGHSCORE' ORDER BY value DESC, updated_at, player_id "
                                 "LIMIT $1 OFFSET $2",
                                 {limit, offset})) {
      int64_t rank = 1 + count("AND value > $1", {row.integer(1)});
      out.push_back({row.text(0), row.integer(1), rank});
    }
    return out;
  }
  // The place of a player's entry in the order, or -1.
  int64_t place(const std::string& id) {
    auto me = c.run("SELECT value, updated_at FROM scores WHERE player_id = $1", {id});
    if (me.empty()) return -1;
    return count(
        "AND (value > $1 OR (value = $1 AND (updated_at < $2 OR (updated_at = $2 AND "
        "player_id < $3))))",
        {me[0].integer(0), me[0].integer(1), id});
  }
};

json pageOf(const TSTestAnswer& a) {
  json out = json::array();
  for (const auto& s : a.body["scores"]) out.push_back({s["playerID"], s["value"], s["rank"]});
  return out;
}

TEST(RankIndex, RanksAndPagesMatchTheDatabasesCountingInProcessAndInRedis) {
  auto redis = TSTestRedis::start();
  if (!redis) GTEST_SKIP() << "redis-server is not installed";
  constexpr int kPlayers = 3000;
  TSTestFolder folder;
  loadBoard(folder.path() / "memory", kPlayers);
  std::filesystem::copy(folder.path() / "memory", folder.path() / "redis");
  Counted db(folder.path() / "memory");
  const int64_t entries = db.count("", {});

  // Both servers load the board from the database when they start.
  std::vector<std::string> withRedis = kNoLimits;
  withRedis.insert(withRedis.end(), {"--redis", redis->url()});
  TSTestServer inProcess(folder.path() / "memory", "", 0, kNoLimits);
  TSTestServer shared(folder.path() / "redis", "", 0, withRedis);
  ASSERT_TRUE(inProcess.running()) << inProcess.log();
  ASSERT_TRUE(shared.running()) << shared.log();

  for (const TSTestServer* server : {&inProcess, &shared}) {
    SCOPED_TRACE(server == &inProcess ? "in process" : "Redis");
    TSTestClient client(server->port());
    client.setCredentials(idOf(0), kToken);
    for (int64_t offset : {int64_t{0}, int64_t{37}, int64_t{1499}, entries - 5, entries + 10}) {
      TSTestAnswer top =
          client.get(std::string(kBoard) + "top?limit=100&offset=" + std::to_string(offset));
      ASSERT_EQ(top.status, 200);
      EXPECT_EQ(pageOf(top), db.page(offset, 100)) << "offset " << offset;
      EXPECT_EQ(top.body["entries"], entries);
    }
    for (int i = 0; i < kPlayers; i += 19) {
      client.setCredentials(idOf(i), kToken);
      TSTestAnswer rank = client.get(std::string(kBoard) + "rank");
      int64_t place = db.place(idOf(i));
      if (place < 0) {
        EXPECT_EQ(rank.status, 404) << idOf(i);
        continue;
      }
      ASSERT_EQ(rank.status, 200);
      // The best and alias as the database holds them, from the index and the caches.
      EXPECT_EQ(json::array({rank.body["playerID"], rank.body["value"], rank.body["rank"]}),
                db.page(place, 1)[0]);
      EXPECT_EQ(rank.body["alias"], "A" + std::to_string(i));
      EXPECT_EQ(rank.body["rank"],
                1 + db.count("AND value > $1", {rank.body["value"].get<int64_t>()}));
      TSTestAnswer around = client.get(std::string(kBoard) + "around?radius=3");
      int64_t start = std::max<int64_t>(0, place - 3);
      EXPECT_EQ(pageOf(around), db.page(start, place - start + 4)) << idOf(i);
      EXPECT_EQ(around.body["player"]["rank"], rank.body["rank"]);
    }
  }
}

TEST(RankIndex, AServerToldToUseAnUnreachableRedisRefusesToStart) {
  TSTestFolder folder;
  TSTestServer server(folder.path() / "server", "", 0,
                      {"--redis", "redis://127.0.0.1:" + std::to_string(TSFreePort())});
  EXPECT_FALSE(server.running());
  EXPECT_NE(server.log().find("cannot reach Redis"), std::string::npos) << server.log();
}

// A Redis that asks for a password: the right one is sent and never logged, a wrong one stops
// the server before it listens.
TEST(RankIndex, TheRedisPasswordIsSentAndNeverLogged) {
  auto redis = TSTestRedis::start();
  if (!redis) GTEST_SKIP() << "redis-server is not installed";
  const std::string password = "pass-word-of-the-ranks";
  redis->command({"CONFIG", "SET", "requirepass", password});
  std::string hostPort = redis->url().substr(std::string("redis://").size());
  TSTestFolder folder;
  {
    TSTestServer wrong(folder.path() / "wrong", "", 0,
                       {"--redis", "redis://:not-" + password + "@" + hostPort});
    EXPECT_FALSE(wrong.running());
  }
  std::vector<std::string> options = kNoLimits;
  options.insert(options.end(), {"--redis", "redis://:" + password + "@" + hostPort});
  TSTestServer server(folder.path() / "right", "", 0, options);
  ASSERT_TRUE(server.running()) << server.log();
  TSTestClient client(server.port());
  ASSERT_TRUE(client.signIn("Ana"));
  ASSERT_EQ(client.post(std::string(kBoard) + "scores", {{"value", 70}}).status, 201);
  EXPECT_EQ(client.get(std::string(kBoard) + "rank").body["rank"], 1);
  EXPECT_EQ(server.log().find(password), std::string::npos) << server.log();
}

// While another process holds the rebuild of a board, a server listens: it answers its health,
// and rank reads and scores "try again" (503 with Retry-After) rather than counting the board
// or holding the request; once the rebuild is its own to make, the ranks are the database's.
TEST(RankIndex, AServerListensAndSaysTryAgainWhileItsRanksAreLoaded) {
  auto redis = TSTestRedis::start();
  if (!redis) GTEST_SKIP() << "redis-server is not installed";
  TSTestFolder folder;
  loadBoard(folder.path() / "server", 300);
  Counted db(folder.path() / "server");
  const std::string claim = "tessilo:rank:{TS_HIGHSCORE}:claim";
  redis->command({"SET", claim, "another-process", "PX", "60000"});
  std::vector<std::string> options = kNoLimits;
  options.insert(options.end(), {"--redis", redis->url()});
  TSTestServer server(folder.path() / "server", "", 0, options);
  ASSERT_TRUE(server.running()) << server.log();

  TSTestClient client(server.port());
  EXPECT_EQ(client.get("/health").status, 200);
  client.setCredentials(idOf(0), kToken);
  for (const char* read : {"rank", "top?limit=5", "around?radius=2"}) {
    TSTestAnswer loading = client.get(std::string(kBoard) + read);
    EXPECT_EQ(loading.status, 503) << read;
    EXPECT_EQ(loading.headers["Retry-After"], "2") << read;
  }
  EXPECT_EQ(
      client.post(std::string(kBoard) + "scores", {{"value", 999}}, "score-while-loading").status,
      503);

  redis->command({"DEL", claim});
  TSTestAnswer rank;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while ((rank = client.get(std::string(kBoard) + "rank")).status == 503 &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(rank.status, 200) << server.log();
  EXPECT_EQ(json::array({rank.body["playerID"], rank.body["value"], rank.body["rank"]}),
            db.page(db.place(idOf(0)), 1)[0]);
  // The score sent again under its key counts once, ranked first.
  TSTestAnswer again =
      client.post(std::string(kBoard) + "scores", {{"value", 999}}, "score-while-loading");
  EXPECT_EQ(again.status, 201);
  EXPECT_EQ(again.body["rank"], 1);
}

// Writers on three servers that share one PostgreSQL database and one Redis, while Redis is
// flushed and then restarted empty: every acknowledged best is ranked, the same on each server.
TEST(RankIndex, ThreeServersAgreeThroughAFlushAndARestartOfRedisUnderWriters) {
  TSTestPostgres* pg = sharedPostgres();
  auto redis = TSTestRedis::start();
  if (!pg || !redis) GTEST_SKIP() << "PostgreSQL or redis-server is not installed";
  const std::string database = pg->freshDatabase("ranks");
  TSTestFolder folder;
  std::vector<std::string> options = kNoLimits;
  options.insert(options.end(), {"--redis", redis->url()});
  std::vector<std::unique_ptr<TSTestServer>> servers;
  for (int i = 0; i < 3; ++i) {
    servers.push_back(std::make_unique<TSTestServer>(folder.path() / ("s" + std::to_string(i)),
                                                     database, 0, options));
    ASSERT_TRUE(servers.back()->running()) << servers.back()->log();
  }

  constexpr int kWriters = 12, kWrites = 30;
  std::vector<TSTestClient> writers;
  for (int i = 0; i < kWriters; ++i) {
    writers.emplace_back(servers[i % 3]->port());
    ASSERT_TRUE(writers.back().signIn("W" + std::to_string(i)));
  }
  std::vector<int64_t> best(kWriters, -1);
  std::atomic<int> written{0};
  std::vector<std::thread> threads;
  for (int w = 0; w < kWriters; ++w) {
    threads.emplace_back([&, w] {
      std::mt19937 random(w);
      for (int n = 0; n < kWrites; ++n) {
        int64_t value = random() % 50;  // ties across writers
        // An honest client tries again with the same key until it is answered.
        for (int attempt = 0; attempt < 200; ++attempt) {
          TSTestAnswer a = writers[w].post(std::string(kBoard) + "scores", {{"value", value}},
                                           "write-" + std::to_string(n) + "-key");
          if (a.status == 201 || a.status == 200) {
            best[w] = a.body["best"];
            break;
          }
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ++written;
      }
    });
  }
  auto waitFor = [&](int count) {
    while (written < count) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  };
  waitFor(kWriters * kWrites / 3);
  EXPECT_NE(redis->command({"FLUSHALL"}).find("OK"), std::string::npos);
  waitFor(kWriters * kWrites * 2 / 3);
  ASSERT_TRUE(redis->restart());
  for (auto& t : threads) t.join();

  json firstTop;
  for (const auto& server : servers) {
    TSTestClient reader(server->port());
    reader.setCredentials(writers[0].playerID(), writers[0].token());
    TSTestAnswer top = reader.get(std::string(kBoard) + "top?limit=100");
    ASSERT_EQ(top.status, 200) << server->log();
    EXPECT_EQ(top.body["entries"], kWriters);
    if (firstTop.is_null()) firstTop = top.body["scores"];
    EXPECT_EQ(top.body["scores"], firstTop);
    for (int w = 0; w < kWriters; ++w) {
      reader.setCredentials(writers[w].playerID(), writers[w].token());
      int64_t above =
          std::count_if(best.begin(), best.end(), [&](int64_t b) { return b > best[w]; });
      TSTestAnswer rank = reader.get(std::string(kBoard) + "rank");
      EXPECT_EQ(rank.body["value"], best[w]);
      EXPECT_EQ(rank.body["rank"], above + 1) << "writer " << w;
    }
  }
}

}  // namespace
