// The real game binary as players meet it on the desktop: what is drawn and what the keys,
// the mouse and the service do, one behaviour a test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "model/orb_types.h"
#include "platform/settings/json_settings_store.h"
#include "replay/recording.h"
#include "tests/app/e2e/game_run.h"
#include "tests/server/test_processes.h"

namespace {

constexpr float kPhoneHeight = 568;
constexpr TSPoint kPlay{160, 568 * 0.54f};
constexpr TSPoint kLeaderboardButton{110, 568 * 0.71f};
constexpr TSPoint kTwitterButton{320 - 84, 568 - 46};
constexpr TSPoint kSettingsButton{34, 568 - 60};
constexpr TSPoint kInfoButton{34 + 48, 568 - 60 - 26};
constexpr TSPoint kBestGames{160, 24};
constexpr TSPoint kFirstBestGame{160, 140};

std::string tap(double time, TSPoint p) {
  return TSTapLine(time, p, kPhoneHeight);
}

// Where a description line starting with `start` says it is drawn; false when none does.
bool placeOf(const TSGameRun& run, const std::string& start, TSPoint& at) {
  for (const auto& line : run.lines()) {
    if (line.rfind(start, 0) != 0) continue;
    const auto sign = line.rfind(" @");
    if (sign == std::string::npos) continue;
    return std::sscanf(line.c_str() + sign + 2, "%f,%f", &at.x, &at.y) == 2;
  }
  return false;
}

// A finished game of `score` at level 3 in the player's recordings, played on a tablet or not.
void writeFinishedGame(const TSGameRun& run, bool tablet, uint32_t score, const std::string& name) {
  TSRecording game;
  game.segments.emplace_back();
  game.segments[0].header.tablet = tablet;
  TSRecordingEvent over;
  over.kind = TSRecordingEvent::GameOver;
  over.score = score;
  over.level = 3;
  game.segments[0].events.push_back(over);
  std::filesystem::create_directories(run.folder / "data" / "recordings");
  std::ofstream(run.folder / "data" / "recordings" / name, std::ios::binary)
      << TSEncodeRecording(game);
}

// A saved game at level 3 whose first column reaches above the top row (as the game-over test
// in game_e2e_test.cpp): one move ends the game.
std::string overflowingColumn() {
  std::string board;
  for (int row = 0; row < 12; ++row) {
    if (!board.empty()) board += ";";
    board += std::string("(") + TSLetterForOrbType(TSOrbTypeNormal) + ":" +
             TSLetterForOrbColor(row % 2 ? TSOrbColorRed : TSOrbColorGreen) +
             ":?:0:" + std::to_string(row) + ")";
  }
  return board;
}

}  // namespace

