// The high score and achievements against the local game service: sign-in with the sign-in
// screen, friends' scores, challenges, the leaderboard screen and the service's own database.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/main_queue.h"
#include "online/daily_day.h"
#include "platform/gameservice/headless_service_ui.h"
#include "platform/gameservice/local_game_service.h"
#include "platform/social/web_share_service.h"
#include "services_fixture.h"

namespace {

// Keeps the sign-in reports in the order they arrive, so tests can check the whole sequence and
// not just the final state.
class SignInDelegate : public TSScoresManagerDelegate {
 public:
  void gameCenterDidAuthenticate(bool signedIn) override { reports.push_back(signedIn); }
  std::vector<bool> reports;
};

// Runs the real scores manager against the real local service, with a database in a temporary
// folder. The headless UI plays the part of the player: its sign-in name decides how a sign-in
// screen is answered, and it keeps the screens and alerts it was given.
class OnlineService : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    // The process id keeps test processes that run at the same time out of each other's folder.
    // Clearing it first removes what an aborted run with the same id may have left.
    folder = std::filesystem::temp_directory_path() /
             ("tessilo-gameservice-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    file = folder / "gameservice.json";
    ui = std::make_shared<TSHeadlessServiceUI>();
    delegate = std::make_shared<SignInDelegate>();
  }
  void TearDown() override {
    ServicesTest::TearDown();
    std::filesystem::remove_all(folder);
  }
  // A process start: a service over the database file and a manager signed in through it.
  std::shared_ptr<TSScoresManager> start() {
    // Replaces the fixture's service, so calling start() twice acts as a restart: only the
    // database file, the settings store, the UI and the delegate carry over.
    service = TSLocalGameService::create(file);
    auto scores = std::make_shared<TSScoresManager>(store);
    // Service, UI and delegate are all in place before initialize, because that call begins the
    // sign-in and its first report must already find them.
    scores->setOnlineService(service);
    scores->setServiceUI(ui);
    scores->addDelegate(delegate);
    scores->initialize();
    // The service answers through the queue, so the sign-in is finished only after draining.
    drainQueue();
    return scores;
  }
  // A signed-in local player with two friends and a stranger, all with scores.
  std::shared_ptr<TSScoresManager> startWithFriends() {
    auto scores = start();
    // The local player has an identifier only once signed in, which is why start() comes first.
    std::string me = service->localPlayer().playerID;
    service->addPlayer("ann", "Ann");
    service->addPlayer("bob", "Bob");
    service->addPlayer("eve", "Eve");
    service->addFriendship(me, "ann");
    service->addFriendship(me, "bob");
    service->setScore("TS_HIGHSCORE", "ann", 900);
    // Larger than 32 bits can hold, so a narrowed score anywhere on the way shows up.
    service->setScore("TS_HIGHSCORE", "bob", 5000000000);
    // Eve has no friendship, and her score lies between those of the two friends, so she would
    // appear in the middle of a friends' list that failed to filter.
    service->setScore("TS_HIGHSCORE", "eve", 7000);
    service->setScore("TS_HIGHSCORE", me, 1200);
    return scores;
  }

  std::filesystem::path folder, file;
  std::shared_ptr<TSHeadlessServiceUI> ui;
  std::shared_ptr<SignInDelegate> delegate;
  std::shared_ptr<TSLocalGameService> service;
};

TEST_F(OnlineService, FirstUseHandsOverASignInScreenLaterStartsSignInAtOnce) {
  // The padding checks that the name is trimmed before it becomes the alias.
  ui->setSignInName("  Robin \n");
  auto scores = start();
  ASSERT_EQ(ui->signInScreens().size(), 1u);
  // Handing over the sign-in screen already counts as a report of not signed in; the second report
  // follows once the name is given.
  EXPECT_EQ(delegate->reports, (std::vector<bool>{false, true}));
  EXPECT_TRUE(scores->isGameCenterAvailable());
  EXPECT_EQ(service->localPlayer().alias, "Robin");

  // Cleared so that the list below holds the second start alone, which reports true straight away
  // without a screen before it.
  delegate->reports.clear();
  scores = start();
  EXPECT_EQ(ui->signInScreens().size(), 1u) << "no second sign-in screen";
  EXPECT_EQ(delegate->reports, std::vector<bool>{true});
  EXPECT_EQ(service->localPlayer().alias, "Robin");
}

