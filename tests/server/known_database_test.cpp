// A database of the previous schema version, with the rows a server of 1f14ea7 wrote
// (tests/server/known/README.md): today's server migrates it and serves what it holds.
#include <gtest/gtest.h>

#include <filesystem>

#include "server/connection_pool.h"
#include "server/memory_rank_index.h"
#include "server/migrations.h"
#include "server/service_store.h"
#include "server/sqlite_connection.h"
#include "server/token.h"
#include "tests/server/test_processes.h"

using nlohmann::json;

namespace {

namespace fs = std::filesystem;

struct KnownPlayer {
  const char* id;
  const char* token;
  const char* alias;
  const char* friendCode;
};

constexpr KnownPlayer kAnn{"P1e8158a2711027c3",
                           "98698abe7356f4f6fc7dee22fe95d3d070e8d09194a39388c4689d9e7b99dede",
                           "Ann", "86KUY6YJ"};
constexpr KnownPlayer kBea{"Pe45a3190f9523859",
                           "bf962043e83a2b1a7cc9aba628b34af45524c99be586acb174ebb398bd72fc2c",
                           "Bea", "NKT6SYRM"};

TSTestClient signedIn(const TSTestServer& server, const KnownPlayer& p) {
  TSTestClient client(server.port());
  client.setCredentials(p.id, p.token);
  return client;
}

class KnownDatabase : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dataDir());
    fs::copy_file(fs::path(TESSILO_SERVER_KNOWN) / "schema1.sqlite3", database());
  }
  fs::path dataDir() const { return folder_.path() / "server"; }
  fs::path database() const { return dataDir() / "tessilo.sqlite3"; }
  TSTestFolder folder_;
};

TEST_F(KnownDatabase, MigratesFromVersionOneKeepingEveryRow) {
  TSSqliteConnection connection(database().string(), std::make_shared<std::mutex>());
  auto versions = connection.run("SELECT version FROM schema_version ORDER BY version", {});
  ASSERT_EQ(versions.size(), 1u);
  EXPECT_EQ(versions[0].integer(0), 1);

  // Every later step runs once, in order.
  const int latest = TSLatestSchemaVersion();
  EXPECT_EQ(TSMigrate(connection), latest);
  versions = connection.run("SELECT version FROM schema_version ORDER BY version", {});
  ASSERT_EQ(versions.size(), static_cast<size_t>(latest));
  for (int v = 1; v <= latest; ++v) EXPECT_EQ(versions[v - 1].integer(0), v);
  const struct {
    const char* table;
    int64_t rows;
  } counts[] = {{"players", 3},       {"friends", 2},  {"scores", 3},
                {"achievements", 41}, {"receipts", 9}, {"challenges", 0}};
  for (const auto& c : counts) {
    const auto rows = connection.run(std::string("SELECT COUNT(*) FROM ") + c.table, {});
    EXPECT_EQ(rows.at(0).integer(0), c.rows) << c.table;
  }
  EXPECT_EQ(TSMigrate(connection), latest);  // a second start changes nothing
}

