// The game's network client against a real server: sign-in, and the outbox that keeps reports
// through a server that is down (and a game that is restarted) and sends each exactly once.
#include <gtest/gtest.h>
#include <httplib.h>

#include <cctype>

#include "engine/main_queue.h"
#include "online/game_seed.h"
#include "platform/gameservice/headless_service_ui.h"
#include "platform/gameservice/network_game_service.h"
#include "tests/server/test_processes.h"

namespace {

TSNetworkGameService::Timing quick() {
  TSNetworkGameService::Timing t;
  t.requestTimeout = 1;
  t.retryDelay = 0.1;
  t.challengePoll = 60;
  return t;
}

std::string metric(int port, const std::string& name) {
  httplib::Client raw("127.0.0.1", port);
  auto r = raw.Get("/metrics");
  if (!r) return "";
  // The sample's own line, not its HELP or TYPE line.
  const std::string prefix = "\n" + name + " ";
  size_t at = r->body.find(prefix);
  if (at == std::string::npos) return "";
  at += prefix.size();
  return r->body.substr(at, r->body.find('\n', at) - at);
}

class NetworkClient : public testing::Test {
 protected:
  std::shared_ptr<TSNetworkGameService> client(const std::string& url) {
    auto service = TSNetworkGameService::create(url, data_.path(), ui_, queue_, quick());
    service->setAuthenticateHandler(
        [this](std::shared_ptr<TSSignInScreen> screen, std::optional<TSServiceError> error) {
          if (screen) ui_->presentSignInScreen(screen);
          lastError_ = error;
        });
    return service;
  }
  // Turns the clients' answer queue until `done` or the time is up.
  bool pumpUntil(const std::function<bool()>& done, double seconds = 15) {
    return queue_->runUntil(done, seconds);
  }
  TSTestFolder data_, serverData_;
  std::shared_ptr<TSMainQueue> queue_ = std::make_shared<TSMainQueue>();
  std::shared_ptr<TSHeadlessServiceUI> ui_ = std::make_shared<TSHeadlessServiceUI>(queue_);
  std::optional<TSServiceError> lastError_;
};

TEST_F(NetworkClient, SignsInOnceAndKeepsTheAccount) {
  TSTestServer server(serverData_.path());
  ASSERT_TRUE(server.running());
  ui_->setSignInName("Ana");
  auto first = client(server.url());
  EXPECT_EQ(first->nextGameSeed(), std::nullopt);  // no account yet: no game of a player
  ASSERT_TRUE(pumpUntil([&] { return first->isAuthenticated(); }));
  EXPECT_EQ(first->localPlayer().alias, "Ana");
  EXPECT_EQ(ui_->signInScreens().size(), 1u);
  const std::string id = first->localPlayer().playerID;
  EXPECT_EQ(first->nextGameSeed(), TSPlayerGameSeed(id, 1));
  first.reset();
  // The next start signs in with the stored account, without asking for a name, and its games
  // go on from the last game number.
  auto second = client(server.url());
  EXPECT_EQ(second->nextGameSeed(), TSPlayerGameSeed(id, 2));
  ASSERT_TRUE(pumpUntil([&] { return second->isAuthenticated(); }));
  EXPECT_EQ(second->localPlayer().playerID, id);
  EXPECT_EQ(ui_->signInScreens().size(), 1u);
  // The achievements' texts come from the service's catalogue.
  std::vector<TSAchievementDescription> descriptions;
  second->loadAchievementDescriptions([&](auto list, auto) { descriptions = list; });
  ASSERT_TRUE(pumpUntil([&] { return !descriptions.empty(); }));
  EXPECT_EQ(descriptions.size(), 22u);
  EXPECT_EQ(descriptions.back().identifier, "CLEAR_BOARD");
  EXPECT_FALSE(descriptions.back().title.empty());
  // The file holding the token is its owner's alone.
  auto perms = std::filesystem::status(second->stateFile()).permissions();
  EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);
}

