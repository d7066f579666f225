// WATCH on a leaderboard row: the service's kept recording of that entry is downloaded and the
// game's own replay view plays it to the entry's score; a recording of another build that does
// not replay says so in one line instead of playing wrong. SHARE on the row posts the link of
// the page that plays it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "app/default_context.h"
#include "app/replay_view_controller.h"
#include "app/service_screens.h"
#include "engine/main_queue.h"
#include "engine/settings_store.h"
#include "platform/assets/asset_image_provider.h"
#include "platform/gameservice/headless_service_ui.h"
#include "platform/social/web_share_service.h"
#include "platform/ui/alert_view.h"
#include "play/headless_driver.h"
#include "presentation/formatters.h"
#include "replay/bot_recording.h"
#include "replay/recording.h"
#include "services/social_manager.h"
#include "tests/app/app_fixture.h"
#include "tests/services/services_fixture.h"

namespace {

namespace fs = std::filesystem;

// A board of two entries, the first with its game kept.
class KeptService : public TSSignedInService {
 public:
  // Handed out as it stands when a download is asked for, so a test that swaps it must do so
  // before tapping WATCH.
  std::string recording;
  uint32_t score = 0;
  std::vector<std::string> downloads;
  std::string pageAddress = "https://play.example.org";  ///< empty: a service without a page
  // The reply is posted rather than called here, so the rows arrive only once the main queue runs.
  // The last value of an entry marks a kept game: true for Bea, false for Cy, whose row must then
  // offer neither WATCH nor SHARE.
  void loadFriendScores(const std::string& board, ScoresCompletion c) override {
    TSLeaderboardPage page;
    page.scores = {{board, "p2", "Bea", score, 1, true}, {board, "p3", "Cy", 10, 2, false}};
    TSMainQueue::shared().post([c, page] { c(page, std::nullopt); });
  }
  // Notes the request as board, slash, player before replying, which lets a test check both what
  // was fetched and that nothing was. The bytes are copied into the posted call, so a later change
  // to the recording does not reach a download already under way.
  void loadKeptRecording(const std::string& board, const std::string& player,
                         RecordingCompletion c) override {
    downloads.push_back(board + "/" + player);
    TSMainQueue::shared().post([c, bytes = recording] { c(bytes, std::nullopt); });
  }
  std::string watchLink(const std::string& board, const std::string& player) const override {
    return pageAddress.empty() ? "" : pageAddress + "/index.html?watch=" + board + "/" + player;
  }
};

struct WatchKept : TSAppFixture {
  // The process id keeps test processes running at the same time out of each other's directory,
  // which TearDown deletes whole.
  fs::path dataDir = fs::temp_directory_path() / ("watchkept_" + std::to_string(::getpid()));
  std::shared_ptr<KeptService> service = std::make_shared<KeptService>();
  std::shared_ptr<TSServiceScreens> screens;
  // Recorded afresh for each test. Its bytes and score also fill the service, so the row's score
  // and the replay's final score come from the same game.
  TSBotRecording game;

