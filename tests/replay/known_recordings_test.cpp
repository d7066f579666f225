// Recordings kept from an earlier build (tests/replay/known/README.md says how each was made):
// every later build must read their headers as written and replay them to the same turn, score
// and board. A change to the format, its checksums or number coding, or to a rule these games
// touch, shows here; the values below are what the build that made them gave.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/replay/recording.h"
#include "app/replay/verify.h"

namespace {

namespace fs = std::filesystem;

std::string readKnown(const std::string& name) {
  std::ifstream in(fs::path(TESSILO_KNOWN_RECORDINGS) / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Known {
  const char* file;
  const char* build;
  bool tablet;
  uint64_t seeds[2];  // of each segment: a restored game draws a new seed
  uint32_t ticksPerSecond;
  size_t segments;
  bool gameOver;  // the game ended (else the file stops where the program was killed)
  uint32_t turn, score;
  uint64_t boardDigest;
};

constexpr Known kKnown[] = {
    {"phone.tsr", "tessilo-sim 1f14ea7", false, {3}, 60, 1, true, 6, 1516, 14220035695881364167ull},
    {"tablet.tsr", "tessilo-sim 1f14ea7", true, {4}, 60, 1, true, 9, 9090, 4919697494509598997ull},
    {"bombs_and_levels.tsr",
     "tessilo-sim 1f14ea7",
     false,
     {43},
     60,
     1,
     true,
     35,
     40564,
     17198618221242537304ull},
    {"game_killed.tsr",
     "tessilo 1f14ea7",
     false,
     {1871363593788181106ull},
     1200,
     1,
     false,
     4,
     1395,
     1042386137965936125ull},
    {"game_two_segments.tsr",
     "tessilo 1f14ea7",
     false,
     {1871363593788181106ull, 10722636792362039105ull},
     1200,
     2,
     true,
     10,
     3814,
     1008615662432479445ull},
};

TEST(KnownRecordings, ReplayToTheTurnScoreAndBoardTheyWereMadeWith) {
  for (const Known& k : kKnown) {
    SCOPED_TRACE(k.file);
    const std::string bytes = readKnown(k.file);
    ASSERT_FALSE(bytes.empty());
    const TSRecordingReadResult read = TSReadRecording(bytes);
    ASSERT_TRUE(read.recording) << read.error;
    const TSRecording& recording = *read.recording;
    EXPECT_TRUE(recording.endsCleanly);
    ASSERT_EQ(recording.segments.size(), k.segments);
    for (size_t i = 0; i < recording.segments.size(); ++i) {
      const TSRecordingSegment& segment = recording.segments[i];
      EXPECT_EQ(segment.header.build, k.build);
      EXPECT_EQ(segment.header.tablet, k.tablet);
      EXPECT_EQ(segment.header.seed, k.seeds[i]);
      EXPECT_EQ(segment.header.ticksPerSecond, k.ticksPerSecond);
    }
    // A later segment starts from the saved line the one before it wrote last.
    for (size_t i = 1; i < recording.segments.size(); ++i) {
      std::string lastSave;
      for (const auto& e : recording.segments[i - 1].events)
        if (e.kind == TSRecordingEvent::Save) lastSave = e.text;
      EXPECT_FALSE(lastSave.empty());
      EXPECT_EQ(recording.segments[i].header.savedLine, lastSave);
    }

    const TSReplayVerdict verdict = TSVerifyRecording(bytes);
    EXPECT_EQ(verdict.ok, k.gameOver) << verdict.reason;
    EXPECT_EQ(verdict.gameOver, k.gameOver);
    EXPECT_FALSE(verdict.failingTurn) << verdict.reason;
    EXPECT_EQ(verdict.turnCount, k.turn);
    EXPECT_EQ(verdict.finalScore, k.score);
    EXPECT_EQ(verdict.boardDigest, k.boardDigest);
  }
}

// What the files hold is what they are kept for: the bot's drags are off the 1/16-point grid
// (raw floats in the file), the window's touches are put on it (steps from the last point).
TEST(KnownRecordings, HoldTouchesOnAndOffTheGrid) {
  auto onGrid = [](TSPoint p) {
    return std::floor(p.x * 16) == p.x * 16 && std::floor(p.y * 16) == p.y * 16;
  };
  for (const Known& k : kKnown) {
    SCOPED_TRACE(k.file);
    const auto read = TSReadRecording(readKnown(k.file));
    ASSERT_TRUE(read.recording) << read.error;
    size_t touches = 0, offGrid = 0;
    for (const auto& segment : read.recording->segments) {
      for (const auto& e : segment.events) {
        if (e.kind < TSRecordingEvent::TouchDown || e.kind > TSRecordingEvent::TouchUp) continue;
        ++touches;
        if (!onGrid(e.point)) ++offGrid;
      }
    }
    EXPECT_GT(touches, 0u);
    if (k.ticksPerSecond == 1200)
      EXPECT_EQ(offGrid, 0u);
    else
      EXPECT_GT(offGrid, 0u);
  }
}

}  // namespace
