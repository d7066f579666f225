// Recordings: the format reads back what it wrote, refuses what it did not write, survives a
// cut, and a recorded scripted game replays to the same checkpoints.
#include <gtest/gtest.h>

#include "replay/recording.h"
#include "replay/verify.h"

namespace {

TSRecording sampleRecording() {
  TSRecording r;
  TSRecordingSegment s;
  s.header.build = "test";
  s.header.seed = 77;
  s.header.timeBase = 1000;
  s.header.ticksPerSecond = 60;
  s.header.tutorial = {{"DoubleTap", true}, {"Bomb", false}};
  s.header.savedLine = "1.2.3.4.(N:R:?:0:0).abc";
  auto frame = [](int64_t t) {
    TSRecordingEvent e;
    e.kind = TSRecordingEvent::Frame;
    e.ticks = t;
    e.step = 1;
    return e;
  };
  s.events.push_back(frame(1));
  TSRecordingEvent down;
  down.kind = TSRecordingEvent::TouchDown;
  down.point = {160.5f, 33.0625f};  // on the 1/16 grid
  s.events.push_back(down);
  TSRecordingEvent move = down;
  move.kind = TSRecordingEvent::TouchMove;
  move.point = {161.123f, 33.0625f};  // off the grid: written raw
  s.events.push_back(move);
  TSRecordingEvent tap;
  tap.kind = TSRecordingEvent::TapClock;
  tap.value = 800000000.0166;
  s.events.push_back(tap);
  TSRecordingEvent cp;
  cp.kind = TSRecordingEvent::Checkpoint;
  cp.turn = 3;
  cp.score = 720;
  cp.digest = 0x0123456789abcdefull;
  s.events.push_back(cp);
  r.segments.push_back(s);
  return r;
}

TEST(RecordingFormat, ReadsBackWhatItWrote) {
  const TSRecording r = sampleRecording();
  const std::string bytes = TSEncodeRecording(r);
  const TSRecordingReadResult back = TSReadRecording(bytes);
  ASSERT_TRUE(back.recording) << back.error;
  EXPECT_EQ(*back.recording, r);
  EXPECT_TRUE(back.recording->endsCleanly);
}

TEST(RecordingFormat, RunsOfEqualFramesTakeFewBytes) {
  TSRecording r = sampleRecording();
  r.segments[0].events.resize(1);
  r.segments[0].events[0].count = 36000;  // ten minutes at 60 Hz
  const std::string bytes = TSEncodeRecording(r);
  EXPECT_LT(bytes.size(), 200u);
  const auto back = TSReadRecording(bytes);
  ASSERT_TRUE(back.recording);
  uint64_t frames = 0;
  for (const auto& e : back.recording->segments[0].events) frames += e.count;
  EXPECT_EQ(frames, 36000u);
}

TEST(RecordingFormat, RefusesForeignDamagedAndNewerFiles) {
  const std::string good = TSEncodeRecording(sampleRecording());
  std::string newer = good;
  newer[4] = 9;
  std::string damaged = good;
  damaged[20] ^= 0x40;
  damaged += TSEncodeRecording(sampleRecording()).substr(5);  // a later piece follows
  const struct {
    std::string bytes;
    const char* says;
  } cases[] = {{"", "not a Tessilo recording"},
               {"PK\x03\x04 zip", "not a Tessilo recording"},
               {newer, "version 9"},
               {damaged, "damaged"},
               {good.substr(0, 5), "holds no game"}};
  for (const auto& c : cases) {
    const auto read = TSReadRecording(c.bytes);
    EXPECT_FALSE(read.recording);
    EXPECT_NE(read.error.find(c.says), std::string::npos) << read.error;
    const TSReplayVerdict verdict = TSVerifyRecording(c.bytes);
    EXPECT_FALSE(verdict.ok);
    EXPECT_NE(verdict.reason.find("refused"), std::string::npos);
  }
}

TEST(RecordingFormat, AFileCutWhileWrittenReadsUpToItsLastWholePiece) {
  const std::string good = TSEncodeRecording(sampleRecording());
  TSRecording twoPieces = sampleRecording();
  const std::string longer = good + TSEncodeRecording(twoPieces).substr(5);
  // The second segment is a header piece and an events piece; a cut inside either is torn.
  size_t whole = 0;
  for (size_t cut = good.size() + 1; cut < longer.size(); ++cut) {
    const auto read = TSReadRecording(longer.substr(0, cut));
    ASSERT_TRUE(read.recording) << cut;
    EXPECT_EQ(read.recording->segments.front(), sampleRecording().segments.front());
    if (read.recording->endsCleanly) {
      ++whole;  // the cut fell between the header piece and the events piece
      EXPECT_EQ(read.recording->segments.size(), 2u);
      EXPECT_TRUE(read.recording->segments.back().events.empty());
    }
  }
  EXPECT_EQ(whole, 1u);
}

TEST(RecordingFormat, ADamagedMiddlePieceGivesEveryWholePieceBeforeIt) {
  // Two segments, then a third whose events piece a failed write tore and the writer went on.
  const std::string segment = TSEncodeRecording(sampleRecording()).substr(5);
  const std::string two = TSRecordingEncoder::fileStart() + segment + segment;
  const size_t headerPiece =
      TSRecordingEncoder().beginSegment(sampleRecording().segments[0].header).size();
  const std::string damaged = two + segment.substr(0, segment.size() - 3) + segment;
  const auto read = TSReadRecording(damaged);
  ASSERT_TRUE(read.recording) << read.error;
  EXPECT_FALSE(read.recording->endsCleanly);
  ASSERT_EQ(read.recording->segments.size(), 3u);
  EXPECT_EQ(read.recording->segments[0], sampleRecording().segments[0]);
  EXPECT_EQ(read.recording->segments[1], sampleRecording().segments[0]);
  EXPECT_TRUE(read.recording->segments[2].events.empty());  // only its header piece is whole
  EXPECT_EQ(read.wholeLength, two.size() + headerPiece);    // where a writer goes on
}

}  // namespace
