// The real game binary for a returning player (signed in, so no sign-in sheet is drawn at
// start, past games, the tutorial seen): what only a frame of the real window shows.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/settings/json_settings_store.h"
#include "tests/app/e2e/game_run.h"

namespace {

constexpr float kPhoneHeight = 568;
constexpr TSPoint kPlay{160, 568 * 0.54f};
constexpr float kSlot = 320.0f / 6;  // a phone slot's edge

TSGameRun returningPlayer(const std::string& name) {
  TSGameRun run;
  run.folder = TSFreshTestFolder(name);
  TSMakeReturningPlayer(run);
  return run;
}

}  // namespace

// Nothing drawn before the game turned blending on: the shaded bar under a held row must still
// let the white board through.
TEST(ReturningPlayerEndToEnd, TheBarUnderAHeldRowIsTranslucent) {
  TSGameRun run = returningPlayer("held-row-bar");
  run.frames = 330;
  run.script = TSTapLine(1.2, kPlay, kPhoneHeight) + "5.0 down 27 27\n";  // holds the bottom row
  ASSERT_TRUE(run.run());
  TSFrame frame(run.screenshot());
  ASSERT_TRUE(frame.loaded());
  // Between two orbs of the bottom row, near the bar's top edge: the bar over white.
  for (int column = 1; column < 6; ++column) {
    const TSRgb c = frame.at(kSlot * static_cast<float>(column), kPhoneHeight - kSlot / 2 - 22);
    SCOPED_TRACE(column);
    EXPECT_NEAR(c.r, 234, 8);  // solid, the bar's own grey would read 123
    EXPECT_EQ(c.r, c.g);
    EXPECT_EQ(c.g, c.b);
  }
}

// A window made wider than the board: the bands beside it are dark, the board stays white.
TEST(ReturningPlayerEndToEnd, TheLetterboxAfterAResizeSetsTheBoardApart) {
  TSGameRun run = returningPlayer("letterbox");
  run.frames = 200;
  run.script = TSTapLine(1.2, kPlay, kPhoneHeight) + "2.0 resize 640 568\n";
  ASSERT_TRUE(run.run());
  TSFrame frame(run.screenshot());
  ASSERT_TRUE(frame.loaded());
  ASSERT_EQ(frame.width(), 640);  // the whole window, the board centred in it
  for (const float x : {4.0f, 636.0f}) {
    const TSRgb band = frame.at(x, kPhoneHeight / 2);
    SCOPED_TRACE(x);
    EXPECT_LT(std::max({band.r, band.g, band.b}), 80);
  }
  const TSRgb board = frame.at(320, kPhoneHeight / 2);
  EXPECT_GT(std::min({board.r, board.g, board.b}), 240);
}

// A tutorial card seen and tapped away, then the player leaves before ever pausing: by losing
// the window's focus (the process is then stopped), or by closing the window.
TEST(ReturningPlayerEndToEnd, ATutorialCardSeenStaysSeenWhenThePlayerLeaves) {
  for (const char* leaving : {"6.0 focus-lost\n6.5 kill\n", ""}) {
    SCOPED_TRACE(*leaving ? "focus lost" : "window closed");
    TSGameRun run;
    run.folder = TSFreshTestFolder("tutorial-kept");
    TSMakeReturningPlayer(run, false);
    run.frames = 7 * 60;
    run.script =
        TSTapLine(1.2, kPlay, kPhoneHeight) + TSTapLine(5.0, {40, 150}, kPhoneHeight) + leaving;
    ASSERT_TRUE(run.run());
    TSJsonSettingsStore store(run.settingsFile());
    const auto state = store.objectForKey("TutorialState");
    ASSERT_TRUE(state && state->isDictionary());
    const auto& shown = state->dictionaryValue();
    ASSERT_TRUE(shown.count("TUT_10"));
    EXPECT_EQ(shown.at("TUT_10").boolValue(), true);  // "Moving Orbs", the first game's card
  }
}

// The leaderboard's achievements tab lists all 22 achievements under their own titles, and the
// mouse wheel over the list brings the last into view.
TEST(ReturningPlayerEndToEnd, TheAchievementsTabListsEveryAchievementAndScrolls) {
  TSGameRun run = returningPlayer("achievements-tab");
  run.frames = 300;
  const std::string openTab =
      TSTapLine(3.0, {110, 568 * 0.71f}, kPhoneHeight) + TSTapLine(4.0, {160, 154}, kPhoneHeight);
  run.script = openTab;
  ASSERT_TRUE(run.run());
  EXPECT_TRUE(run.shows("text 1 of 22 completed"));
  EXPECT_TRUE(run.shows("text Orb Crusher"));
  EXPECT_TRUE(run.shows("text Destroy 15,000 orbs"));
  EXPECT_FALSE(run.shows("text Clean Slate"));

  run.script = openTab + "4.5 wheel 160 200 -60\n";  // scene point, 60 lines towards the player
  ASSERT_TRUE(run.run());
  EXPECT_TRUE(run.shows("text Clean Slate"));
  EXPECT_FALSE(run.shows("text Orb Crusher"));
}
