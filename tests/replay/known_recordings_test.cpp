// Recordings kept from an earlier build (tests/replay/known/README.md says how each was made):
// every later build must read their headers as written and replay them to the same turn, score
// and board. A change to the format, its checksums or number coding, or to a rule these games
// touch, shows here; the values below are what the build that made them gave.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "replay/recording.h"
#include "replay/verify.h"

namespace {

namespace fs = std::filesystem;

std::string readKnown(const std::string& name) {
  std::ifstream in(fs::path(TESSILO_KNOWN_RECORDINGS) / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every field of every event as read, folded into one number (64-bit FNV-1a over their text), so
// a change to how a number is coded shows even where the replay comes out the same (a touch
// moved by 1/16 point rarely changes a game).
uint64_t eventsDigest(const TSRecording& recording) {
  uint64_t h = 14695981039346656037ull;
  auto fold = [&h](const std::string& text) {
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    h = (h ^ '|') * 1099511628211ull;
  };
  char point[64];
  for (const auto& segment : recording.segments) {
    for (const auto& e : segment.events) {
      std::snprintf(point, sizeof point, "%a,%a,%a", e.point.x, e.point.y, e.value);
      fold(std::to_string(e.kind) + ":" + std::to_string(e.ticks) + ":" + std::to_string(e.count) +
           ":" + std::to_string(e.step) + ":" + point + ":" + std::to_string(e.turn) + ":" +
           std::to_string(e.score) + ":" + std::to_string(e.level) + ":" +
           std::to_string(e.digest) + ":" + std::to_string(e.flag) + ":" + e.text);
    }
  }
  return h;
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
  uint64_t eventsDigest;  // of the events as read when the file was added (the replay agreed)
};

constexpr Known kKnown[] = {
    {"phone.tsr",
     "tessilo-sim 1f14ea7",
     false,
     {3},
     60,
     1,
     true,
     6,
     1516,
     14220035695881364167ull,
     8261932718617542348ull},
    {"tablet.tsr",
     "tessilo-sim 1f14ea7",
     true,
     {4},
     60,
     1,
     true,
     9,
     9090,
     4919697494509598997ull,
     5214314171204742060ull},
    {"bombs_and_levels.tsr",
     "tessilo-sim 1f14ea7",
     false,
     {43},
     60,
     1,
     true,
     35,
     40564,
     17198618221242537304ull,
     12776332755187554328ull},
    {"game_killed.tsr",
     "tessilo 1f14ea7",
     false,
     {1871363593788181106ull},
     1200,
     1,
     false,
     4,
     1395,
     1042386137965936125ull,
     6000136175338810709ull},
    {"game_two_segments.tsr",
     "tessilo 1f14ea7",
     false,
     {1871363593788181106ull, 10722636792362039105ull},
     1200,
     2,
     true,
     10,
     3814,
     1008615662432479445ull,
     17608344939171011399ull},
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
    EXPECT_EQ(recording.formatVersion, 1);
    EXPECT_EQ(eventsDigest(recording), k.eventsDigest);
    ASSERT_EQ(recording.segments.size(), k.segments);
    for (size_t i = 0; i < recording.segments.size(); ++i) {
      const TSRecordingSegment& segment = recording.segments[i];
      EXPECT_EQ(segment.header.build, k.build);
      EXPECT_EQ(segment.header.tablet, k.tablet);
      EXPECT_EQ(segment.header.seed, k.seeds[i]);
      EXPECT_EQ(segment.header.ticksPerSecond, k.ticksPerSecond);
      EXPECT_EQ(segment.header.playVersion, 1u);  // format 1 holds no play version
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

// The play of today's build is the one these were made with; a build whose play differs
// refuses them in one line instead of replaying them to a wrong end.
TEST(KnownRecordings, AnotherPlayVersionIsRefusedInOneLine) {
  const auto read = TSReadRecording(readKnown("game_two_segments.tsr"));
  ASSERT_TRUE(read.recording) << read.error;
  EXPECT_EQ(TSRecordingPlayAge(*read.recording), TSPlayAge::Same);
  EXPECT_EQ(TSRecordingPlayAge(*read.recording, kTSPlayVersion + 1), TSPlayAge::Older);
  EXPECT_EQ(TSPlayVersionRefusal(*read.recording, kTSPlayVersion + 1),
            "the recording was made by an older version of the game");

  // Written again in today's format, the same game replays to the same end...
  TSRecording rewritten = *read.recording;
  const TSReplayVerdict same = TSVerifyRecording(TSEncodeRecording(rewritten));
  EXPECT_TRUE(same.ok) << same.reason;
  EXPECT_EQ(same.finalScore, 3814u);
  // ...and with one segment of another play it is refused before a frame is played.
  rewritten.segments.back().header.playVersion = kTSPlayVersion + 1;
  const TSReplayVerdict refused = TSVerifyRecording(TSEncodeRecording(rewritten));
  EXPECT_FALSE(refused.ok);
  EXPECT_FALSE(refused.failingTurn);
  EXPECT_EQ(refused.reason, "refused: the recording was made by a newer version of the game");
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
