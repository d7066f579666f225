// The service's API on both backends, through a real server process on loopback.
#include <httplib.h>

#include <fstream>

#include "tests/server/backend_fixture.h"

using nlohmann::json;

namespace {

// Starts a server process for each test and speaks HTTP to it as signed-in players, checking
// status codes and JSON answers. The API tests run once per storage backend, and those on
// PostgreSQL are skipped where it is not installed; the operation tests start their own servers on
// SQLite. Each test has its own folder or database, so it begins without players or scores. Within
// a test the order of requests matters, since later expectations rest on what earlier ones wrote.
constexpr const char* kScores = "/v1/leaderboards/TS_HIGHSCORE/scores";

class ServiceAPI : public BackendTest {
 protected:
  void SetUp() override {
    server_ = startServer();
    // startServer returns null when there is no PostgreSQL. A skip in SetUp also keeps the test
    // body from running, so the tests use server_ without checking it.
    if (!server_) GTEST_SKIP() << "PostgreSQL is not installed";
    ASSERT_TRUE(server_->running()) << server_->log();
  }
  TSTestClient player(const std::string& name) {
    TSTestClient c(server_->port());
    // The function returns a value, so it cannot use ASSERT; after a failed sign-in the test goes
    // on and its later expectations fail too.
    EXPECT_TRUE(c.signIn(name));
    return c;
  }
  // As a member of the derived class it is destroyed before the base's folder_, so the server goes
  // before the folder that holds its files.
  std::unique_ptr<TSTestServer> server_;
};

TEST_P(ServiceAPI, SignInGivesATokenThatOnlyItsHashIsKeptOf) {
  TSTestClient anonymous(server_->port());
  EXPECT_EQ(anonymous.get("/v1/me").status, 401);
  // The spaces around the name are there to be trimmed: the alias is read back as "Ana".
  TSTestClient ana = player("  Ana  ");
  ASSERT_EQ(ana.token().size(), 64u);
  TSTestAnswer me = ana.get("/v1/me");
  EXPECT_EQ(me.status, 200);
  EXPECT_EQ(me.body["alias"], "Ana");
  EXPECT_EQ(me.body["friendCode"], ana.friendCode());

  TSTestClient forger(server_->port());
  // The player ID is real and the token has the right length of 64, so only its value can give it
  // away.
  forger.setCredentials(ana.playerID(), std::string(64, 'a'));
  EXPECT_EQ(forger.get("/v1/me").status, 401);
  // A quote like this would change the meaning of a query built by pasting text together; here it
  // must count as just another wrong token.
  forger.setCredentials(ana.playerID(), "x' OR '1'='1");
  EXPECT_EQ(forger.get("/v1/me").status, 401);

  // The server is stopped first so that the files are at rest when they are read.
  server_->stop();
  if (GetParam() == TSBackend::SQLite) {
    // Nothing in the database file, its log or the request log holds the token itself.
    for (const char* name : {"tessilo.sqlite3", "tessilo.sqlite3-wal", "server.log"}) {
      // SQLite may remove its -wal file on a clean close; a file that is not there reads as empty
      // and passes.
      std::ifstream in(folder_.path() / "server" / name, std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_EQ(bytes.find(ana.token()), std::string::npos) << name;
    }
  }
}

TEST_P(ServiceAPI, FriendsAreAddedAndRemovedByCode) {
  TSTestClient ana = player("Ana"), bo = player("Bo");
  // The status tells the cases apart: 201 for a new friendship, 200 for one that exists, 400 for
  // the player's own code and 404 for an unknown code.
  TSTestAnswer added = ana.post("/v1/friends", {{"code", bo.friendCode()}});
  EXPECT_EQ(added.status, 201);
  EXPECT_EQ(added.body["alias"], "Bo");
  EXPECT_EQ(ana.post("/v1/friends", {{"code", bo.friendCode()}}).status, 200);  // already
  EXPECT_EQ(ana.post("/v1/friends", {{"code", ana.friendCode()}}).status, 400);
  EXPECT_EQ(ana.post("/v1/friends", {{"code", "NOSUCH22"}}).status, 404);
  // Both sides see the friendship.
  EXPECT_EQ(bo.get("/v1/friends").body["friends"][0]["alias"], "Ana");
  // Ana made the friendship and Bo ends it, for both of them. A second removal finds nothing and
  // gets 404.
  EXPECT_EQ(bo.del("/v1/friends/" + ana.friendCode()).status, 200);
  EXPECT_TRUE(ana.get("/v1/friends").body["friends"].empty());
  EXPECT_EQ(bo.del("/v1/friends/" + ana.friendCode()).status, 404);
}

TEST_P(ServiceAPI, LeaderboardKeepsEachBestAndRanksTiesTogether) {
  std::vector<TSTestClient> players;
  const int64_t values[] = {500, 900, 700, 900, 100};
  for (int i = 0; i < 5; ++i) {
    players.push_back(player("P" + std::to_string(i)));
    TSTestAnswer a = players.back().post(kScores, {{"value", values[i]}});
    ASSERT_EQ(a.status, 201) << a.body.dump();
  }
  // A lower score keeps the best; a higher one raises it.
  EXPECT_EQ(players[0].post(kScores, {{"value", 50}}).body["best"], 500);
  EXPECT_EQ(players[4].post(kScores, {{"value", 800}}).body["best"], 800);

  // The board now reads 900, 900, 800, 700, 500, held by players 1 and 3, then 4, 2 and 0. A tie
  // uses up the places it covers, so the ranks are 1, 1, 3, 4, 5. The limit shortens the list but
  // not the count of entries, which stays 5.
  TSTestAnswer top = players[0].get("/v1/leaderboards/TS_HIGHSCORE/top?limit=3");
  ASSERT_EQ(top.status, 200);
  ASSERT_EQ(top.body["scores"].size(), 3u);
  EXPECT_EQ(top.body["scores"][0]["rank"], 1);
  EXPECT_EQ(top.body["scores"][1]["rank"], 1);  // the two 900s share first place
  EXPECT_EQ(top.body["scores"][2]["value"], 800);
  EXPECT_EQ(top.body["scores"][2]["rank"], 3);
  EXPECT_EQ(top.body["entries"], 5);
  EXPECT_EQ(players[0].get("/v1/leaderboards/TS_HIGHSCORE/rank").body["rank"], 5);

  // A radius of 1 takes one neighbour on each side: player 2 with 700 stands between 800 and 500.
  TSTestAnswer around = players[2].get("/v1/leaderboards/TS_HIGHSCORE/around?radius=1");
  ASSERT_EQ(around.body["scores"].size(), 3u);
  EXPECT_EQ(around.body["scores"][0]["value"], 800);
  EXPECT_EQ(around.body["scores"][1]["playerID"], players[2].playerID());
  EXPECT_EQ(around.body["scores"][2]["value"], 500);

  // Friends only: the player and the player's friends, ranked among themselves.
  players[0].post("/v1/friends", {{"code", players[2].friendCode()}});
  TSTestAnswer friends = players[0].get("/v1/leaderboards/TS_HIGHSCORE/friends");
  // Among the two friends 700 ranks first and 500 second, although they are fourth and fifth on
  // the whole board.
  ASSERT_EQ(friends.body["scores"].size(), 2u);
  EXPECT_EQ(friends.body["scores"][0]["value"], 700);
  EXPECT_EQ(friends.body["scores"][1]["rank"], 2);
  EXPECT_EQ(friends.body["player"]["rank"], 5);  // the whole board's rank beside it
}

TEST_P(ServiceAPI, ARepeatedSubmissionCountsOnce) {
  TSTestClient ana = player("Ana");
  // The third argument is the key that marks a repeated write. A first write answers 201, a repeat
  // 200.
  TSTestAnswer first = ana.post(kScores, {{"value", 300}}, "game-0001");
  EXPECT_EQ(first.status, 201);
  EXPECT_EQ(first.body["repeated"], false);
  // The same key with another body is the same write: the first answer comes back.
  TSTestAnswer again = ana.post(kScores, {{"value", 999}}, "game-0001");
  EXPECT_EQ(again.status, 200);
  EXPECT_EQ(again.body["repeated"], true);
  EXPECT_EQ(again.body["best"], 300);
  // A stored 999 would have raised the best, so reading 300 shows that the second body was
  // dropped.
  EXPECT_EQ(ana.get("/v1/leaderboards/TS_HIGHSCORE/rank").body["value"], 300);
  // Keys are per player: another player's identical key is a write of its own.
  TSTestClient bo = player("Bo");
  EXPECT_EQ(bo.post(kScores, {{"value", 10}}, "game-0001").status, 201);
}

TEST_P(ServiceAPI, AnIdempotencyKeyCountsOnItsOwnRouteOnly) {
  TSTestClient ana = player("Ana");
  TSTestAnswer score = ana.post(kScores, {{"value", 300}}, "key-shared-1");
  ASSERT_EQ(score.status, 201);
  // The same key on another route is another write, with its own answer.
  TSTestAnswer reported = ana.post(
      "/v1/achievements", {{"achievements", {{{"identifier", "PLAY_N1_GAMES"}, {"percent", 100}}}}},
      "key-shared-1");
  EXPECT_EQ(reported.status, 201) << reported.body.dump();
  EXPECT_EQ(reported.body["reported"], 1);
  EXPECT_FALSE(reported.body.contains("best"));
  // Each repeats on its own route.
  EXPECT_EQ(ana.post(kScores, {{"value", 300}}, "key-shared-1").body["repeated"], true);
  EXPECT_EQ(ana.post("/v1/achievements", {{"achievements", json::array()}}, "key-shared-1")
                .body["reported"],
            1);
}

TEST_P(ServiceAPI, AchievementProgressNeverGoesDownAndComesWithTheCatalogue) {
  TSTestClient ana = player("Ana");
  auto report = [&](double percent) {
    return ana.post("/v1/achievements",
                    {{"achievements", {{{"identifier", "PLAY_N1_GAMES"}, {"percent", percent}}}}});
  };
  EXPECT_EQ(report(40).status, 201);
  // A report below the 40 already held is accepted like the others rather than refused.
  EXPECT_EQ(report(20).status, 201);
  EXPECT_EQ(report(250).status, 201);  // clamped to 100
  TSTestAnswer list = ana.get("/v1/achievements");
  // The whole catalogue comes back although one achievement was reported, so this number has to
  // change along with the catalogue.
  ASSERT_EQ(list.body["achievements"].size(), 22u);
  for (const auto& a : list.body["achievements"]) {
    EXPECT_FALSE(a["title"].get<std::string>().empty());
    EXPECT_FALSE(a["description"].get<std::string>().empty());
    if (a["identifier"] == "PLAY_N1_GAMES") {
      EXPECT_EQ(a["percent"], 100.0);
    }
  }
  // An identifier outside the catalogue is refused, not added to it.
  EXPECT_EQ(ana.post("/v1/achievements",
                     {{"achievements", {{{"identifier", "MADE_UP"}, {"percent", 5}}}}})
                .status,
            400);
}

TEST_P(ServiceAPI, ChallengesGoToFriendsWithTheSendersOwnBest) {
  TSTestClient ana = player("Ana"), bo = player("Bo"), stranger = player("Cy");
  // The inner braces make "to" a JSON array with one player ID. The body carries no score: the
  // 4200 that Bo sees below is Ana's best as the server knows it.
  json challenge{{"leaderboard", "TS_HIGHSCORE"},
                 {"to", {bo.playerID()}},
                 {"message", "Can you beat my score?"}};
  // Ana has neither a score nor a friend here, so 409 shows that the score is checked first. With
  // a score posted, the same body gets 403.
  EXPECT_EQ(ana.post("/v1/challenges", challenge).status, 409);  // no score yet
  ana.post(kScores, {{"value", 4200}});
  EXPECT_EQ(ana.post("/v1/challenges", challenge).status, 403);  // not friends
  ana.post("/v1/friends", {{"code", bo.friendCode()}});
  TSTestAnswer sent = ana.post("/v1/challenges", challenge);
  ASSERT_EQ(sent.status, 201) << sent.body.dump();

  TSTestAnswer received = bo.get("/v1/challenges?box=received");
  ASSERT_EQ(received.body["challenges"].size(), 1u);
  EXPECT_EQ(received.body["challenges"][0]["fromAlias"], "Ana");
  EXPECT_EQ(received.body["challenges"][0]["value"], 4200);
  // The after filter leaves out the given id itself, so a client that passes the last id it saw
  // gets only newer challenges.
  int64_t id = received.body["challenges"][0]["id"];
  EXPECT_TRUE(
      bo.get("/v1/challenges?box=received&after=" + std::to_string(id)).body["challenges"].empty());
  EXPECT_EQ(ana.get("/v1/challenges?box=sent").body["challenges"].size(), 1u);
  EXPECT_TRUE(stranger.get("/v1/challenges?box=received").body["challenges"].empty());
}

TEST_P(ServiceAPI, BadInputIsRefusedWithAReason) {
  TSTestClient ana = player("Ana");
  TSTestClient nobody(server_->port());
  struct Case {
    TSTestAnswer answer;
    int status;
  } cases[] = {
      {nobody.post("/v1/players", {{"name", std::string(41, 'x')}}), 400},
      {nobody.post("/v1/players", {{"name", "tab\there"}}), 400},
      {nobody.postText("/v1/players", "{not json"), 400},
      {nobody.post(kScores, {{"value", 1}}), 401},
      {ana.post(kScores, {{"value", -1}}), 400},
      {ana.post(kScores, {{"value", 4294967296LL}}), 400},
      {ana.post(kScores, {{"value", "12"}}), 400},
      {ana.post("/v1/leaderboards/OTHER/scores", {{"value", 1}}), 404},
      {ana.post(kScores, {{"value", 1}}, "bad key!"), 400},
      {ana.post(kScores, {{"value", 1}, {"recording", "***"}}), 400},
      {ana.post(kScores, {{"value", 1}, {"recording", "AAAA"}}), 422},
      {ana.postText("/v1/friends", std::string(2 << 20, ' ')), 413},
      // A field of the wrong JSON type is the client's fault, not worth a retry.
      {nobody.post("/v1/players", {{"name", 5}}), 400},
      {ana.post("/v1/friends", {{"code", json::array()}}), 400},
      {ana.post(kScores, {{"value", 1}, {"recording", 7}}), 400},
      {ana.post("/v1/challenges", {{"to", json::array()}, {"message", 3}}), 400},
      // Names that print nothing or turn the text around them: a C1 control, a zero-width
      // space, a right-to-left override, a byte order mark, a word joiner and a tag.
      {nobody.post("/v1/players", {{"name", "Ana\u0085"}}), 400},
      {nobody.post("/v1/players", {{"name", "A\u200Bna"}}), 400},
      {nobody.post("/v1/players", {{"name", "\u202Eana"}}), 400},
      {nobody.post("/v1/players", {{"name", "\uFEFFAna"}}), 400},
      {nobody.post("/v1/players", {{"name", "An\u2060a"}}), 400},
      {nobody.post("/v1/players", {{"name", "Ana\U000E0041"}}), 400},
      // Bytes that only pose as UTF-8: an overlong slash and a lone surrogate.
      {nobody.postText("/v1/players", "{\"name\":\"a\xC0\xAF\"}"), 400},
      {nobody.postText("/v1/players", "{\"name\":\"a\xED\xA0\x80\"}"), 400},
      // Letters beyond ASCII and symbols stay welcome.
      {nobody.post("/v1/players", {{"name", "Zoë Ørsted 🎲"}}), 201},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(cases[i].answer.status, cases[i].status) << "case " << i;
    if (cases[i].answer.status >= 400 && cases[i].answer.status != 413) {
      EXPECT_TRUE(cases[i].answer.body.contains("error")) << "case " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, ServiceAPI,
                         testing::Values(TSBackend::SQLite, TSBackend::PostgreSQL), backendName);

// Operation, on SQLite only: limits, health, metrics, the request log, the graceful stop.
TEST(ServiceOperation, RateLimitsAnswerTooManyRequests) {
  TSTestFolder folder;
  TSTestServer server(folder.path(), "", 0,
                      {"--accept-unverified", "--player-rate", "2", "--address-rate", "5"});
  ASSERT_TRUE(server.running());
  TSTestClient ana(server.port());
  ASSERT_TRUE(ana.signIn("Ana"));
  int limited = 0;
  // Twelve requests in a row go well past a player rate of 2. How many are refused depends on
  // timing, so the test asks only for more than none.
  for (int i = 0; i < 12; ++i) limited += ana.get("/v1/me").status == 429 ? 1 : 0;
  EXPECT_GT(limited, 0);
  TSTestAnswer refused = ana.get("/v1/me");
  // Enough time may have passed for this request to be let through, so the header is checked only
  // on a refusal.
  if (refused.status == 429) {
    EXPECT_EQ(refused.headers["Retry-After"], "1");
  }
}

// On PostgreSQL a page starts on the event loop and goes on to a worker for the database: its
// player is counted once against the limit however it was answered (a burst of two: the first
// read from the database, the second from the loop and then a worker, the third refused).
TEST(ServiceOperation, AReadSentOnToAWorkerCountsOnceAgainstItsPlayersLimit) {
  TSTestPostgres* pg = sharedPostgres();
  if (!pg) GTEST_SKIP() << "PostgreSQL is not installed";
  TSTestFolder folder;
  TSTestServer server(folder.path(), pg->freshDatabase("limit"), 0,
                      {"--accept-unverified", "--player-rate", "1", "--address-rate", "0"});
  ASSERT_TRUE(server.running()) << server.log();
  TSTestClient ana(server.port());
  ASSERT_TRUE(ana.signIn("Ana"));
  const std::string top = "/v1/leaderboards/TS_HIGHSCORE/top";
  EXPECT_EQ(ana.get(top).status, 200);
  EXPECT_EQ(ana.get(top).status, 200);
  EXPECT_EQ(ana.get(top).status, 429);
}

TEST(ServiceOperation, HealthMetricsAndOneLogLinePerRequest) {
  TSTestFolder folder;
  TSTestServer server(folder.path());
  ASSERT_TRUE(server.running());
  TSTestClient c(server.port());
  EXPECT_EQ(c.get("/health").body["status"], "ok");
  ASSERT_TRUE(c.signIn("Ana"));
  c.post(kScores, {{"value", 10}});
  httplib::Client raw("127.0.0.1", server.port());
  auto metrics = raw.Get("/metrics");
  ASSERT_TRUE(metrics);
  EXPECT_NE(metrics->body.find("\ntessilo_scores_accepted_total 1\n"), std::string::npos);
  EXPECT_NE(metrics->body.find("# TYPE tessilo_requests_total counter\n"), std::string::npos);
  // Prometheus's own checker reads the page as a scraper would; scripts/deps.sh installs it.
  if (TSRun({"sh", "-c", "command -v promtool"}) != 0) {
    ADD_FAILURE() << "promtool is not installed (Debian's prometheus package)";
  } else {
    const auto file = folder.path() / "metrics.txt";
    std::ofstream(file) << metrics->body;
    std::string out;
    EXPECT_EQ(TSRun({"sh", "-c", "promtool check metrics < '" + file.string() + "' 2>&1"}, &out), 0)
        << out << metrics->body;
  }
  EXPECT_EQ(server.stop(), 0);
  std::string log = server.log();
  size_t lines = 0;
  for (size_t at = 0; (at = log.find(" /", at)) != std::string::npos; ++at) ++lines;
  EXPECT_EQ(lines, 4u) << log;  // health, sign-in, score, metrics
  EXPECT_EQ(log.find(c.token()), std::string::npos);
}

TEST(ServiceOperation, ListensOnLoopbackOnlyByDefault) {
  TSTestFolder folder;
  TSTestServer server(folder.path());
  ASSERT_TRUE(server.running());
  // The text stops at the colon because the port after it is not fixed.
  EXPECT_NE(server.log().find("listening on http://127.0.0.1:"), std::string::npos);
}

}  // namespace