TEST_F(OnlineService, AnswersNeverArriveInsideTheCallThatAsked) {
  service = TSLocalGameService::create(file);
  bool answered = false;
  // Setting the handler is itself the request. A handler called from inside this line would run
  // while its caller is still in the middle of its own setup, so the answer has to wait for the
  // queue.
  service->setAuthenticateHandler([&](auto, auto) { answered = true; });
  EXPECT_FALSE(answered);
  drainQueue();
  EXPECT_TRUE(answered);
}

TEST_F(OnlineService, CancelledOrUnavailableSignInLeavesEverythingOff) {
  // No name means the player declines the screen, which gives one false for the screen and one for
  // the refusal.
  ui->setSignInName(std::nullopt);
  auto scores = start();
  EXPECT_EQ(delegate->reports, (std::vector<bool>{false, false}));
  EXPECT_FALSE(scores->isGameCenterAvailable());

  // Not signed in: the online operations do nothing, the score is still stored locally.
  scores->saveScore(4200);
  scores->synchronize();
  drainQueue();
  scores->showGameCenter();
  scores->challengeForBestScore();
  EXPECT_TRUE(scores->friendScores().empty());
  EXPECT_TRUE(ui->leaderboardScreens().empty());
  EXPECT_TRUE(ui->alerts().empty());
  EXPECT_EQ(scores->readScoreFromDefaults(), 4200u);
  // No board was created at all, so neither saveScore nor synchronize reached the service,
  // although the score itself was stored.
  EXPECT_TRUE(service->database().leaderboards.empty());
}

// "Not now" is kept: later starts ask nothing, and the leaderboard or challenge asks again and
// opens once the player signs in.
TEST_F(OnlineService, ADeclinedSignInIsAskedAgainOnlyWhenThePlayerTapsAnOnlineButton) {
  ui->setSignInName(std::nullopt);
  auto scores = start();
  EXPECT_EQ(ui->signInScreens().size(), 1u);
  EXPECT_FALSE(scores->isGameCenterAvailable());
  EXPECT_TRUE(scores->canAskToSignIn());

  // The UI object is shared by both starts, so a screen count that stays at 1 shows that the
  // second start asked nothing.
  scores = start();
  EXPECT_EQ(ui->signInScreens().size(), 1u) << "not asked at the next start";
  EXPECT_TRUE(scores->canAskToSignIn());
  scores->showGameCenter();
  drainQueue();
  EXPECT_EQ(ui->signInScreens().size(), 2u);  // declined again
  EXPECT_TRUE(ui->leaderboardScreens().empty());

  ui->setSignInName("Robin");
  scores->showGameCenter();
  // Both taps fall before the queue is drained, so the second finds the first request still
  // waiting for its answer.
  scores->showGameCenter();  // a second tap before the answer asks nothing more
  drainQueue();
  // One screen from the first start, one from the declined tap, and one for the two taps together.
  EXPECT_EQ(ui->signInScreens().size(), 3u);
  EXPECT_TRUE(scores->isGameCenterAvailable());
  EXPECT_FALSE(scores->canAskToSignIn());
  // The tap is remembered across the sign-in, so the player doesn't have to press the button
  // again.
  ASSERT_TRUE(ui->openLeaderboard()) << "the leaderboard tapped opens after signing in";
  EXPECT_EQ(service->localPlayer().alias, "Robin");

  // A service that goes away leaves the online buttons to try again.
  service->setMode(TSLocalGameServiceUnavailable);
  drainQueue();
  EXPECT_TRUE(scores->canAskToSignIn());
}

TEST_F(OnlineService, ServiceGoingAwaySignsThePlayerOutAndBackIn) {
  auto scores = start();
  ASSERT_TRUE(scores->isGameCenterAvailable());
  service->setMode(TSLocalGameServiceUnavailable);
  // Checked before draining on purpose: availability drops at once, while the delegate hears of it
  // only through the queue.
  EXPECT_FALSE(scores->isGameCenterAvailable());
  drainQueue();
  EXPECT_EQ(delegate->reports.back(), false);

  // Coming back online signs the known player in again without a new initialize.
  service->setMode(TSLocalGameServiceOnline);
  drainQueue();
  EXPECT_EQ(delegate->reports.back(), true);
  EXPECT_TRUE(scores->isGameCenterAvailable());
}

