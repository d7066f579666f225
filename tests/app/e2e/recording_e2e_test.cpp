// The game binary records its games: a game killed after a save and restored at the next start
// continues its recording, which then replays headless to the score the game ended with; the
// game-over view offers to watch it.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "presentation/formatters.h"
#include "replay/recording.h"
#include "replay/verify.h"
#include "tests/app/e2e/game_run.h"

namespace {

namespace fs = std::filesystem;

constexpr float kPhoneHeight = 568;
constexpr TSPoint kNotNow{53, 334};
constexpr TSPoint kPlay{160, 568 * 0.54f};
constexpr TSPoint kBoard{40, 150};
constexpr TSPoint kWatch{160, 568 * 0.86f};
// The sign-in sheet comes up once the menu's first appearance is over and the local service
// has asked, which on a busy machine can take longer: "Not now" is tapped three times (a tap
// there on the menu or the board does nothing) and play twice (the second lands on the board).
// Every later time is `kS` seconds after the first of them.
constexpr double kSheetUp = 3.2;
constexpr double kS = kSheetUp + 2.4;

// Double taps on the board, one every `every` seconds from `from`: each drops a figure when the
// board is at rest, so the stack grows until the game ends. A pair's first tap comes more than
// the double-tap window after the last pair's, so pairs never join.
std::string doubleTaps(double from, int count, double every = 1.3) {
  std::string lines;
  for (int i = 0; i < count; ++i) {
    const double t = from + every * i;
    lines += TSTapLine(t, kBoard, kPhoneHeight) + TSTapLine(t + 0.15, kBoard, kPhoneHeight);
  }
  return lines;
}

std::string startGame() {
  return TSTapLine(kSheetUp, kNotNow, kPhoneHeight) +
         TSTapLine(kSheetUp + 1, kNotNow, kPhoneHeight) +
         TSTapLine(kSheetUp + 2, kNotNow, kPhoneHeight) +
         TSTapLine(kSheetUp + 2.6, kPlay, kPhoneHeight) + TSTapLine(kS + 1.2, kPlay, kPhoneHeight);
}

std::vector<fs::path> recordings(const TSGameRun& run) {
  std::vector<fs::path> files;
  std::error_code error;
  for (const auto& e : fs::directory_iterator(run.folder / "data" / "recordings", error))
    files.push_back(e.path());
  return files;
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(RecordingEndToEnd, AKilledGameContinuesItsRecordingWhichReplaysToTheFinalScore) {
  TSGameRun run;
  run.folder = TSFreshTestFolder("recording-kill");
  // Five figures, the window loses the focus (the game is saved), two more, then the process
  // is killed.
  run.frames = 60 * 30;
  run.script = startGame() + doubleTaps(kS + 4, 5) + std::to_string(kS + 11) + " focus-lost\n" +
               std::to_string(kS + 11.5) + " focus-gained\n" + doubleTaps(kS + 12, 2) +
               std::to_string(kS + 15) + " kill\n";
  run.run();
  ASSERT_EQ(recordings(run).size(), 1u);
  const auto killed = TSReadRecording(readFile(recordings(run)[0]));
  ASSERT_TRUE(killed.recording) << killed.error;

  // The next start restores the saved game and plays it to the end: a figure is asked for
  // twice a second or so, which ends any game well before the run does.
  run.frames = 60 * 110;
  run.script = startGame() + doubleTaps(kS + 4, 165, 0.6);
  ASSERT_TRUE(run.run());
  ASSERT_TRUE(run.shows("image PlayAgainDefault"));
  EXPECT_TRUE(run.shows("text WATCH"));
  const auto files = recordings(run);
  ASSERT_EQ(files.size(), 1u);
  const std::string bytes = readFile(files[0]);
  const auto both = TSReadRecording(bytes);
  ASSERT_TRUE(both.recording) << both.error;
  EXPECT_EQ(both.recording->segments.size(), 2u);
  EXPECT_FALSE(both.recording->segments[1].header.savedLine.empty());
  EXPECT_LT(bytes.size(), 64u * 1024);

  const TSReplayVerdict verdict = TSVerifyRecording(bytes);
  EXPECT_TRUE(verdict.ok) << verdict.reason;
  EXPECT_TRUE(run.shows("scene-label " + TSFormattedScorePadded(verdict.finalScore)))
      << "replayed score " << verdict.finalScore;
}

TEST(RecordingEndToEnd, TheGameOverViewWatchesTheGameJustPlayed) {
  TSGameRun run;
  run.folder = TSFreshTestFolder("recording-watch");
  run.frames = 60 * 110;
  run.script = startGame() + doubleTaps(kS + 4, 150, 0.6) +
               TSTapLine(kS + 95, kWatch, kPhoneHeight) +
               TSTapLine(kS + 97, {160, kPhoneHeight - 20}, kPhoneHeight);  // PAUSE
  ASSERT_TRUE(run.run());
  EXPECT_FALSE(run.shows("image PlayAgainDefault"));
  // The game is drawn above the controls and the status line, which cover none of it.
  float sceneY = 0, sceneWidth = 0, sceneHeight = 0;
  float ignored = 0;
  for (const auto& line : run.lines())
    if (std::sscanf(line.c_str(), "scene @%f,%f %fx%f", &ignored, &sceneY, &sceneWidth,
                    &sceneHeight) == 4)
      break;
  ASSERT_GT(sceneHeight, 0) << "no scene drawn";
  const float sceneBottom = sceneY + sceneHeight / 2;
  for (const char* control : {"text CLOSE @", "text PLAY @", "text 1x @", "text Paused. @"}) {
    float x = 0, y = 0;
    bool found = false;
    for (const auto& line : run.lines())
      if (line.rfind(control, 0) == 0)
        found = std::sscanf(line.c_str() + std::string(control).size(), "%f,%f", &x, &y) == 2;
    ASSERT_TRUE(found) << control;
    EXPECT_GT(y - 10, sceneBottom) << control << " over the game";
  }
}

}  // namespace