  void SetUp() override {
    TSAppFixture::SetUp();
    fs::create_directories(dataDir);
    ::setenv("TESSILO_DATA_DIR", dataDir.c_str(), 1);
    TSImageProvider::setShared(TSAssetImageProvider::forThisDevice());
    // The game is played in a context of its own, as by another player.
    TSGameContext other = TSMakeGameContext(
        TSHeadlessEngineContext(TSDeviceClassPhone, 0, TSAssetImageProvider::forThisDevice()));
    TSMarkTutorialShown(*other.settings);
    game = TSRecordBotGame(other, 21, 600);
    service->recording = game.bytes;
    service->score = game.score;
    screens = std::make_shared<TSServiceScreens>(stack);
  }
  void TearDown() override {
    // The manager is shared by the whole process, and the sharing test puts its own service and UI
    // into it; without the reset they would carry over into later tests.
    TSSocialManager::resetSharedManager();
    screens.reset();
    ::unsetenv("TESSILO_DATA_DIR");
    fs::remove_all(dataDir);
    TSImageProvider::setShared(nullptr);
    TSAppFixture::TearDown();
  }
  // Runs 30 rounds of 1/60 second, half a second of screen time. The queue and the stack take
  // turns because a reply can open a screen and a screen update can post more work; draining the
  // queue once would leave the later steps undone.
  void settle() {
    for (int i = 0; i < 30; ++i) {
      TSMainQueue::shared().runPending();
      stack->update(1.0 / 60);
    }
  }
  // Opens the board's scores: the sheet.
  std::shared_ptr<TSSheetView> openBoard() {
    auto board = std::make_shared<TSLeaderboardScreen>("TS_DAILY_20261231", service);
    board->setViewState(TSLeaderboardViewStateLeaderboards);
    screens->presentLeaderboardScreen(board);
    settle();
    return screens->currentSheet();
  }
  // Opens the board's scores and taps the named row's WATCH: the replay view it opened.
  std::shared_ptr<TSReplayViewController> watch(const std::string& name) {
    // This method returns a value, so the ASSERT macros cannot be used in it. A missing sheet or
    // button gives null instead, as does a top screen that is not a replay view, and the caller
    // asserts on the result.
    auto sheet = openBoard();
    if (!sheet) return nullptr;
    EXPECT_FALSE(sheet->viewWithName("Watch:Cy")) << "an entry without a kept game";
    auto button = sheet->viewWithName("Watch:" + name);
    if (!button) return nullptr;
    stack->tapAt(TSWindowCenter(*button));
    settle();
    return std::dynamic_pointer_cast<TSReplayViewController>(stack->topScreen());
  }
  // The bot's game as another build recorded it, with its score changed so it does not replay.
  std::string fromAnotherBuild(bool replays) const {
    // Works on a decoded copy, so the game's own bytes stay good for the other case.
    TSRecording recording = *TSReadRecording(game.bytes).recording;
    for (auto& segment : recording.segments) {
      segment.header.build = "tessilo 0000000";
      if (replays) continue;
      // Raises the score noted at the turn 3 checkpoint by 7. The moves are untouched, so playing
      // them reaches a score that disagrees with the recorded one.
      for (auto& e : segment.events)
        if (e.kind == TSRecordingEvent::Checkpoint && e.turn == 3) e.score += 7;
    }
    return TSEncodeRecording(recording);
  }
};

TEST_F(WatchKept, ARowsWatchDownloadsItsGameAndTheReplayViewPlaysItToItsScore) {
  // The closing message expected below needs a game that was played to its end.
  ASSERT_TRUE(game.gameOver);
  auto view = watch("Bea");
  ASSERT_TRUE(view) << "WATCH opens the replay view";
  EXPECT_EQ(service->downloads, std::vector<std::string>{"TS_DAILY_20261231/p2"});
  ASSERT_TRUE(view->problem().empty()) << view->problem();
  view->onSpeedTapped();
  view->onSpeedTapped();
  // Stops as soon as the status label has text. The limit of 36000 frames, 600 seconds at 60 a
  // second, keeps a replay that never ends from hanging the test.
  for (int frame = 0; frame < 60 * 600 && view->statusLabel()->text().empty(); ++frame)
    stack->update(1.0 / 60);
  EXPECT_EQ(view->statusLabel()->text(), "The end of the game.");
  EXPECT_EQ(view->score(), game.score);
}

TEST_F(WatchKept, AnotherBuildsGameIsShownWhenItReplaysAndRefusedInOneLineWhenNot) {
  service->recording = fromAnotherBuild(true);
  auto plays = watch("Bea");
  ASSERT_TRUE(plays);
  EXPECT_TRUE(plays->problem().empty()) << plays->problem();
  // watch() takes whatever screen is on top, so a first view left open could pass for the second
  // one.
  plays->onCloseTapped();
  settle();

  service->recording = fromAnotherBuild(false);
  auto refused = watch("Bea");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->problem(),
            "This game was recorded by another build (0000000) and does not replay in this one.");
  EXPECT_EQ(refused->statusLabel()->text(), refused->problem());
}