TEST_F(OnlineService, FriendScoresLeaveOutTheLocalPlayerAndStrangers) {
  auto scores = startWithFriends();
  auto friends = scores->friendScores();
  ASSERT_EQ(friends.size(), 2u);
  // Highest score first. The full order would be bob 5000000000, eve 7000, the player 1200 and ann
  // 900, of which eve and the player are left out.
  EXPECT_EQ(friends[0].playerID, "bob");
  // Cut to 32 bits this would be 705032704, still the highest, so the order alone would not reveal
  // the loss.
  EXPECT_EQ(friends[0].value, 5000000000) << "64-bit scores";
  EXPECT_EQ(friends[1].playerID, "ann");
}

TEST_F(OnlineService, FailedOrSilentServiceGivesNoFriendScores) {
  auto scores = startWithFriends();
  // An error from the service and no answer at all look the same to the caller: an empty list.
  service->setMode(TSLocalGameServiceFailing);
  EXPECT_TRUE(scores->friendScores().empty());

  // A service that never answers: the wait is bounded.
  service->setMode(TSLocalGameServiceUnresponsive);
  // friendScores blocks until the answer or the timeout, so a short limit keeps the test quick.
  scores->setFriendScoresTimeout(0.05);
  EXPECT_TRUE(scores->friendScores().empty());
}

TEST_F(OnlineService, ChallengeWithoutFriendsShowsTheAlert) {
  auto scores = start();
  scores->challengeForBestScore();
  // No draining is needed here, as the alert is already up when challengeForBestScore returns.
  ASSERT_EQ(ui->alerts().size(), 1u);
  EXPECT_EQ(ui->alerts()[0].title, "Challenge");
  EXPECT_EQ(ui->alerts()[0].message, "You need friends on Game Center to send challenges!");
  EXPECT_EQ(ui->alerts()[0].buttons, std::vector<std::string>{"OK"});
  EXPECT_TRUE(ui->challengeScreens().empty());
}

TEST_F(OnlineService, ChallengeGoesToTheFriendsWithTheOwnScore) {
  auto scores = startWithFriends();
  scores->challengeForBestScore();
  // Showing the screen, sending the challenge and dismissing the screen are complete only after
  // the queue has run.
  drainQueue();
  ASSERT_EQ(ui->challengeScreens().size(), 1u);
  EXPECT_EQ(ui->dismissedChallenges(), 1);
  ASSERT_EQ(service->database().challenges.size(), 1u);
  const TSChallenge& sent = service->database().challenges[0].challenge;
  EXPECT_EQ(sent.value, 1200);
  EXPECT_EQ(sent.message, "Can you beat my score?");
  // The recipients keep the order of friendScores, highest score first.
  EXPECT_EQ(sent.playerIDs, (std::vector<std::string>{"bob", "ann"}));
  // The sheet shows the friends as other players see them.
  EXPECT_EQ(ui->challengeScreens()[0]->recipientNames(), (std::vector<std::string>{"Bob", "Ann"}));
  EXPECT_TRUE(ui->alerts().empty());
}

TEST_F(OnlineService, NoChallengeScreenWithoutAnOwnScoreOnTheService) {
  auto scores = startWithFriends();
  // An edited copy is saved over the file and read by the next start. The player stays known and
  // keeps both friends, so the missing own score is the only thing that can hold the challenge
  // screen back.
  TSGameServiceDatabase db = service->database();
  db.leaderboards["TS_HIGHSCORE"].erase(service->localPlayer().playerID);
  ASSERT_TRUE(db.save(file));
  scores = start();
  scores->challengeForBestScore();
  drainQueue();
  EXPECT_TRUE(ui->challengeScreens().empty());
  EXPECT_TRUE(service->database().challenges.empty());
}

TEST_F(OnlineService, LeaderboardScreenReopensOnTheTabLastShown) {
  auto scores = start();
  EXPECT_EQ(scores->gcViewState(), TSLeaderboardViewStateDefault);
  scores->showGameCenter();
  ASSERT_TRUE(ui->openLeaderboard());
  EXPECT_EQ(ui->openLeaderboard()->viewState(), TSLeaderboardViewStateDefault);
  EXPECT_EQ(ui->openLeaderboard()->leaderboardID(), "TS_HIGHSCORE");

  // The tab shown at closing travels back to the manager, which keeps it in gcViewState and passes
  // it to the next screen it opens.
  ui->closeLeaderboard(TSLeaderboardViewStateAchievements);
  EXPECT_FALSE(ui->openLeaderboard()) << "closing dismisses the screen";
  EXPECT_EQ(scores->gcViewState(), TSLeaderboardViewStateAchievements);
  scores->showGameCenter();
  ASSERT_TRUE(ui->openLeaderboard());
  EXPECT_EQ(ui->openLeaderboard()->viewState(), TSLeaderboardViewStateAchievements);
}