TEST_F(NetworkClient, AScoreReportedWhileTheServerIsDownArrivesOnceWhenItIsBack) {
  auto server = std::make_unique<TSTestServer>(serverData_.path());
  ASSERT_TRUE(server->running());
  const int port = server->port();
  const std::string url = server->url();
  auto service = client(url);
  ASSERT_TRUE(pumpUntil([&] { return service->isAuthenticated(); }));
  const std::string me = service->localPlayer().playerID;
  server->stop();

  // Game over with the server away: the report waits in the outbox, also across a restart.
  service->reportScore({"TS_HIGHSCORE", me, "", 4321, 0}, nullptr);
  service->reportAchievements({{"PLAY_N1_GAMES", 2.0, true}}, nullptr);
  service->reportAchievements({{"PLAY_N1_GAMES", 1.0, true}, {"CLEAR_BOARD", 100, true}}, nullptr);
  EXPECT_EQ(service->outboxSize(), 2u);  // the two achievement reports went into one
  pumpUntil([] { return false; }, 0.5);  // a few failed tries
  EXPECT_EQ(service->outboxSize(), 2u);
  service.reset();

  server = std::make_unique<TSTestServer>(serverData_.path(), "", port);
  ASSERT_TRUE(server->running());
  auto restarted = client(url);
  EXPECT_EQ(restarted->outboxSize(), 2u);
  ASSERT_TRUE(pumpUntil([&] { return restarted->outboxSize() == 0 && restarted->isIdle(); }));
  EXPECT_EQ(metric(port, "tessilo_scores_accepted_total"), "1");

  TSLeaderboardScore rank;
  bool loaded = false;
  restarted->loadRank("TS_HIGHSCORE", [&](TSLeaderboardScore s, std::optional<TSServiceError>) {
    rank = s;
    loaded = true;
  });
  ASSERT_TRUE(pumpUntil([&] { return loaded; }));
  EXPECT_EQ(rank.value, 4321);
  std::vector<TSServiceAchievement> achievements;
  loaded = false;
  restarted->loadAchievements([&](auto list, auto) {
    achievements = list;
    loaded = true;
  });
  ASSERT_TRUE(pumpUntil([&] { return loaded; }));
  for (const auto& a : achievements) {
    if (a.identifier == "PLAY_N1_GAMES") {
      EXPECT_EQ(a.percentComplete, 2.0);
    }
    if (a.identifier == "CLEAR_BOARD") {
      EXPECT_EQ(a.percentComplete, 100.0);
    }
  }
}

// The game reports its best whenever it saves (every pause, every start of a returning
// player); the server already holding that best, nothing is sent, nor after a restart.
TEST_F(NetworkClient, ABestTheServerHoldsIsNotSentAgain) {
  TSTestServer server(serverData_.path());
  ASSERT_TRUE(server.running());
  auto service = client(server.url());
  ASSERT_TRUE(pumpUntil([&] { return service->isAuthenticated(); }));
  const std::string me = service->localPlayer().playerID;
  service->reportScore({"TS_HIGHSCORE", me, "", 500, 0}, nullptr);
  ASSERT_TRUE(pumpUntil([&] { return service->outboxSize() == 0 && service->isIdle(); }));
  for (int64_t value : {500, 300}) {
    service->reportScore({"TS_HIGHSCORE", me, "", value, 0}, nullptr);
    EXPECT_EQ(service->outboxSize(), 0u) << value;
  }
  service.reset();

  auto restarted = client(server.url());
  ASSERT_TRUE(pumpUntil([&] { return restarted->isAuthenticated(); }));
  restarted->reportScore({"TS_HIGHSCORE", me, "", 500, 0}, nullptr);
  EXPECT_EQ(restarted->outboxSize(), 0u);
  restarted->reportScore({"TS_HIGHSCORE", me, "", 501, 0}, nullptr);
  EXPECT_EQ(restarted->outboxSize(), 1u);
  ASSERT_TRUE(pumpUntil([&] { return restarted->outboxSize() == 0 && restarted->isIdle(); }));
  EXPECT_EQ(metric(server.port(), "tessilo_scores_accepted_total"), "2");
}

TEST_F(NetworkClient, NoServerAtAllFailsEachRequestWithinItsTimeout) {
  const std::string url = "http://127.0.0.1:" + std::to_string(TSFreePort());
  auto service = client(url);
  ASSERT_TRUE(pumpUntil([&] { return !ui_->signInScreens().empty(); }, 5));
  // The first sign-in cannot reach the service: it says so and keeps trying.
  ASSERT_TRUE(pumpUntil([&] { return lastError_.has_value(); }, 5));
  EXPECT_EQ(lastError_->code, TSServiceErrorUnavailable);
  EXPECT_FALSE(service->isAuthenticated());
}

}  // namespace

