// The real game binary, run headless with scripted touches: the menu's first appearance, a game
// and its pause menu, the game-over view, a resign-active that saves the game, and a restart
// that restores it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>

#include "model/orb_types.h"
#include "platform/settings/json_settings_store.h"
#include "play/saved_game.h"
#include "tests/app/e2e/game_run.h"

namespace {

constexpr float kPhoneHeight = 568;
// Window points of the phone layout (y down).
constexpr TSPoint kPlay{160, 568 * 0.54f};
constexpr TSPoint kPauseArea{160, 14};
constexpr TSPoint kBackToMenu{160 + 64, 568 * 0.62f};
// "Not now" on the sign-in sheet the local service shows at a first start.
constexpr TSPoint kNotNowPhone{53, 334};
constexpr TSPoint kNotNowTablet{189, 650};
// A point that no menu button covers.
constexpr TSPoint kAside{40, 150};
// The sign-in sheet comes up once the menu's first appearance is over; `kS` seconds later a
// new player has declined it (a shift of every later time too).
constexpr double kSheetUp = 3.2;
constexpr double kS = kSheetUp - 0.6;
// Declines the sign-in, presses play and taps the first tutorial card away.
std::string startGame() {
  return TSTapLine(kSheetUp, kNotNowPhone, kPhoneHeight) +
         TSTapLine(kS + 1.2, kPlay, kPhoneHeight) + TSTapLine(kS + 5.0, kAside, kPhoneHeight);
}

std::optional<std::string> savedLine(const TSGameRun& run) {
  TSJsonSettingsStore store(run.settingsFile());
  return store.stringForKey("SavedGame");
}

void writeSavedLine(const TSGameRun& run, const TSSavedGameRecord& record) {
  std::filesystem::create_directories(run.settingsFile().parent_path());
  TSJsonSettingsStore store(run.settingsFile());
  store.setObject("SavedGame", TSSavedGameLine(record));
  ASSERT_TRUE(store.synchronize());
}

// Orb tokens for column `column`, rows 0 to count - 1, two colours taking turns (no match).
std::string column(int columnIndex, int count) {
  std::string board;
  for (int row = 0; row < count; ++row) {
    if (!board.empty()) board += ";";
    board += std::string("(") + TSLetterForOrbType(TSOrbTypeNormal) + ":" +
             TSLetterForOrbColor(row % 2 ? TSOrbColorRed : TSOrbColorGreen) +
             ":?:" + std::to_string(columnIndex) + ":" + std::to_string(row) + ")";
  }
  return board;
}

// Each of `shown` starts a description line of the last frame, and none of `hidden` does.
void expectLines(const TSGameRun& run, std::initializer_list<const char*> shown,
                 std::initializer_list<const char*> hidden = {}) {
  for (const char* line : shown) EXPECT_TRUE(run.shows(line)) << "missing: " << line;
  for (const char* line : hidden) EXPECT_FALSE(run.shows(line)) << "shown: " << line;
}

bool isWhite(TSRgb c) {
  return c.r > 245 && c.g > 245 && c.b > 245;
}

}  // namespace

TEST(GameEndToEnd, MenuFirstAppearanceAtBothSizes) {
  struct Case {
    const char* device;
    float width, height;
    TSPoint notNow;
  } cases[] = {{"phone", 320, 568, kNotNowPhone}, {"tablet", 768, 1024, kNotNowTablet}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device);
    TSGameRun run;
    run.folder = TSFreshTestFolder(std::string("menu-") + c.device);
    run.device = c.device;
    run.frames = 260;  // the share buttons have risen, the high score has faded in
    run.script = TSTapLine(kSheetUp, c.notNow, c.height);
    ASSERT_TRUE(run.run());
    expectLines(run,
                {"text HI: 000'000'000", "text TESSILO", "image PlayDefault",
                 "image TwitterDefault", "image FacebookDefault"},
                {"scene"});
    TSFrame frame(run.screenshot());
    ASSERT_TRUE(frame.loaded());
    EXPECT_EQ(frame.width(), static_cast<int>(c.width));
    EXPECT_EQ(frame.height(), static_cast<int>(c.height));
    EXPECT_TRUE(isWhite(frame.at(2, 2)));
    const TSRgb play = frame.at(c.width / 2 - c.width / 8, c.height * 0.54f);
    EXPECT_GT(play.g, play.r + 30);  // the green play button
    // First start: the high score was written for 0 at once.
    TSJsonSettingsStore store(run.settingsFile());
    EXPECT_TRUE(store.objectForKey("55b7bd4").has_value());
    EXPECT_TRUE(store.objectForKey("cd034b7cc").has_value());
  }
}

TEST(GameEndToEnd, PlayThenPauseShowsThePauseMenuWithoutShareButtons) {
  TSGameRun run;
  run.folder = TSFreshTestFolder("pause");
  run.frames = static_cast<int>((kS + 9) * 60);
  run.script = startGame() + TSTapLine(kS + 7.0, kPauseArea, kPhoneHeight);
  ASSERT_TRUE(run.run());
  expectLines(run,
              {"scene", "image BackToGameDefault", "image GameCenterDefault",
               "image BackToMenuDefault", "text LEVEL 1"},
              {"image TwitterDefault", "image FacebookDefault", "image PlayAgainDefault"});
}