TEST_F(WatchKept, ARowsShareAsksForTheNetworkAndPostsThePageThatPlaysItsGame) {
  auto ui = std::make_shared<TSHeadlessServiceUI>(TSProcessMainQueue());
  ui->setSendsWhatIsShown(false);
  auto social = TSSocialManager::sharedManager();
  social->setSocialService(std::make_shared<TSWebShareService>(
      TSSettingsStore::installed(), [](const std::vector<std::string>&) { return true; },
      [] { return true; }));
  social->setServiceUI(ui);  // links open here, so both networks take posts

  // The open board is an overlay too, so the cast picks out the alert; null means none is up.
  const auto alert = [this]() -> std::shared_ptr<TSAlertView> {
    for (const auto& view : stack->overlays())
      if (auto a = std::dynamic_pointer_cast<TSAlertView>(view)) return a;
    return nullptr;
  };
  // A failed ASSERT leaves only this lambda, not the test, so the sheet count is asserted after
  // each call before a sheet is indexed.
  const auto share = [&](const std::string& name, const std::string& network) {
    auto sheet = openBoard();
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->viewWithName("Share:Cy")) << "an entry without a kept game";
    auto button = sheet->viewWithName("Share:" + name);
    ASSERT_TRUE(button);
    stack->tapAt(TSWindowCenter(*button));
    settle();
    auto choice = alert();
    ASSERT_TRUE(choice) << "SHARE asks on which network";
    EXPECT_EQ(choice->title(), "Share");
    ASSERT_TRUE(choice->pressButton(network));
    settle();
    const auto& over = stack->overlays();
    // Compares pointers, so a board closed and opened anew would not pass.
    EXPECT_NE(std::find(over.begin(), over.end(), sheet), over.end())
        << "the board stays open under the post";
  };
  share("Bea", "Twitter");
  ASSERT_EQ(ui->composeSheets().size(), 1u);
  EXPECT_EQ(ui->composeSheets()[0]->network(), TSSocialNetworkTwitter);
  EXPECT_EQ(ui->composeSheets()[0]->url(),
            "https://play.example.org/index.html?watch=TS_DAILY_20261231/p2");
  EXPECT_EQ(ui->composeSheets()[0]->text(), "Watch Bea's game of " + TSFormattedScore(game.score) +
                                                " in Tessilo action-puzzle game! @tallowbyte");
  share("Bea", "Facebook");
  // Compose sheets add up over the test, so the second post is at index 1.
  ASSERT_EQ(ui->composeSheets().size(), 2u);
  EXPECT_EQ(ui->composeSheets()[1]->network(), TSSocialNetworkFacebook);
  EXPECT_EQ(ui->composeSheets()[1]->url(), ui->composeSheets()[0]->url());
  EXPECT_TRUE(service->downloads.empty()) << "sharing downloads nothing";

  // Cancel posts nothing, and a service without a page has nothing to share.
  auto sheet = openBoard();
  stack->tapAt(TSWindowCenter(*sheet->viewWithName("Share:Bea")));
  settle();
  ASSERT_TRUE(alert());
  alert()->cancel();
  settle();
  EXPECT_EQ(ui->composeSheets().size(), 2u);
  // The board is opened again so that its rows are built with the empty link. The entry is still
  // marked as kept, which is why WATCH stays while SHARE goes.
  service->pageAddress.clear();
  sheet = openBoard();
  EXPECT_TRUE(sheet->viewWithName("Watch:Bea"));
  EXPECT_FALSE(sheet->viewWithName("Share:Bea"));
}

}  // namespace