// Adding by code as the friends tab does: each way it can end is told apart, the friendship
// holds both ways and a removal ends it; a server gone away is told as the service being
// unavailable, not as a refusal.
TEST_F(NetworkClient, FriendsByCodeTellEachOutcomeApart) {
  auto server = std::make_unique<TSTestServer>(serverData_.path());
  ASSERT_TRUE(server->running());
  TSTestClient bea(server->port());
  ASSERT_TRUE(bea.signIn("Bea"));
  ui_->setSignInName("Ann");
  auto ann = client(server->url());
  ASSERT_TRUE(pumpUntil([&] { return ann->isAuthenticated(); }));
  ASSERT_EQ(ann->friendCode().size(), 8u);

  std::string lower = bea.friendCode();
  for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const struct {
    std::string typed;
    int32_t error;  // 0: added
    std::string alias;
  } cases[] = {
      {"ABC", TSServiceErrorMalformedFriendCode, ""},
      {"ABCD-EFG!", TSServiceErrorMalformedFriendCode, ""},
      {"22222222", TSServiceErrorUnknownFriendCode, ""},
      {ann->friendCode(), TSServiceErrorOwnFriendCode, ""},
      {" " + lower.substr(0, 4) + "-" + lower.substr(4) + " ", 0, "Bea"},  // typed loosely
      {bea.friendCode(), TSServiceErrorAlreadyFriends, "Bea"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    bool answered = false;
    std::optional<TSFriend> player;
    std::optional<TSServiceError> error;
    ann->addFriend(c.typed, [&](auto p, auto e) {
      player = p;
      error = e;
      answered = true;
    });
    ASSERT_TRUE(pumpUntil([&] { return answered; }));
    EXPECT_EQ(error ? error->code : 0, c.error);
    EXPECT_EQ(player ? player->alias : "", c.alias);
  }
  TSTestAnswer beas = bea.get("/v1/friends");
  ASSERT_EQ(beas.body["friends"].size(), 1u);
  EXPECT_EQ(beas.body["friends"][0]["alias"], "Ann");

  std::vector<TSFriend> friends;
  bool loaded = false;
  auto load = [&] {
    loaded = false;
    ann->loadFriends([&](auto list, auto) {
      friends = list;
      loaded = true;
    });
    return pumpUntil([&] { return loaded; });
  };
  ASSERT_TRUE(load());
  ASSERT_EQ(friends.size(), 1u);
  EXPECT_EQ(friends[0].friendCode, bea.friendCode());
  bool removed = false;
  ann->removeFriend(friends[0], [&](auto e) { removed = !e; });
  ASSERT_TRUE(pumpUntil([&] { return removed; }));
  ASSERT_TRUE(load());
  EXPECT_TRUE(friends.empty());
  EXPECT_TRUE(bea.get("/v1/friends").body["friends"].empty());

  server.reset();
  std::optional<TSServiceError> offline;
  ann->addFriend(bea.friendCode(), [&](auto, auto e) { offline = e; });
  ASSERT_TRUE(pumpUntil([&] { return offline.has_value(); }));
  EXPECT_EQ(offline->code, TSServiceErrorUnavailable);
}

// The challenge sheet names the friends as their scores do, not by their player IDs.
TEST_F(NetworkClient, AChallengeNamesItsFriendsByTheirNames) {
  TSTestServer server(serverData_.path(), "", 0, {"--accept-unverified"});
  ASSERT_TRUE(server.running());
  TSTestClient bea(server.port());
  ASSERT_TRUE(bea.signIn("Bea"));
  ASSERT_EQ(bea.post("/v1/leaderboards/TS_HIGHSCORE/scores", {{"value", 5000}}).status, 201);
  ui_->setSignInName("Ann");
  auto ann = client(server.url());
  ASSERT_TRUE(pumpUntil([&] { return ann->isAuthenticated(); }));
  bool added = false;
  ann->addFriend(bea.friendCode(), [&](auto, auto e) { added = !e; });
  ASSERT_TRUE(pumpUntil([&] { return added; }));
  std::vector<TSLeaderboardScore> scores;
  bool loaded = false;
  ann->loadFriendScores("TS_HIGHSCORE", [&](const TSLeaderboardPage& page, auto) {
    scores = page.scores;
    loaded = true;
  });
  ASSERT_TRUE(pumpUntil([&] { return loaded; }));
  ASSERT_EQ(scores.size(), 1u);
  TSLeaderboardScore own;
  own.leaderboardID = "TS_HIGHSCORE";
  own.playerID = ann->localPlayer().playerID;
  own.value = 100;
  auto screen = ann->challengeComposeScreen(own, {scores[0].playerID}, "Beat this");
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->recipientNames(), std::vector<std::string>{"Bea"});
}