TEST_F(OnlineService, ReportsAreKeptAsBestScoreAndGrowingProgress) {
  auto scores = start();
  // The local high score falls from 800 to 0 through reset and is synchronized again, yet the
  // board must keep 800.
  scores->saveScore(800);
  scores->synchronize();
  scores->reset();
  scores->synchronize();
  drainQueue();
  std::string me = service->localPlayer().playerID;
  EXPECT_EQ(service->database().leaderboards.at("TS_HIGHSCORE").at(me), 800);

  service->reportAchievements({{"N1_COMBO", 100, true}, {"PLAY_N1_GAMES", 40, true}}, nullptr);
  // A lower percentage arrives after a higher one, 10 after 40, and must not take progress back.
  service->reportAchievements({{"PLAY_N1_GAMES", 10, true}}, nullptr);
  drainQueue();
  EXPECT_EQ(service->database().achievements.at(me).at("PLAY_N1_GAMES"), 40.0);

  // Everything is on disk for the next start.
  auto reread = TSGameServiceDatabase::load(file);
  // Read from the file by a separate load and compared with the running service, so a change kept
  // only in memory would fail here.
  EXPECT_EQ(reread.localPlayerID, me);
  EXPECT_EQ(reread.leaderboards, service->database().leaderboards);
  EXPECT_EQ(reread.achievements, service->database().achievements);
}

TEST_F(OnlineService, CompletedAchievementsOnTheServiceStopReceivingEvents) {
  auto scores = start();
  // Three cases in one report: a finished achievement, one half done, and an identifier that the
  // manager doesn't have and must pass over.
  service->reportAchievements(
      {{"REACH_LEVEL_N", 100, true}, {"N1_COMBO", 50, true}, {"NOT_IN_THE_GAME", 100, true}},
      nullptr);
  drainQueue();
  auto achievements = std::make_shared<TSAchievementsManager>();
  achievements->setOnlineService(service);
  achievements->initialize();
  // With false nothing is loaded, so the finished achievement on the service doesn't show yet.
  achievements->loadProgressFromGameCenterIfAvailable(false);
  drainQueue();
  EXPECT_FALSE(achievements->achievementOfId("REACH_LEVEL_N")->isCompleted());

  achievements->loadProgressFromGameCenterIfAvailable(true);
  drainQueue();
  EXPECT_TRUE(achievements->achievementOfId("REACH_LEVEL_N")->isCompleted());
  // A stored 50 percent must not be taken for completion.
  EXPECT_FALSE(achievements->achievementOfId("N1_COMBO")->isCompleted());

  // A completed achievement gets no events: reaching level 11 would have reset it.
  achievements->onNextLevel(11);
  EXPECT_TRUE(achievements->achievementOfId("REACH_LEVEL_N")->isCompleted());
}

TEST_F(OnlineService, DamagedDatabaseIsKeptAsideAndTheServiceStartsAfresh) {
  { std::ofstream(file) << "{ this is not json"; }
  // The unreadable file must neither stop the sign-in nor be lost. It is renamed, and the service
  // goes on with an empty database.
  auto scores = start();
  EXPECT_TRUE(scores->isGameCenterAvailable());
  int asides = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with("gameservice.json.damaged-")) ++asides;
  }
  // Exactly one copy is set aside for the one damaged file.
  EXPECT_EQ(asides, 1);

  // Entries of the wrong kind are skipped, the rest is kept.
  {
    // Wrong on purpose are the numeric alias, the friend 1, the player given as a list, the score
    // "many", the list of achievements and the challenge 7. What stands next to each of them has
    // to survive.
    std::ofstream(file) << R"({"localPlayer": "x", "players": {"x": {"alias": 5, "friends": [1,
      "y"]}, "y": []}, "leaderboards": {"TS_HIGHSCORE": {"x": "many", "z": 12}},
      "achievements": [], "challenges": [7, {"to": "nobody"}]})";
  }
  auto db = TSGameServiceDatabase::load(file);
  EXPECT_EQ(db.localPlayerID, "x");
  // The friend entry "y" is kept because it is a string, even though the player y is dropped in
  // the next check.
  EXPECT_EQ(db.players.at("x").friends, std::vector<std::string>{"y"});
  EXPECT_EQ(db.players.count("y"), 0u);
  // The score 12 of z remains and the text score of x is gone.
  EXPECT_EQ(db.leaderboards.at("TS_HIGHSCORE").size(), 1u);
  EXPECT_EQ(db.challenges.size(), 1u);
}