TEST_F(KnownDatabase, TheServerAnswersFromItAndWritesTheNewTable) {
  TSTestServer server(dataDir(), "", 0, {});
  ASSERT_TRUE(server.running()) << server.log();
  TSTestClient ann = signedIn(server, kAnn), bea = signedIn(server, kBea);

  // The tokens still sign in: only their hashes were kept.
  TSTestAnswer me = ann.get("/v1/me");
  ASSERT_EQ(me.status, 200) << me.body.dump();
  EXPECT_EQ(me.body["alias"], kAnn.alias);
  EXPECT_EQ(me.body["friendCode"], kAnn.friendCode);

  TSTestAnswer top = ann.get("/v1/leaderboards/TS_HIGHSCORE/top?limit=10");
  ASSERT_EQ(top.status, 200);
  const json& scores = top.body["scores"];
  ASSERT_EQ(scores.size(), 3u) << top.body.dump();
  const struct {
    const char* alias;
    int64_t value;
  } ranked[] = {{"Ann", 23936}, {"Bea", 7782}, {"Cy", 1516}};
  for (size_t i = 0; i < scores.size(); ++i) {
    EXPECT_EQ(scores[i]["alias"], ranked[i].alias);
    EXPECT_EQ(scores[i]["value"], ranked[i].value);
    EXPECT_EQ(scores[i]["rank"], static_cast<int>(i) + 1);
  }

  TSTestAnswer friends = ann.get("/v1/friends");
  ASSERT_EQ(friends.body["friends"].size(), 1u) << friends.body.dump();
  EXPECT_EQ(friends.body["friends"][0]["alias"], kBea.alias);

  double combo = -1, games = -1;
  const TSTestAnswer achievements = ann.get("/v1/achievements");
  for (const auto& a : achievements.body["achievements"]) {
    if (a["identifier"] == "N1_COMBO") combo = a["percent"];
    if (a["identifier"] == "PLAY_N1_GAMES") games = a["percent"];
  }
  EXPECT_EQ(combo, 100.0);
  EXPECT_NEAR(games, 0.666666682809591, 1e-12);

  // The table of the new step takes challenges between the old friends.
  TSTestAnswer sent =
      ann.post("/v1/challenges",
               {{"leaderboard", "TS_HIGHSCORE"}, {"to", {kBea.id}}, {"message", "Beat it"}});
  EXPECT_EQ(sent.status, 201) << sent.body.dump();
  TSTestAnswer received = bea.get("/v1/challenges?box=received");
  ASSERT_EQ(received.body["challenges"].size(), 1u) << received.body.dump();
  EXPECT_EQ(received.body["challenges"][0]["value"], 23936);
}

// The kept hash signs its player in; a hash that differs in any one place, the last as well as
// the first, or is one shorter, does not (two tokens' hashes this close cannot be made through
// the service, so the store is asked directly).
TEST_F(KnownDatabase, OnlyTheExactKeptHashSignsIn) {
  const auto lock = std::make_shared<std::mutex>();
  TSConnectionPool pool(
      [&] { return std::make_unique<TSSqliteConnection>(database().string(), lock); }, 1);
  TSMigrate(*pool.borrow());
  TSMemoryRankIndex ranks;
  TSServiceStore store(pool, ranks);
  const std::string kept = TSTokenHash(kAnn.token);
  ASSERT_EQ(kept.size(), 64u);
  const auto ann = store.authenticate(kAnn.id, kept);
  ASSERT_TRUE(ann);
  EXPECT_EQ(ann->alias, kAnn.alias);

  auto changedAt = [&kept](size_t i) {
    std::string hash = kept;
    hash[i] = hash[i] == '0' ? '1' : '0';
    return hash;
  };
  for (const std::string& near : {changedAt(0), changedAt(31), changedAt(63), kept.substr(0, 63),
                                  kept + "0", std::string()}) {
    SCOPED_TRACE(near);
    EXPECT_FALSE(store.authenticate(kAnn.id, near));
  }
  EXPECT_FALSE(store.authenticate(kBea.id, kept));  // another player's hash
}

// Signing in fills a bounded cache of verified hashes: with room for one player, each sign-in
// pushes the other out, and a wrong hash is refused whether its player is cached or not.
TEST_F(KnownDatabase, ACachedHashSignsInOnlyItsOwnPlayer) {
  const auto lock = std::make_shared<std::mutex>();
  TSConnectionPool pool(
      [&] { return std::make_unique<TSSqliteConnection>(database().string(), lock); }, 1);
  TSMigrate(*pool.borrow());
  TSMemoryRankIndex ranks;
  TSServiceStore store(pool, ranks, 1);
  const std::string ann = TSTokenHash(kAnn.token);
  const std::string bea = TSTokenHash(kBea.token);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_FALSE(store.authenticate(kAnn.id, bea));
    ASSERT_TRUE(store.authenticate(kAnn.id, ann));
    EXPECT_FALSE(store.authenticate(kAnn.id, bea));  // now from the cache
    EXPECT_FALSE(store.authenticate(kBea.id, ann));
    const auto signedBea = store.authenticate(kBea.id, bea);
    ASSERT_TRUE(signedBea);
    EXPECT_EQ(signedBea->alias, kBea.alias);
    EXPECT_FALSE(store.authenticate(kBea.id, ann));
    EXPECT_EQ(store.authenticate(kAnn.id, ann)->friendCode, kAnn.friendCode);
  }
}

}  // namespace
