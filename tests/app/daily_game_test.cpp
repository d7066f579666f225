// The day's game from the menu's DAILY button: it plays the service's seed, leaves the classic
// saved game and high score as they were, counts in the statistics, and sends the day's first
// try alone to the day's board; without the service the button says it needs one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/build_settings.h"
#include "app/default_context.h"
#include "app/game_view_controller.h"
#include "app/menu_view_controller.h"
#include "engine/main_queue.h"
#include "engine/texture.h"
#include "platform/assets/asset_image_provider.h"
#include "platform/gameservice/headless_service_ui.h"
#include "platform/ui/alert_view.h"
#include "replay/recording.h"
#include "tests/app/app_fixture.h"
#include "tests/services/services_fixture.h"

namespace {

namespace fs = std::filesystem;

// A signed-in service with a daily board, keeping the scores reported to it.
class DailyService : public TSSignedInService {
 public:
  // Filled by reportScore in call order. SetUp empties it after storing the classic score, so the
  // tests' size checks count what the daily game sends.
  std::vector<TSLeaderboardScore> reported;
  std::vector<std::string> boardsShown;
  bool hasBoard = true;
  // The completion is left uncalled, so a test sees the report itself but no answer to it.
  void reportScore(const TSLeaderboardScore& s, Completion) override { reported.push_back(s); }
  std::string watchLink(const std::string& board, const std::string& player) const override {
    return "https://play.example.org/index.html?watch=" + board + "/" + player;
  }
  // The answer is posted to the main queue instead of given inside the call, so nothing arrives
  // until runPending runs. With hasBoard false the base class answers in its own way.
  void loadDailyBoard(const std::string&, DailyCompletion completion) override {
    if (!hasBoard) return TSOnlineService::loadDailyBoard("", std::move(completion));
    TSMainQueue::shared().post([completion = std::move(completion)] {
      // The day here must equal the string the practice test stores under kTSDailyTriedKey, and
      // the seed 4242 is looked for again in the recording's header.
      completion({"TS_DAILY_20261231", "20261231", 4242, true}, std::nullopt);
    });
  }
  std::shared_ptr<TSLeaderboardScreen> leaderboardScreen(const std::string& board) override {
    boardsShown.push_back(board);
    return nullptr;
  }
};

// Puts a player with classic records and a half-played game in front of the menu, so a test can
// tell whether a daily game touched any of them.
struct DailyFixture : TSAppFixture {
  // The process id keeps test processes running at the same time out of each other's folder.
  fs::path dataDir = fs::temp_directory_path() / ("daily_" + std::to_string(::getpid()));
  std::shared_ptr<DailyService> service = std::make_shared<DailyService>();
  std::shared_ptr<TSMenuViewController> menu;

