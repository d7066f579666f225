// Watching a recorded game: the real scene plays the file to its end, the finger is drawn,
// speed and pause work, and nothing the player keeps is written or changed meanwhile.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "app/best_games_view_controller.h"
#include "app/replay_view_controller.h"
#include "engine/label_node.h"
#include "engine/texture.h"
#include "model/orb.h"
#include "platform/assets/asset_image_provider.h"
#include "platform/ui/focus_navigator.h"
#include "play/headless_driver.h"
#include "presentation/seeing_aids.h"
#include "replay/bot_recording.h"
#include "replay/recording.h"
#include "tests/app/app_fixture.h"
#include "tests/app/recording_canvas.h"

namespace {

namespace fs = std::filesystem;

struct Watching : TSAppFixture {
  // The process id in the name keeps test processes that run at the same time from sharing one
  // file; TearDown removes it.
  fs::path file = fs::temp_directory_path() / ("watching_" + std::to_string(::getpid()) + ".tsr");
  TSBotRecording game;

  void SetUp() override {
    TSAppFixture::SetUp();
    TSImageProvider::setShared(TSAssetImageProvider::forThisDevice());
    // The game is played in a context of its own, as on another day.
    TSGameContext other = TSMakeGameContext(
        TSHeadlessEngineContext(TSDeviceClassPhone, 0, TSAssetImageProvider::forThisDevice()));
    TSMarkTutorialShown(*other.settings);
    game = TSRecordBotGame(other, 21, 600);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before a test opens it.
    std::ofstream(file, std::ios::binary) << game.bytes;
    // The player's own records: a played game, a high score, a game in progress.
    TSStatsManager::sharedManager()->initialize();
    TSStatsManager::sharedManager()->endGameWithPoints(1234, 2);
    TSStatsManager::sharedManager()->synchronize();
    TSScoresManager::sharedManager()->saveScore(1234);
    TSScoresManager::sharedManager()->synchronize();
    store->setObject("SavedGame", "a game in progress");
    // Cleared last, after both synchronize calls and the saved game, so that the list holds only
    // what is written while watching. A setup step added below this line would make the check for
    // an empty list fail.
    store->writes.clear();
  }
  void TearDown() override {
    fs::remove(file);
    TSImageProvider::setShared(nullptr);
    TSAppFixture::TearDown();
  }
};

TEST_F(Watching, PlaysTheGameToItsEndAndChangesNothingThePlayerKeeps) {
  // The loop below waits for the text shown at the end of a game, so the bot's game has to have
  // reached its game over.
  ASSERT_TRUE(game.gameOver);
  auto watch = TSReplayViewController::create(file);
  stack->setRoot(watch);
  ASSERT_TRUE(watch->problem().empty()) << watch->problem();

  bool fingerSeen = false;
  // Speed starts at 1, and two taps take it through 2 to 4.
  watch->onSpeedTapped();
  watch->onSpeedTapped();
  EXPECT_EQ(watch->speed(), 4);
  // The status label stays empty while the game plays, so its first text ends the loop. The cap of
  // 36000 frames, ten minutes at 60 a second, turns a replay that never finishes into a failed
  // check instead of a hang.
  for (int frame = 0; frame < 60 * 600 && watch->statusLabel()->text().empty(); ++frame) {
    stack->update(1.0 / 60);
    // Gathered over all frames, because the finger may well be hidden again by the time the game
    // ends.
    fingerSeen = fingerSeen || !watch->fingerView()->isHidden();
  }
  EXPECT_EQ(watch->statusLabel()->text(), "The end of the game.");
  EXPECT_TRUE(fingerSeen);
  // This counts the recording's own time, not the time spent watching: at speed 4 it still has to
  // come within a second of the recorded length.
  EXPECT_NEAR(watch->watchedSeconds(), game.sceneSeconds, 1.0);

  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(store->writes.empty()) << store->writes.front();
  // Still the one game and the 1234 points from SetUp: the watched game is neither counted nor
  // scored.
  EXPECT_EQ(TSStatsManager::sharedManager()->numberOfGames(), 1u);
  EXPECT_EQ(TSScoresManager::sharedManager()->hiScore(), 1234u);
  EXPECT_EQ(store->stringForKey("SavedGame"), "a game in progress");
}

TEST_F(Watching, StandsStillWhenPausedAndRefusesADamagedFile) {
  auto watch = TSReplayViewController::create(file);
  stack->setRoot(watch);
  stack->update(1.0 / 60);
  watch->onPauseTapped();
  const double at = watch->watchedSeconds();
  for (int i = 0; i < 120; ++i) stack->update(1.0 / 60);
  // Compared exactly, because two seconds of paused frames must add nothing at all.
  EXPECT_EQ(watch->watchedSeconds(), at);
  EXPECT_EQ(watch->statusLabel()->text(), "Paused.");
  watch->onPauseTapped();
  for (int i = 0; i < 120; ++i) stack->update(1.0 / 60);
  // At speed 1, 120 frames of 1/60 s add two seconds, counted on from where the pause began.
  EXPECT_NEAR(watch->watchedSeconds() - at, 2.0, 0.1);

  // Opening the stream truncates the file, so nothing of the good recording is left behind these
  // bytes.
  std::ofstream(file, std::ios::binary) << "TSRC\x01 not a game";
  auto damaged = TSReplayViewController::create(file);
  stack->setRoot(damaged);
  stack->update(1.0 / 60);
  EXPECT_NE(damaged->statusLabel()->text().find("cannot be played"), std::string::npos);
}

TEST_F(Watching, RefusesAGameOfAnotherPlayVersionInOneLine) {
  // Copied out of the temporary result, which is gone after this statement, so that the header can
  // be changed and encoded again.
  TSRecording recording = *TSReadRecording(game.bytes).recording;
  // One above the version this build plays is enough to count as newer.
  recording.segments[0].header.playVersion = kTSPlayVersion + 1;
  std::ofstream(file, std::ios::binary) << TSEncodeRecording(recording);
  auto watch = TSReplayViewController::create(file);
  stack->setRoot(watch);
  stack->update(1.0 / 60);
  EXPECT_EQ(watch->statusLabel()->text(),
            "This recording was made by a newer version of the game.");
  // Exactly zero although a frame has run: the refused game never starts.
  EXPECT_EQ(watch->watchedSeconds(), 0);
}

// The buttons along the bottom are 30 points tall and take touches over 40 (44 CSS pixels on
// the narrowest phone page).
TEST_F(Watching, BottomButtonsTakeTouchesOverFortyPoints) {
  auto watch = TSReplayViewController::create(file);
  stack->setRoot(watch);
  stack->update(1.0 / 60);
  // Finds a button by name and gives the window point dy away from its centre. A missing button
  // fails the check and yields a default point, so the null view is not dereferenced.
  auto at = [&](const char* name, float dy) {
    auto v = watch->view()->viewWithName(name);
    EXPECT_TRUE(v) << name;
    const TSPoint middle = v ? TSWindowCenter(*v) : TSPoint{};
    return TSPoint{middle.x, middle.y + dy};
  };
  // The drawn button reaches 15 points from its centre and the touch area 20, so 19.5 lies outside
  // the first and inside the second. A speed of 4 shows that both taps landed, since one alone
  // would leave it at 2.
  stack->tapAt(at("SpeedButton", 19.5f));
  stack->tapAt(at("SpeedButton", -19.5f));
  EXPECT_EQ(watch->speed(), 4);
  stack->tapAt(at("PauseButton", 19.5f));
  EXPECT_EQ(watch->statusLabel()->text(), "Paused.");
}

// The watched scene's nodes, depth first.
void forEachNode(const TSNode& node, const std::function<void(const TSNode&)>& visit) {
  visit(node);
  for (const auto& child : node.children()) forEachNode(*child, visit);
}

// What is drawn is the player's: the colour marks switched on, the best score on the HI line;
// the speeds run 1, 2, 4, 16 and round again.
TEST_F(Watching, ShowsThePlayersSeeingAidsAndBestAndRunsAtSixteenTimes) {
  TSSetColorMarksEnabled(*store, true);
  auto watch = TSReplayViewController::create(file);
  stack->setRoot(watch);
  for (int i = 0; i < 240; ++i) stack->update(1.0 / 60);
  auto scene = watch->watchedScene();
  ASSERT_TRUE(scene);
  int orbs = 0, marked = 0;
  std::string hi;
  forEachNode(*scene, [&](const TSNode& node) {
    if (auto orb = dynamic_cast<const TSOrbNode*>(&node)) {
      ++orbs;
      marked += orb->colorMarkSprite() ? 1 : 0;
    }
    auto label = dynamic_cast<const TSLabelNode*>(&node);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    if (label && label->text().rfind("HI: ", 0) == 0) hi = label->text();
  });
  // Without this, a scene with no orbs would pass the next check as 0 equals 0.
  ASSERT_GT(orbs, 0);
  EXPECT_EQ(marked, orbs) << "an orb without its colour mark";
  EXPECT_EQ(hi, "HI: 000'001'234");

  std::vector<int> speeds;
  for (int i = 0; i < 5; ++i) {
    watch->onSpeedTapped();
    speeds.push_back(watch->speed());
  }
  EXPECT_EQ(speeds, (std::vector<int>{2, 4, 16, 1, 2}));
}

}  // namespace