TEST_F(OnlineService, DefaultDatabaseLivesInTheDataFolder) {
  const char* previous = std::getenv("TESSILO_DATA_DIR");
  // Copied before setenv runs, because changing the environment may invalidate the pointer that
  // getenv returned. Afterwards previous serves only to tell whether the variable was set.
  std::string saved = previous ? previous : "";
  ::setenv("TESSILO_DATA_DIR", folder.c_str(), 1);
  ui->setSignInName("Kim");
  // The default path depends on the variable, so it must be asked for after the variable points at
  // the test folder.
  auto installed = TSLocalGameService::create(TSLocalGameService::defaultDatabaseFile());
  auto scores = std::make_shared<TSScoresManager>(store);
  scores->setOnlineService(installed);
  scores->setServiceUI(ui);
  scores->initialize();
  drainQueue();
  EXPECT_TRUE(scores->isGameCenterAvailable());
  EXPECT_EQ(installed->databaseFile(), folder / "gameservice.json");
  EXPECT_EQ(TSGameServiceDatabase::load(folder / "gameservice.json").localPlayerID,
            installed->localPlayer().playerID);
  auto social = std::make_shared<TSSocialManager>();
  // The opener that returns false stands for a machine where no link can be opened, which leaves
  // an alert as the only outcome.
  social->setSocialService(
      std::make_shared<TSWebShareService>(TSLaunchProgram, [] { return false; }));
  social->setServiceUI(ui);
  social->postOnTwitter("text");
  EXPECT_EQ(ui->alerts().size(), 1u) << "no account set up and no way to open a link";
  // A variable that was unset has to be removed again, since an empty value is not the same as
  // none for the tests that follow.
  if (previous) {
    ::setenv("TESSILO_DATA_DIR", saved.c_str(), 1);
  } else {
    ::unsetenv("TESSILO_DATA_DIR");
  }
}

}  // namespace

// The whole board of the local service is every player it knows: the top, the players around
// the local one (ties share a place), and friends that list, remove both ways, and cannot be
// added by a code this service does not have.
TEST_F(OnlineService, LocalScopesAndFriendsUseThePlayersOfThisMachine) {
  ui->setSignInName("Robin");
  startWithFriends();
  const std::string me = service->localPlayer().playerID;
  // The scores run from 1100 for p1 to 1800 for p8.
  for (int i = 1; i <= 8; ++i) {
    const std::string id = "p" + std::to_string(i);
    service->addPlayer(id, "P" + std::to_string(i));
    service->setScore("TS_HIGHSCORE", id, 1000 + 100 * i);  // p2 ties with the player's 1200
  }
  // The callback writes into a local page by reference, so the queue must be drained before the
  // function returns.
  auto load = [&](TSLeaderboardScope scope) {
    TSLeaderboardPage page;
    service->loadScores("TS_HIGHSCORE", scope, [&](auto p, auto) { page = p; });
    drainQueue();
    return page;
  };
  // Writes each entry as player#rank, so that order and place are compared together.
  auto ids = [](const TSLeaderboardPage& page) {
    std::vector<std::string> out;
    for (const auto& s : page.scores) out.push_back(s.playerID + "#" + std::to_string(s.rank));
    return out;
  };
  // bob 5e9, eve 7000, p8..p3, then the player ("L:1") and p2 tied at 1200, p1, ann.
  const TSLeaderboardPage top = load(TSLeaderboardScopeTop);
  EXPECT_EQ(top.entries, 12);
  ASSERT_EQ(top.scores.size(), 12u);
  EXPECT_EQ(top.scores[0].playerID, "bob");
  ASSERT_TRUE(top.localPlayerScore);
  // Eight scores are higher: bob, eve and p8 down to p3.
  EXPECT_EQ(top.localPlayerScore->rank, 9);
  // The list begins four places above the player. The two tied at 1200 share place 9, so p1 comes
  // 11th and not 10th.
  EXPECT_EQ(ids(load(TSLeaderboardScopeAround)),
            (std::vector<std::string>{"p6#5", "p5#6", "p4#7", "p3#8", me + "#9", "p2#9", "p1#11",
                                      "ann#12"}));
  // Places are counted anew among friends: the player is 9th overall but 2nd here.
  EXPECT_EQ(ids(load(TSLeaderboardScopeFriends)),
            (std::vector<std::string>{"bob#1", me + "#2", "ann#3"}));

  std::vector<TSFriend> friends;
  service->loadFriends([&](auto list, auto) { friends = list; });
  drainQueue();
  ASSERT_EQ(friends.size(), 2u);
  EXPECT_EQ(friends[0].alias, "Ann");
  // Starts out holding an error, so finding it empty afterwards proves both that the callback ran
  // and that it reported success.
  std::optional<TSServiceError> removal{TSServiceError{}};
  service->removeFriend(friends[0], [&](auto e) { removal = e; });
  drainQueue();
  EXPECT_FALSE(removal);
  EXPECT_EQ(ids(load(TSLeaderboardScopeFriends)), (std::vector<std::string>{"bob#1", me + "#2"}));
  // The friendship is gone from ann's side too, not only from the local player's list.
  EXPECT_TRUE(service->database().players.at("ann").friends.empty());

  EXPECT_EQ(service->friendCode(), "");
  // Starts empty, the other way round from the removal above, because here an error is expected.
  std::optional<TSServiceError> added;
  service->addFriend("K7M2P9QX", [&](auto, auto e) { added = e; });
  drainQueue();
  ASSERT_TRUE(added);
  EXPECT_EQ(added->code, TSServiceErrorNotSupported);
}

