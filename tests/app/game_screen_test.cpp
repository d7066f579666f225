// The game screen: the pause menu and the game-over view sliding in and out, the action button,
// the overlay flash the scene waits for, the share texts, and resigning and becoming active.
#include "app/game_view_controller.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/recording_library.h"
#include "app/share_texts.h"
#include "platform/assets/asset_image_provider.h"
#include "play/headless_driver.h"
#include "presentation/seeing_aids.h"
#include "replay/recording.h"
#include "replay/verify.h"
#include "tests/app/app_fixture.h"

namespace {

struct GameScreenFixture : TSAppFixture {
  std::shared_ptr<TSGameViewController> game;
  void SetUp() override {
    TSAppFixture::SetUp();
    TSScoresManager::sharedManager()->initialize();
    game = TSGameViewController::create();
    stack->setRoot(game);
  }
  void TearDown() override {
    stack->setRoot(nullptr);
    game.reset();
    TSTouchDispatcher::sharedDispatcher().removeAllDelegates();
    TSAppFixture::TearDown();
  }
  std::vector<TSView*> slidingElements() const {
    return {game->actionButton().get(), game->gameCenterButton().get(),
            game->backToMenuButton().get(), game->levelLabel().get()};
  }
};

}  // namespace

TEST_F(GameScreenFixture, MenusStartHiddenSoTheSceneCanEndAGame) {
  EXPECT_TRUE(game->isGameMenuViewHidden());
  EXPECT_EQ(game->inGameViewType(), TSInGameViewNone);
  EXPECT_DOUBLE_EQ(game->currentAnimationTime(), 0.8);
  EXPECT_FALSE(game->gameCenterButton()->isEnabled());
  ASSERT_TRUE(game->scene());
}

TEST_F(GameScreenFixture, PauseMenuSlidesInAndTheActionButtonResumesAfterTheSlideOut) {
  const TSPoint home = game->actionButton()->center();
  game->scene()->pauseGame();  // asks for the pause menu itself
  ASSERT_EQ(game->inGameViewType(), TSInGameViewPause);
  EXPECT_TRUE(game->scene()->gamePaused());
  EXPECT_FALSE(game->inGameMenuView()->isHidden());
  EXPECT_TRUE(game->twitterButton()->isHidden());
  EXPECT_TRUE(game->facebookButton()->isHidden());
  EXPECT_EQ(game->actionButton()->currentImage(), "BackToGameDefault");
  EXPECT_FLOAT_EQ(game->actionButton()->center().y, home.y + 568);  // below the bottom edge
  run(0.09);
  EXPECT_FLOAT_EQ(game->actionButton()->center().y, home.y + 568);  // the 0.1 s delay
  run(1.05);
  EXPECT_EQ(game->actionButton()->center(), home);
  EXPECT_EQ(game->levelLabel()->text(), "LEVEL 1");

  game->onActionButtonTap();
  EXPECT_EQ(game->inGameViewType(), TSInGameViewNone);
  EXPECT_GE(game->currentAnimationTime(), 0.85);
  EXPECT_LE(game->currentAnimationTime(), 1.05);
  run(0.95);
  EXPECT_FALSE(game->inGameMenuView()->isHidden());
  run(0.1);
  EXPECT_TRUE(game->inGameMenuView()->isHidden());
  for (TSView* v : slidingElements()) EXPECT_GT(v->center().y, 568);  // all slid out below
  run(0.1);  // play goes on currentAnimationTime after the 0.01 s call
  EXPECT_FALSE(game->scene()->gamePaused());
}

// A running game may change any frame; paused, once the menu has slid in, with its board at
// rest and nothing in the scene running, its frames need no drawing until the player acts.
TEST_F(GameScreenFixture, APausedGameAtRestIsStillAndARunningOneIsNot) {
  run(1);
  EXPECT_EQ(stack->secondsUntilChange(), 0);
  game->scene()->pauseGame();
  EXPECT_EQ(stack->secondsUntilChange(), 0);  // the menu slides in
  run(3);
  ASSERT_TRUE(game->scene()->gamePaused());
  ASSERT_FALSE(game->scene()->hasActionsInSubtree());
  game->scene()->disablePhysics();  // a board at rest
  EXPECT_TRUE(std::isinf(stack->secondsUntilChange()));
  game->scene()->enablePhysics();  // orbs falling
  EXPECT_EQ(stack->secondsUntilChange(), 0);
  game->scene()->disablePhysics();
  game->scene()->runAfter(1, [] {});
  EXPECT_EQ(stack->secondsUntilChange(), 0);  // a timer of the scene waits
  run(1.1);
  EXPECT_TRUE(std::isinf(stack->secondsUntilChange()));
  game->onActionButtonTap();
  EXPECT_EQ(stack->secondsUntilChange(), 0);  // the menu slides out
}

TEST_F(GameScreenFixture, APauseMenuOpenedBeforeTheLastOneIsPutAwayStaysUp) {
  game->showGameMenuView(TSInGameViewPause, 0, 1);
  run(1.2);
  game->onActionButtonTap();
  run(0.95);  // play may already go on, and the player pauses again
  game->showGameMenuView(TSInGameViewPause, 0, 1);
  run(0.2);
  EXPECT_FALSE(game->inGameMenuView()->isHidden());
  EXPECT_FALSE(game->isGameMenuViewHidden());
}