namespace {

// Encodes a recording of one segment whose only event is the game over with the given score.
std::string finishedGame(uint32_t score) {
  TSRecording r;
  r.segments.emplace_back();
  TSRecordingEvent over;
  over.kind = TSRecordingEvent::GameOver;
  over.score = score;
  over.level = 99;
  r.segments[0].events.push_back(over);
  return TSEncodeRecording(r);
}

using BestGames = TSAppFixture;

}  // namespace

// The largest scores a game can make still sit inside their rows.
TEST_F(BestGames, EveryRowFitsItsPlateWhateverTheScore) {
  const fs::path folder = fs::temp_directory_path() / ("best_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  // The first is the largest 32-bit value, ten digits long; the others have nine, nine and four
  // digits.
  const uint32_t scores[] = {4294967295u, 999999999u, 123456789u, 1250u};
  for (size_t i = 0; i < std::size(scores); ++i)
    std::ofstream(folder / ("20261231-12000" + std::to_string(i) + "-0000abcd.tsr"),
                  std::ios::binary)
        << finishedGame(scores[i]);
  stack->setRoot(TSBestGamesViewController::create(TSRecordingLibrary(folder)));
  TSRecordingCanvas canvas;
  stack->draw(canvas);
  int rows = 0;
  for (const auto& item : canvas.items) {
    if (item.kind != TSDrawnItem::Text || item.content.find("LEVEL") == std::string::npos) continue;
    ++rows;
    const float plate = 320 - 40;
    EXPECT_LE(canvas.textWidth(item.content, "", item.fontSize), plate) << item.content;
  }
  // The width check runs only on texts that contain LEVEL, so the count makes sure that all four
  // rows were found and measured.
  EXPECT_EQ(rows, 4);
  stack->setRoot(nullptr);
  fs::remove_all(folder);
}