namespace {

// Turns the asynchronous load into a plain call. The callback refers to locals of this function,
// so the service's own queue is run before returning. A caller that wants the error passes a place
// for it.
TSDailyBoardInfo loadDaily(TSLocalGameService& service, const std::string& day,
                           std::optional<TSServiceError>* error = nullptr) {
  TSDailyBoardInfo board;
  service.loadDailyBoard(day, [&](TSDailyBoardInfo b, std::optional<TSServiceError> e) {
    board = std::move(b);
    if (error) *error = std::move(e);
  });
  service.answerQueue().runPending();
  return board;
}

TEST_F(OnlineService, TheMachinesDailyBoardKeepsItsSeedAndTheFirstTryOfTheDay) {
  start();
  // An empty day asks for the current one. The board names its own day, and the rest of the test
  // reckons from that instead of reading the clock again.
  const TSDailyBoardInfo today = loadDaily(*service, "");
  const TSDayNumber day = *TSParseDay(today.day);
  EXPECT_EQ(today.leaderboardID, TSDailyBoardID(day));
  EXPECT_TRUE(today.open);
  // The day before is still served, but with a seed of its own.
  EXPECT_NE(loadDaily(*service, TSDayDigits(day - 1)).seed, today.seed);
  std::optional<TSServiceError> error;
  loadDaily(*service, TSDayDigits(day + 1), &error);
  EXPECT_TRUE(error) << "tomorrow's seed is not known today";

  // The same two values, 300 and then 900, go to the daily board and to the high score. The daily
  // board keeps the first, the other board the best.
  for (int64_t value : {300, 900})
    service->reportScore({today.leaderboardID, "", "", value, 0}, {});
  service->reportScore({"TS_HIGHSCORE", "", "", 300, 0}, {});
  service->reportScore({"TS_HIGHSCORE", "", "", 900, 0}, {});
  drainQueue();
  // Refers into the current service's database, so it must not be used once start() below has
  // replaced that service.
  const auto& boards = service->database().leaderboards;
  const std::string me = service->localPlayer().playerID;
  EXPECT_EQ(boards.at(today.leaderboardID).at(me), 300) << "the day's first try stands";
  EXPECT_EQ(boards.at("TS_HIGHSCORE").at(me), 900);

  // The secret is the machine's: the next start gives the same day the same seed.
  service->flush();
  start();
  // Asks for the day by name, so the comparison holds even if midnight passes during the test.
  EXPECT_EQ(loadDaily(*service, today.day).seed, today.seed);
}

}  // namespace