TEST_F(GameScreenFixture, GameOverViewShowsTheLevelTheShareButtonsAndPlayAgain) {
  game->blinkOverlayWithColor({1, 0, 0, 1}, 1.6);
  game->showGameMenuView(TSInGameViewGameOver, 1234567, 3);
  EXPECT_EQ(game->levelLabel()->text(), "LEVEL 3");
  EXPECT_FALSE(game->twitterButton()->isHidden());
  EXPECT_FALSE(game->facebookButton()->isHidden());
  EXPECT_EQ(game->actionButton()->currentImage(), "PlayAgainDefault");
  EXPECT_EQ(game->lastScore(), 1234567u);
  // The label and the share buttons wait for the first of the three buttons to arrive.
  run(0.75);
  EXPECT_GT(game->levelLabel()->center().y, 568);
  EXPECT_GT(game->twitterButton()->center().y, 568);
  run(2.0);
  EXPECT_LT(game->twitterButton()->center().y, 568);
  EXPECT_TRUE(game->overlayView()->isHidden());  // the red flash has faded

  // Play again: the view goes at once, a white flash runs, a new scene starts under it.
  auto before = game->scene();
  game->onActionButtonTap();
  EXPECT_TRUE(game->inGameMenuView()->isHidden());
  EXPECT_FALSE(game->isGameMenuViewHidden());  // the flash is up
  run(0.05);
  EXPECT_NE(game->scene(), before);
  run(1.6);
  EXPECT_TRUE(game->isGameMenuViewHidden());
  EXPECT_FLOAT_EQ(game->overlayView()->alpha(), 1);  // reset for the next flash
}

TEST_F(GameScreenFixture, AnInterruptedFlashLeavesTheOverlayAsItWas) {
  game->blinkOverlayWithColor({1, 0, 0, 1}, 1.6);
  run(0.8);
  EXPECT_FALSE(game->isGameMenuViewHidden());
  game->overlayView()->removeAllAnimations();
  run(2);
  EXPECT_FALSE(game->overlayView()->isHidden());  // only a finished flash hides it
  game->blinkOverlayWithColor(TSColor::white(), 0.5);
  run(0.6);
  EXPECT_TRUE(game->isGameMenuViewHidden());
}

TEST_F(GameScreenFixture, CalmFlashesRiseToAFaintWashAndEndOnTime) {
  TSSetCalmFlashesEnabled(*store, true);
  game->blinkOverlayWithColor({1, 0, 0, 1}, 1.6);
  EXPECT_FALSE(game->isGameMenuViewHidden());
  float peak = 0;
  for (int frame = 0; frame < 95; ++frame) {  // just short of 1.6 s
    run(1.0 / 60);
    peak = std::max(peak, game->overlayView()->alpha());
  }
  EXPECT_GT(peak, 0.2f);
  EXPECT_LE(peak, 0.3f);
  EXPECT_FALSE(game->isGameMenuViewHidden());  // the scene waits exactly as long as before
  run(0.05);
  EXPECT_TRUE(game->isGameMenuViewHidden());
  EXPECT_FLOAT_EQ(game->overlayView()->alpha(), 1);
}

TEST_F(GameScreenFixture, ShareTextsWriteTheScoreWithApostrophes) {
  EXPECT_EQ(TSGameOverTwitterText(1234567),
            "You can't beat my score 1'234'567 in Tessilo action-puzzle game! @tallowbyte");
  EXPECT_EQ(TSGameOverFacebookText(1234567),
            "You can't beat my score 1'234'567 in Tessilo action-puzzle game!");
  EXPECT_EQ(TSGameOverFacebookText(0), "You can't beat my score 0 in Tessilo action-puzzle game!");
}

TEST_F(GameScreenFixture, ResigningPausesTheViewAndSavesBecomingActiveOnlyUnpauses) {
  run(0.5);
  stack->notifications().post(kTSApplicationWillResignActive);
  EXPECT_TRUE(game->skView()->sceneView().isPaused());
  EXPECT_TRUE(TSSavedGameExists(*store));
  const bool pausedBefore = game->scene()->gamePaused();
  stack->notifications().post(kTSApplicationDidBecomeActive);
  EXPECT_FALSE(game->skView()->sceneView().isPaused());
  EXPECT_EQ(game->scene()->gamePaused(), pausedBefore);

  // Off screen the screen no longer listens.
  game->viewWillDisappear(false);
  EXPECT_EQ(stack->notifications().observerCount(kTSApplicationWillResignActive), 0u);
}

TEST_F(GameScreenFixture, SignInReportsFollowTheLeaderboardButton) {
  for (auto& d : TSScoresManager::sharedManager()->delegates()) d->gameCenterDidAuthenticate(true);
  EXPECT_TRUE(game->gameCenterButton()->isEnabled());
  // Opening a menu asks the service itself: nobody is signed in here.
  game->showGameMenuView(TSInGameViewPause, 0, 1);
  EXPECT_FALSE(game->gameCenterButton()->isEnabled());
}