TEST(GameEndToEnd, ResignActiveSavesTheGameAndARestartRestoresIt) {
  TSGameRun run;
  run.folder = TSFreshTestFolder("resign");
  run.frames = static_cast<int>((kS + 8) * 60);
  // Focus lost mid-game, then the process is stopped without any further call.
  run.script = startGame() + std::to_string(kS + 6.0) + " focus-lost\n" + std::to_string(kS + 6.5) +
               " kill\n";
  ASSERT_TRUE(run.run());
  const auto saved = savedLine(run);
  ASSERT_TRUE(saved.has_value());
  EXPECT_TRUE(TSParseSavedGameLine(*saved).has_value());

  // A game in progress at level 2 comes back when the player presses play again.
  TSSavedGameRecord record{4321, 7, 12, 2, column(0, 2) + ";" + column(3, 3)};
  writeSavedLine(run, record);
  // The player declined the sign-in in the first run: no sheet now.
  run.frames = 5 * 60;  // the run ends as a closed window: the game is saved again
  run.script = TSTapLine(1.2, kPlay, kPhoneHeight) + TSTapLine(3.5, kAside, kPhoneHeight);
  ASSERT_TRUE(run.run());
  const auto again = savedLine(run);
  ASSERT_TRUE(again.has_value());
  const auto restored = TSParseSavedGameLine(*again);
  ASSERT_TRUE(restored.has_value());
  EXPECT_EQ(restored->score, 4321u);
  EXPECT_EQ(restored->turn, 7u);
  EXPECT_EQ(restored->levelNumber, 2u);
  EXPECT_TRUE(run.shows("scene-label 000'004'321"));
}

TEST(GameEndToEnd, GameOverViewForTheLevelReached) {
  TSGameRun run;
  run.folder = TSFreshTestFolder("game-over");
  // A saved game at level 3 whose first column reaches above the top row, even after the move
  // below takes its bottom orb away.
  writeSavedLine(run, {900, 20, 40, 3, column(0, 12)});
  // The player taps the tutorial's card away and moves the bottom row by one column; the move
  // ends on the overflowing board.
  run.frames = static_cast<int>((kS + 12) * 60);
  run.script = TSTapLine(kSheetUp, kNotNowPhone, kPhoneHeight) +
               TSTapLine(kS + 1.2, kPlay, kPhoneHeight) +
               TSTapLine(kS + 4.0, kAside, kPhoneHeight) + "7.6 down 27 27\n7.7 move 50 27\n" +
               "7.8 move 80 27\n7.9 up 80 27\n";
  ASSERT_TRUE(run.run());
  expectLines(run, {"image PlayAgainDefault", "text LEVEL 3", "image TwitterDefault",
                    "image FacebookDefault"});
  EXPECT_FALSE(savedLine(run).has_value());  // game over deletes the saved game
  TSFrame frame(run.screenshot());
  ASSERT_TRUE(frame.loaded());
  const TSRgb playAgain = frame.at(160 - 30, 568 * 0.46f);
  EXPECT_GT(playAgain.g, playAgain.r + 30);  // the green play-again button has slid home
}

TEST(GameEndToEnd, BackToTheMenuLeavesNoSavedGame) {
  TSGameRun run;
  run.folder = TSFreshTestFolder("back-to-menu");
  run.frames = static_cast<int>((kS + 11) * 60);
  run.script = startGame() + TSTapLine(kS + 6.5, kPauseArea, kPhoneHeight) +
               TSTapLine(kS + 8.5, kBackToMenu, kPhoneHeight);
  ASSERT_TRUE(run.run());
  expectLines(run, {"image PlayDefault"}, {"scene"});
  EXPECT_FALSE(savedLine(run).has_value());
}

// A new player: the sign-in sheet waits for the menu's first appearance; after "Not now" the
// next start asks nothing, and the leaderboard button, still tappable, asks again.
TEST(GameEndToEnd, SignInWaitsForTheMenuAndAsksAgainOnlyWhenTheLeaderboardIsTapped) {
  const std::string sheet = "text Choose the name";
  TSGameRun run;
  run.folder = TSFreshTestFolder("sign-in");
  run.frames = 120;  // 2 s: the share buttons still rise, the high score has not faded in
  ASSERT_TRUE(run.run());
  EXPECT_FALSE(run.shows(sheet));

  run.frames = 240;
  run.script = "";
  ASSERT_TRUE(run.run());
  EXPECT_TRUE(run.shows(sheet));

  run.frames = 260;
  run.script = TSTapLine(kSheetUp, kNotNowPhone, kPhoneHeight);
  ASSERT_TRUE(run.run());
  EXPECT_FALSE(run.shows(sheet));

  run.frames = 300;  // the next start: no sheet, until the leaderboard button is tapped
  run.script = "";
  ASSERT_TRUE(run.run());
  EXPECT_FALSE(run.shows(sheet));
  run.script = TSTapLine(3.5, {160 - 50, 568 * 0.71f}, kPhoneHeight);
  ASSERT_TRUE(run.run());
  EXPECT_TRUE(run.shows(sheet));
}

// Escape over a sheet cancels it, as its cancel button does (the first Escape puts the name
// field's keyboard away); only at the bare menu does it close the window. A tap on Play after
// each tells whether the game still ran; a run whose window closed before its last frame
// writes no description.
TEST(GameEndToEnd, EscapeCancelsASheetBeforeItClosesTheWindow) {
  TSGameRun run;
  run.folder = TSFreshTestFolder("escape");
  run.frames = 480;
  run.script = "4.2 key escape\n4.5 key escape\n" + TSTapLine(5.5, kPlay, kPhoneHeight);
  ASSERT_TRUE(run.run());
  EXPECT_FALSE(run.shows("text Choose the name"));
  EXPECT_TRUE(run.shows("scene-label ")) << "the game went on to play";

  run.frames = 360;  // the next start asks nothing: Escape at the menu alone closes the window
  run.script = "3.0 key escape\n" + TSTapLine(4.0, kPlay, kPhoneHeight);
  ASSERT_TRUE(run.run());
  EXPECT_FALSE(std::filesystem::exists(run.description())) << "the window stayed open";
}