// Escape closes what is on top (the leaderboard sheet, an alert, a replay, the game-over view
// back to the menu) and the game plays on: a tap on Play afterwards starts a game. A window
// closed before its last frame writes no description.
TEST(DesktopScreensEndToEnd, EscapeClosesWhatIsOnTopAndQuitsOnlyAtTheBareMenu) {
  struct Case {
    const char* name;
    std::string before;  ///< taps that bring up what is on top
    const char* onTop;   ///< a line of what is on top
    bool linksOpen;
    int escapes;  ///< to the bare menu: a replay goes back to BEST GAMES first
  } cases[] = {
      {"leaderboard", tap(3.5, kLeaderboardButton), "text Leaderboard", true, 1},
      {"alert", tap(3.5, kTwitterButton), "text Twitter", false, 1},
      {"replay", tap(3.5, kBestGames) + tap(4.3, kFirstBestGame), "text CLOSE", true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TSGameRun run;
    run.folder = TSFreshTestFolder(std::string("escape-over-") + c.name);
    TSMakeReturningPlayer(run);
    writeFinishedGame(run, false, 4321, "20261202-100000-00000002.tsr");
    run.linksOpen = c.linksOpen;
    run.frames = 480;
    run.script = c.before;
    ASSERT_TRUE(run.run());
    EXPECT_TRUE(run.shows(c.onTop)) << "nothing on top";
    run.script =
        c.before + "5.0 key escape\n" + (c.escapes > 1 ? "5.8 key escape\n" : "") + tap(6.8, kPlay);
    ASSERT_TRUE(run.run());
    ASSERT_TRUE(std::filesystem::exists(run.description())) << "Escape closed the window";
    EXPECT_FALSE(run.shows(c.onTop));
    EXPECT_TRUE(run.shows("scene-label ")) << "the game went on to play";
  }

  // The game-over view: Escape goes back to the menu.
  TSGameRun over;
  over.folder = TSFreshTestFolder("escape-at-game-over");
  TSMakeReturningPlayer(over);
  {
    TSJsonSettingsStore store(over.settingsFile());
    store.setObject("SavedGame", TSSavedGameLine({900, 20, 40, 3, overflowingColumn()}));
    ASSERT_TRUE(store.synchronize());
  }
  over.frames = 16 * 60;
  over.script = tap(3.5, kPlay) + "6.0 down 27 27\n6.1 move 50 27\n6.2 move 80 27\n6.3 up 80 27\n" +
                "13.5 key escape\n";
  ASSERT_TRUE(over.run());
  ASSERT_TRUE(std::filesystem::exists(over.description())) << "Escape closed the window";
  EXPECT_FALSE(over.shows("image PlayAgainDefault"));
  EXPECT_TRUE(over.shows("image PlayDefault")) << "back at the menu";
}

// Names of the game's longest (24 bytes) are shortened with an ellipsis to their column, the
// player's own keeping its "(you)"; the score beside them is whole. Both devices.
TEST(DesktopScreensEndToEnd, LongNamesAreShortenedToTheirColumn) {
  const std::string own = "Bartholomew Featherstone", friendName = "Wolfeschlegelsteinhausen";
  ASSERT_EQ(own.size(), 24u);
  ASSERT_EQ(friendName.size(), 24u);
  for (const char* device : {"phone", "tablet"}) {
    SCOPED_TRACE(device);
    TSGameRun run;
    run.device = device;
    run.folder = TSFreshTestFolder(std::string("long-names-") + device);
    TSMakeReturningPlayer(run);
    std::ofstream(run.folder / "data" / "gameservice.json") << R"({"localPlayer": "L:1",
  "players": {"L:1": {"alias": ")" << own << R"(", "friends": ["L:2", "L:3"]},
              "L:2": {"alias": ")" << friendName << R"(", "friends": ["L:1"]},
              "L:3": {"alias": "Cyrus", "friends": ["L:1"]}},
  "leaderboards": {"TS_HIGHSCORE": {"L:1": 33780, "L:2": 1234567890, "L:3": 12000}},
  "achievements": {}, "challenges": []})";
    const bool tablet = std::string(device) == "tablet";
    const float height = tablet ? 1024 : kPhoneHeight;
    const TSPoint button = tablet ? TSPoint{384 - 100, 1024 * 0.71f} : kLeaderboardButton;
    run.frames = 300;
    run.script = TSTapLine(3.5, button, height);
    ASSERT_TRUE(run.run());
    bool ownShortened = false, friendShortened = false;
    for (const auto& line : run.lines()) {
      if (line.rfind("text Bar", 0) == 0 && line.find("(you)") != std::string::npos)
        ownShortened = line.find("\u2026 (you) @") != std::string::npos;
      if (line.rfind("text Wolfe", 0) == 0)
        friendShortened = line.find("\u2026 @") != std::string::npos;
    }
    EXPECT_TRUE(ownShortened) << "the player's name is not shortened before its (you)";
    EXPECT_TRUE(friendShortened) << "the friend's name is not shortened";
    EXPECT_TRUE(run.shows("text 1'234'567'890"));
  }
}

// The focus ring is round on a round button and follows the shape of a wide one (BEST GAMES
// above Play), where a square ring would cover the title and leave the window.
TEST(DesktopScreensEndToEnd, TheFocusRingTakesTheButtonsShape) {
  TSGameRun run;
  run.folder = TSFreshTestFolder("focus-ring");
  TSMakeReturningPlayer(run);
  run.frames = 240;
  run.script = "3.2 key down\n";  // the first arrow shows the focus, on Play
  ASSERT_TRUE(run.run());
  EXPECT_TRUE(run.shows("image FocusRing"));

  run.script = "3.2 key down\n3.4 key up\n";
  ASSERT_TRUE(run.run());
  EXPECT_FALSE(run.shows("image FocusRing")) << "a square ring over BEST GAMES";
  TSFrame frame(run.screenshot());
  ASSERT_TRUE(frame.loaded());
  // The outline's lower edge, just under the 140 x 32 button at (160, 24).
  const TSRgb edge = frame.at(160, 24 + 16 + 1);
  EXPECT_GT(edge.b, edge.r + 100) << edge.r << "," << edge.g << "," << edge.b;
}