TEST_F(GameScreenFixture, KeysPauseTheGameAndBackLeavesThePauseMenu) {
  run(0.5);
  EXPECT_TRUE(stack->controlPressed(TSControlPause));
  EXPECT_EQ(game->inGameViewType(), TSInGameViewPause);
  EXPECT_TRUE(game->scene()->gamePaused());
  run(1.2);
  // Over the menu the arrows move the focus among its buttons.
  EXPECT_TRUE(stack->controlPressed(TSControlDown));
  EXPECT_TRUE(stack->focusedButton());
  EXPECT_TRUE(stack->controlPressed(TSControlBack));
  EXPECT_EQ(game->inGameViewType(), TSInGameViewNone);
  run(1.2);
  EXPECT_TRUE(game->inGameMenuView()->isHidden());  // slid out, play goes on
}

namespace {

namespace fs = std::filesystem;

std::vector<std::string> savesIn(const fs::path& folder) {
  std::vector<std::string> saves;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const auto read = TSReadRecording(
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    if (!read.recording) continue;
    for (const auto& segment : read.recording->segments)
      for (const auto& e : segment.events)
        if (e.kind == TSRecordingEvent::Save) saves.push_back(e.text);
  }
  return saves;
}

// A store that looks, as each saved line reaches it, whether the recording holds it already,
// and that can stop taking saved lines, as a program killed before its settings write would.
class WatchingStore : public TSLoggingStore {
 public:
  fs::path recordings;
  bool dead = false;
  int linesAheadOfRecording = 0;
  void setObject(const std::string& key, TSValue value) override {
    if (key == kTSSavedGameKey) {
      if (dead) return;
      const auto saves = savesIn(recordings);
      linesAheadOfRecording +=
          std::find(saves.begin(), saves.end(), value.textValue()) == saves.end();
    }
    TSLoggingStore::setObject(key, std::move(value));
  }
};

struct KilledBetweenWrites : TSAppFixture {
  fs::path folder = fs::temp_directory_path() / ("killed_" + std::to_string(::getpid()));
  std::shared_ptr<WatchingStore> watching = std::make_shared<WatchingStore>();
  void SetUp() override {
    TSAppFixture::SetUp();
    fs::remove_all(folder);
    watching->recordings = folder;
    TSSettingsStore::setStandard(watching);
    TSImageProvider::setShared(TSAssetImageProvider::forThisDevice());  // the verifier's sizes
    TSMarkTutorialShown(*watching);
    TSScoresManager::sharedManager()->initialize();
  }
  void TearDown() override {
    stack->setRoot(nullptr);
    TSTouchDispatcher::sharedDispatcher().removeAllDelegates();
    TSAppFixture::TearDown();
    TSImageProvider::setShared(nullptr);
    fs::remove_all(folder);
  }
  std::shared_ptr<TSGameViewController> start() {
    auto game = TSGameViewController::create(TSRecordingLibrary(folder));
    stack->setRoot(game);
    return game;
  }
};

}  // namespace

// The recording takes each saved line before the settings do. Killed between the two writes,
// the folder holds the save before the last, which the recording has: the next start continues
// the same file, and it replays.
TEST_F(KilledBetweenWrites, TheNextStartContinuesTheRecordingWhichStillReplays) {
  auto game = start();
  run(2);
  stack->notifications().post(kTSApplicationWillResignActive);
  stack->notifications().post(kTSApplicationDidBecomeActive);
  const std::string folderLine = watching->stringForKey(kTSSavedGameKey).value_or("");
  ASSERT_FALSE(folderLine.empty());
  // A figure falls (once the board is at rest): the next save is another line.
  for (int i = 0; i < 20 && game->scene()->savedGameLine() == folderLine; ++i) {
    stack->controlPressed(TSControlDrop);
    run(1);
  }
  ASSERT_NE(game->scene()->savedGameLine(), folderLine);
  watching->dead = true;
  stack->notifications().post(kTSApplicationWillResignActive);
  EXPECT_EQ(watching->linesAheadOfRecording, 0) << "the settings took a line first";
  ASSERT_EQ(savesIn(folder).size(), 2u);
  EXPECT_NE(savesIn(folder).back(), folderLine);
  stack->setRoot(nullptr);

  watching->dead = false;
  start();
  run(2);
  stack->setRoot(nullptr);
  const auto files = TSRecordingLibrary(folder).list();
  ASSERT_EQ(files.size(), 1u) << "the restored game went on in the same file";
  std::ifstream in(files[0].path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto read = TSReadRecording(bytes);
  ASSERT_TRUE(read.recording);
  ASSERT_EQ(read.recording->segments.size(), 2u);
  EXPECT_EQ(read.recording->segments[1].header.savedLine, folderLine);
  const TSReplayVerdict verdict = TSVerifyRecording(bytes);
  EXPECT_FALSE(verdict.failingTurn) << verdict.reason;
  EXPECT_EQ(verdict.reason, "the recording ends before the game does");
}
