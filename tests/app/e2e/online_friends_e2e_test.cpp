// The real game binary as a client of a real tessilo-server: a new player signs in through the
// sheet, adds another player by friend code in the leaderboard's friends tab, and the scores
// tab's three scopes show the rows the server holds, the player's own row marked.
#include <gtest/gtest.h>

#include <thread>

#include "platform/gameservice/service_client_state.h"
#include "tests/app/e2e/game_run.h"
#include "tests/server/test_processes.h"

namespace {

constexpr float kPhoneHeight = 568;
constexpr TSPoint kLeaderboardButton{110, 568 * 0.71f};
constexpr TSPoint kFriendsTab{256, 154};
constexpr TSPoint kTopScope{160, 195};
constexpr TSPoint kAroundScope{240, 195};
constexpr TSPoint kChallengeButton{210, 568 * 0.71f};

// Twelve players with 120,000 down to 10,000 points; the tenth is Bea.
std::vector<TSTestClient> boardOfTwelve(int port) {
  std::vector<TSTestClient> players;
  for (int i = 1; i <= 12; ++i) {
    players.emplace_back(port);
    const std::string name = i == 10 ? "Bea" : (i < 10 ? "P0" : "P") + std::to_string(i);
    EXPECT_TRUE(players.back().signIn(name));
    const TSTestAnswer kept = players.back().post("/v1/leaderboards/TS_HIGHSCORE/scores",
                                                  {{"value", 130000 - 10000 * i}});
    EXPECT_EQ(kept.status, 201) << name;
  }
  return players;
}

}  // namespace

TEST(OnlineFriendsEndToEnd, APlayerAddsAFriendByCodeAndTheScopesShowTheirRows) {
  TSTestFolder serverData;
  TSTestServer server(serverData.path(), "", 0,
                      {"--accept-unverified", "--address-rate", "0", "--player-rate", "0"});
  ASSERT_TRUE(server.running()) << server.log();
  auto players = boardOfTwelve(server.port());
  const TSTestClient& bea = players[9];

  // Signs in as Ann, opens the friends tab and adds Bea by her code, typed in lower case.
  TSGameRun ann;
  ann.folder = TSFreshTestFolder("online-friends");
  ann.options = {"--service", server.url()};
  ann.frames = 450;
  std::string code = bea.friendCode();
  for (auto& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  ann.script = "3.7 type Ann\n3.9 key return\n" + TSTapLine(4.8, kLeaderboardButton, kPhoneHeight) +
               TSTapLine(5.6, kFriendsTab, kPhoneHeight) + "6.0 type " + code +
               "\n6.2 key return\n";
  ASSERT_TRUE(ann.run());
  const auto account = TSServiceClientState::load(ann.folder / "data" / kTSServiceClientFileName);
  ASSERT_TRUE(account.hasAccount()) << "the sign-in sheet was not answered";
  EXPECT_TRUE(ann.shows("text Your friend code: " + account.friendCode));
  EXPECT_TRUE(ann.shows("text Bea is now your friend"));
  EXPECT_TRUE(ann.shows("text Bea @"));  // the list's row
  EXPECT_TRUE(ann.shows("text " + bea.friendCode()));
  const TSTestAnswer beas = bea.get("/v1/friends");
  ASSERT_EQ(beas.body["friends"].size(), 1u);
  EXPECT_EQ(beas.body["friends"][0]["alias"], "Ann");

  // Ann's best, 45,000, is ninth of thirteen and first among her friends.
  TSTestClient annOnline(server.port());
  annOnline.setCredentials(account.playerID, account.token);
  ASSERT_EQ(annOnline.post("/v1/leaderboards/TS_HIGHSCORE/scores", {{"value", 45000}}).status, 201);

  // One start per scope, at once, each on its own copy of Ann's data folder.
  struct Scope {
    std::string name;
    std::string tap;
    TSGameRun run;
  };
  std::vector<Scope> scopes = {{"friends", "", {}},
                               {"top", TSTapLine(4.0, kTopScope, kPhoneHeight), {}},
                               {"around", TSTapLine(4.0, kAroundScope, kPhoneHeight), {}},
                               {"challenge", "", {}}};
  std::vector<std::thread> starts;
  std::vector<int> passed(scopes.size(), 0);
  for (size_t i = 0; i < scopes.size(); ++i) {
    Scope& s = scopes[i];
    s.run.folder = TSFreshTestFolder("online-scope-" + s.name);
    std::filesystem::copy(ann.folder / "data", s.run.folder / "data",
                          std::filesystem::copy_options::recursive);
    std::filesystem::remove(s.run.folder / "data" / "tessilo.lock");
    s.run.options = ann.options;
    s.run.frames = 300;
    s.run.script = s.name == "challenge" ? TSTapLine(3.0, kChallengeButton, kPhoneHeight)
                                         : TSTapLine(3.0, kLeaderboardButton, kPhoneHeight) + s.tap;
    starts.emplace_back([&s, &ok = passed[i]] { ok = s.run.run(); });
  }
  for (auto& t : starts) t.join();
  for (size_t i = 0; i < scopes.size(); ++i) ASSERT_TRUE(passed[i]) << scopes[i].name;

  const TSGameRun& friends = scopes[0].run;
  EXPECT_TRUE(friends.shows("text Your rank: #1 of 2"));
  EXPECT_TRUE(friends.shows("text Ann (you)"));
  EXPECT_TRUE(friends.shows("text Bea"));
  EXPECT_FALSE(friends.shows("text P01"));

  const TSGameRun& top = scopes[1].run;
  EXPECT_TRUE(top.shows("text Your rank: #9 of 13"));
  EXPECT_TRUE(top.shows("text P01"));
  EXPECT_TRUE(top.shows("text 120'000"));

  // Four above and four below the ninth place, the fifth to the thirteenth, Ann's row in the
  // middle of the view.
  const TSGameRun& around = scopes[2].run;
  EXPECT_TRUE(around.shows("text Ann (you)"));
  EXPECT_TRUE(around.shows("text P06"));
  EXPECT_TRUE(around.shows("text P11"));
  EXPECT_FALSE(around.shows("text P04"));
  EXPECT_FALSE(around.shows("text 120'000"));

  // The challenge sheet names the friend as her scores do, not by her player ID.
  const TSGameRun& challenge = scopes[3].run;
  EXPECT_TRUE(challenge.shows("text \xE2\x80\xA2  Bea @"));
  EXPECT_FALSE(challenge.shows("text \xE2\x80\xA2  " + bea.playerID()));
}