// With the settings fan open, the credits ("Proudly made / by / ...") stand clear of the two
// seeing-aid buttons (40 points each): the credits' boxes are generous (0.6 em a letter).
TEST(DesktopScreensEndToEnd, TheCreditsStandClearOfTheSeeingAids) {
  TSGameRun run;
  run.folder = TSFreshTestFolder("credits");
  TSMakeReturningPlayer(run);
  run.frames = 400;
  run.script = tap(3.5, kSettingsButton) + tap(4.6, kInfoButton);
  ASSERT_TRUE(run.run());
  const struct {
    const char* text;
    float size;
  } credits[] = {{"Proudly made", 15}, {"by", 13}, {"Tallowbyte", 20}};
  for (const char* aid : {"image ColorMarksButton", "image CalmFlashesButton"}) {
    TSPoint button;
    ASSERT_TRUE(placeOf(run, aid, button)) << aid;
    for (const auto& credit : credits) {
      TSPoint text;
      ASSERT_TRUE(placeOf(run, std::string("text ") + credit.text + " @", text)) << credit.text;
      const float halfWidth = 0.3f * credit.size * static_cast<float>(std::strlen(credit.text));
      const bool apartX = std::abs(text.x - button.x) > halfWidth + 20;
      const bool apartY = std::abs(text.y - button.y) > 0.6f * credit.size + 20;
      EXPECT_TRUE(apartX || apartY) << credit.text << " over " << aid;
    }
  }
}

// A sign-in with no server to answer says so and leaves the online buttons to try again: the
// service tries the name again on its own every 5 s without a word, and a tap on the
// leaderboard button brings the next outcome to the player.
TEST(DesktopScreensEndToEnd, ASignInThatFindsNoServerSaysSoAndTheButtonsStayTappable) {
  const std::string offline = "text Offline: the service did";  // the alert's message breaks
  TSGameRun run;
  run.folder = TSFreshTestFolder("sign-in-offline");
  run.options = {"--service", "http://127.0.0.1:" + std::to_string(TSFreePort())};
  run.frames = 330;
  const std::string signIn = "4.5 type Ann\n4.7 key return\n";
  run.script = signIn;
  ASSERT_TRUE(run.run());
  EXPECT_TRUE(run.shows(offline));

  run.frames = 13 * 60;
  run.script = signIn + "6.0 key escape\n";
  ASSERT_TRUE(run.run());
  EXPECT_FALSE(run.shows(offline)) << "the service's own retries said something";
  run.script = signIn + "6.0 key escape\n" + tap(6.5, kLeaderboardButton);
  ASSERT_TRUE(run.run());
  EXPECT_TRUE(run.shows(offline)) << "the leaderboard button did nothing";
}

// "t" opens the share sheet and Post opens the site's share page through the machine's link
// opener; a machine that cannot open a link still gets the alert.
TEST(DesktopScreensEndToEnd, TheShareButtonOpensTheSharePageWhereLinksOpen) {
  TSGameRun run;
  run.folder = TSFreshTestFolder("share");
  TSMakeReturningPlayer(run);
  run.frames = 330;
  run.script = tap(3.5, kTwitterButton) + tap(4.5, {267, 294});  // Post on the sheet
  ASSERT_TRUE(run.run());
  std::ifstream opened(run.openedLinks());
  std::string link;
  ASSERT_TRUE(std::getline(opened, link)) << "no link was opened";
  EXPECT_EQ(link.rfind("https://twitter.com/intent/tweet?text=Play%20with%20me", 0), 0u) << link;
  EXPECT_NE(link.find("&url=https%3A%2F%2F"), std::string::npos) << link;

  run.linksOpen = false;
  run.script = tap(3.5, kTwitterButton);
  ASSERT_TRUE(run.run());
  EXPECT_TRUE(run.shows("text You need to connect to"));  // the message breaks into lines
}

// BEST GAMES on a tablet lists the player's phone games too, after its own and marked, where it
// said "No finished games yet.".
TEST(DesktopScreensEndToEnd, BestGamesListsTheOtherBoardsGamesMarked) {
  TSGameRun run;
  run.device = "tablet";
  run.folder = TSFreshTestFolder("best-games-both-boards");
  TSMakeReturningPlayer(run);
  writeFinishedGame(run, false, 4321, "20261202-100000-00000002.tsr");
  writeFinishedGame(run, true, 1500, "20261201-100000-00000001.tsr");
  run.frames = 300;
  run.script = TSTapLine(3.5, {kBestGames.x * 2, kBestGames.y * 2}, 1024);
  ASSERT_TRUE(run.run());
  EXPECT_FALSE(run.shows("text No finished games yet."));
  EXPECT_TRUE(run.shows("text 1.   1'500   LEVEL 3")) << "the tablet's own game first";
  EXPECT_TRUE(run.shows("text 2.   4'321   LEVEL 3"));
  EXPECT_TRUE(run.shows("text played on a phone"));
  EXPECT_FALSE(run.shows("text played on a tablet"));
}