  void SetUp() override {
    // Must come first: it installs the fresh store and drops the old shared managers, and the
    // managers made below are built on that store.
    TSAppFixture::SetUp();
    fs::create_directories(dataDir);
    ::setenv("TESSILO_DATA_DIR", dataDir.c_str(), 1);
    TSImageProvider::setShared(TSAssetImageProvider::forThisDevice());
    // The player's own records: a game played, a high score, a game in progress.
    TSStatsManager::sharedManager()->initialize();
    // Makes the stored game count 1, which the first test later expects to have grown to 2.
    TSStatsManager::sharedManager()->endGameWithPoints(1234, 2);
    TSStatsManager::sharedManager()->synchronize();
    TSScoresManager::sharedManager()->setOnlineService(service);
    TSScoresManager::sharedManager()->initialize();
    TSScoresManager::sharedManager()->saveScore(1234);
    TSScoresManager::sharedManager()->synchronize();
    store->setObject("SavedGame", "a game in progress");
    // Drops anything the classic saveScore above sent to the service.
    service->reported.clear();
    menu = TSMenuViewController::create({});
    stack->setRoot(menu);
  }
  void TearDown() override {
    // The fixture holds its own reference to the menu, so it is let go before the base class tears
    // down the stack and the managers.
    menu.reset();
    ::unsetenv("TESSILO_DATA_DIR");
    fs::remove_all(dataDir);
    TSImageProvider::setShared(nullptr);
    TSAppFixture::TearDown();
  }
  // The tap asks for the day's board, runPending delivers the queued answer, and half a second of
  // frames (0.5 * 60 = 30) lets the new screen come up. The result is null when the top screen is
  // not a game.
  std::shared_ptr<TSGameViewController> openDaily() {
    menu->onDailyTapped();
    TSMainQueue::shared().runPending();
    run(0.5);
    return std::dynamic_pointer_cast<TSGameViewController>(stack->topScreen());
  }
  std::vector<std::string> alerts() const {
    std::vector<std::string> shown;
    for (const auto& view : stack->overlays())
      if (auto alert = std::dynamic_pointer_cast<TSAlertView>(view))
        shown.push_back(alert->title() + ": " + alert->message());
    return shown;
  }
  // What the scene writes at a game's end, as it writes it: to its own context.
  static void endGame(const TSGameScene& scene, uint32_t score) {
    // Going through the scene's context rather than the shared managers is what lets the test see
    // which records a daily game is wired to.
    const TSGameContext& context = scene.gameContext();
    context.scores->saveScore(score);
    context.scores->synchronize();
    context.stats->endGameWithPoints(score, 1);
    context.stats->synchronize();
    TSRemoveSavedGame(*context.settings);
  }
};

TEST_F(DailyFixture, TheDaysGamePlaysItsSeedAndLeavesTheClassicGameAndHighScoreAlone) {
  auto game = openDaily();
  ASSERT_TRUE(game && game->daily()) << "the DAILY button opens the day's game";
  ASSERT_TRUE(game->recording());
  std::ifstream in(game->recording()->path(), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto read = TSReadRecording(bytes);
  ASSERT_TRUE(read.recording) << read.error;
  EXPECT_EQ(read.recording->segments[0].header.seed, 4242u);
  EXPECT_TRUE(read.recording->segments[0].header.savedLine.empty()) << "a new game";

  game->applicationWillResignActive();  // the day's game saves where the player's is not
  game->applicationDidBecomeActive();
  ASSERT_TRUE(game->scene());
  // 99999 is well above the classic 1234, so a score leaking into the player's records would
  // change the high score checked below.
  endGame(*game->scene(), 99999);
  game->showGameMenuView(TSInGameViewGameOver, 99999, 1);
  ASSERT_EQ(service->reported.size(), 1u) << "to the day's board, not the classic one";
  EXPECT_EQ(service->reported[0].leaderboardID, "TS_DAILY_20261231");
  EXPECT_EQ(service->reported[0].value, 99999);
  EXPECT_EQ(game->shareLink(), "https://play.example.org/index.html?watch=TS_DAILY_20261231/p1")
      << "the share posts the page that plays the day's try";
  TSScoresManager::sharedManager()->setServiceUI(
      std::make_shared<TSHeadlessServiceUI>(TSProcessMainQueue()));
  game->onGameCenterButtonTapped();
  EXPECT_EQ(service->boardsShown, std::vector<std::string>{"TS_DAILY_20261231"})
      << "the leaderboard button of the day's game shows the day's board";

  game->onBackToMenuTapped();
  run(1);
  // The planted text must survive both the save on resigning active and the TSRemoveSavedGame call
  // in endGame.
  EXPECT_EQ(store->stringForKey("SavedGame"), "a game in progress");
  EXPECT_EQ(TSScoresManager::sharedManager()->hiScore(), 1234u);
  EXPECT_EQ(TSScoresManager::sharedManager()->readScoreFromDefaults(), 1234u);
  EXPECT_EQ(store->stringForKey(kTSDailyTriedKey), "20261231");
  // The statistics counted it, in the player's own store.
  TSStatsManager::resetSharedManager();
  // The new instance starts from defaults and reads the store, so the count proves what was
  // written, not what was left in memory: 1 game from SetUp plus 1 from endGame.
  TSStatsManager::sharedManager()->initialize();
  EXPECT_EQ(TSStatsManager::sharedManager()->numberOfGames(), 2u);
}

TEST_F(DailyFixture, ALaterTryOfTheDayIsPracticeAndIsNotSent) {
  // Same day as the service's answer, so the game about to open is a later try.
  store->setObject(kTSDailyTriedKey, "20261231");
  auto game = openDaily();
  ASSERT_TRUE(game && game->daily());
  EXPECT_FALSE(game->daily()->counts());
  // Asserted rather than expected, because the next line indexes the first alert.
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_NE(alerts()[0].find("practice"), std::string::npos) << alerts()[0];
  game->showGameMenuView(TSInGameViewGameOver, 500, 1);
  EXPECT_TRUE(service->reported.empty());
  EXPECT_EQ(game->shareLink(), kTSStorePageURL) << "a practice game is not kept to watch";
}

TEST_F(DailyFixture, WithoutTheServiceTheButtonSaysTheDailyBoardNeedsIt) {
  // The order matters: the second pass takes the service away and nothing puts it back.
  for (bool signedIn : {true, false}) {
    service->hasBoard = false;  // the local service of an old build, or no answer
    if (!signedIn) TSScoresManager::sharedManager()->setOnlineService(nullptr);
    menu->onDailyTapped();
    TSMainQueue::shared().runPending();
    EXPECT_EQ(stack->topScreen(), menu);
    ASSERT_FALSE(alerts().empty());
    // Alerts from the first pass may still be on the stack, so the newest one is compared, in the
    // "title: message" form that alerts() builds.
    EXPECT_EQ(alerts().back(),
              "Daily game: The daily board needs the online service: it gives the day's game.");
  }
}

}  // namespace
