// A recording is held to the length of the game it claims: hostile files of a few bytes are
// refused before their first frame, by the verifier and by the simulator's --replay.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "replay/bot_recording.h"
#include "replay/replay_limits.h"
#include "replay/verify.h"
#include "tests/helpers/headless_scene.h"

namespace {

namespace fs = std::filesystem;

// Takes two digits at a time, so a leftover digit of an odd-length string is dropped, and
// std::stoi throws on a pair that doesn't start with a hex digit.
std::string fromHex(std::string_view hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return out;
}

// 65 bytes: a segment, one frame, then a run of 2^40 frames.
const std::string kFrameRun = fromHex(
    "545352430153281374657373696c6f2d73696d203166313465613700010000000000000000000000000000003c"
    "0000ac5d2207450821808080808080040d4430d5");
// The same with a pause before the run.
const std::string kPauseThenRun = fromHex(
    "545352430153281374657373696c6f2d73696d203166313465613700010000000000000000000000000000003c"
    "0000ac5d22074509210680808080808004c99edd98");

// Builds a run of count frames that carries on where the segment's last run stops. Each earlier
// Frame overwrites the result, so the last one decides: a run at tick 10 with count 3 and step 1
// covers 10, 11 and 12, and the new run starts at 13. With no earlier frame the ticks keep their
// default.
TSRecordingEvent frameAfter(const TSRecordingSegment& segment, uint64_t count) {
  TSRecordingEvent e;
  e.kind = TSRecordingEvent::Frame;
  e.step = 1;
  for (const auto& earlier : segment.events)
    if (earlier.kind == TSRecordingEvent::Frame)
      e.ticks = earlier.ticks + static_cast<int64_t>(earlier.count) * earlier.step;
  e.count = count;
  return e;
}

// One bot game is recorded for the whole suite and shared through game_. Cases never edit it:
// honest() decodes the bytes anew on each call and returns a recording of the caller's own.
class ReplayLimits : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    game_ = new TSBotRecording(TSRecordBotGame(TSHeadlessTestContext(9), 9, 3600));
  }
  static void TearDownTestSuite() { delete game_; }
  static TSRecording honest() { return *TSReadRecording(game_->bytes).recording; }
  static TSBotRecording* game_;
};
TSBotRecording* ReplayLimits::game_ = nullptr;

TEST_F(ReplayLimits, RecordingsBeyondTheirGameAreRefusedBeforeTheyArePlayed) {
  // The two cases that go on after the end need a recording that reaches its game over.
  ASSERT_TRUE(game_->gameOver);
  TSRecording afterGameOver = honest();
  afterGameOver.segments.back().events.push_back(
      frameAfter(afterGameOver.segments.back(), 1'290'000));
  TSRecording secondSegment = honest();
  // push_back has to copy an element of its own vector correctly even when it reallocates, so no
  // temporary is needed.
  secondSegment.segments.push_back(secondSegment.segments.front());
  TSRecording idle = honest();
  auto& events = idle.segments.front().events;
  // At 60 frames a second, 250,000 frames last about 69 minutes. The run goes in after the first
  // event, and the loop below moves the other frames' ticks up by the same amount to make room for
  // it.
  events.insert(events.begin() + 1, frameAfter({}, 250'000));  // one idle stretch
  for (auto& e : events)
    if (&e != &events[1] && e.kind == TSRecordingEvent::Frame) e.ticks += 250'000;
  // The expected count is 2^40 = 1,099,511,627,776 plus the single frame ahead of the run.
  const struct {
    const char* name;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"a run of 2^40 frames", kFrameRun, "1099511627777 frames; a game of 0 turns"},
      {"a pause, then such a run", kPauseThenRun, "1099511627777 frames"},
      {"frames after the game over", TSEncodeRecording(afterGameOver), "after its game ended"},
      {"a segment after the game over", TSEncodeRecording(secondSegment), "after its game ended"},
      {"a turn of an hour and more", TSEncodeRecording(idle), "frames without a turn"},
  };
  for (const auto& c : cases) {
    const TSReplayVerdict verdict = TSVerifyRecording(c.bytes);
    EXPECT_FALSE(verdict.ok) << c.name;
    // A recording that was played and then failed would also give ok == false; zero game seconds
    // tells a refusal up front from that.
    EXPECT_EQ(verdict.gameSeconds, 0) << c.name << ": it was played";
    EXPECT_NE(verdict.reason.find("refused: "), std::string::npos) << c.name << verdict.reason;
    EXPECT_NE(verdict.reason.find(c.says), std::string::npos) << c.name << ": " << verdict.reason;
  }
  // The honest game itself is within every limit and verifies.
  EXPECT_FALSE(TSRecordingBeyondItsGame(honest()));
  // Without this check, limits that refuse everything would pass the cases above.
  EXPECT_TRUE(TSVerifyRecording(game_->bytes).ok);
}

TEST(ReplayLimitsCount, TurnsAreTheCheckpointsAndTheGameOver) {
  TSRecording r;
  r.segments.emplace_back();
  auto add = [&r](TSRecordingEvent::Kind kind, uint64_t count = 1) {
    TSRecordingEvent e;
    e.kind = kind;
    e.count = count;
    r.segments.back().events.push_back(e);
  };
  add(TSRecordingEvent::Frame, 100);
  add(TSRecordingEvent::Checkpoint);
  add(TSRecordingEvent::Frame, 300);
  add(TSRecordingEvent::Checkpoint);
  add(TSRecordingEvent::Frame, 50);
  add(TSRecordingEvent::GameOver);
  // The frames are 100 + 300 + 50, the turns two checkpoints and one game over, and the longest
  // stretch the 300 between the checkpoints. The other events have a count of 1 too, but only
  // Frame events add to the total.
  const TSRecordingLength length = TSMeasureRecording(r);
  EXPECT_EQ(length.frames, 450u);
  EXPECT_EQ(length.turns, 3u);
  EXPECT_EQ(length.longestStretch, 300u);
  EXPECT_FALSE(length.goesOnAfterGameOver);
  // Two minutes a turn after a first stretch of five, at 480 frames a second, and a cap.
  EXPECT_EQ(TSFramesAllowed(0), 144'000u);
  // 300 s * 480 = 144,000, plus 3 * 120 s * 480 = 172,800.
  EXPECT_EQ(TSFramesAllowed(3), 316'800u);
  // Uncapped, this many turns would allow about 2.3 * 10^14 frames.
  EXPECT_EQ(TSFramesAllowed(4'000'000'000u), TSReplayLimits{}.maxFrames);
}

#ifdef TESSILO_SIM
TEST(ReplayLimitsSim, TheSimulatorRefusesTheTinyHostileFilesAtOnce) {
  const fs::path dir = fs::temp_directory_path() / ("limits_test_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (const std::string* bytes : {&kFrameRun, &kPauseThenRun}) {
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before the simulator opens it.
    std::ofstream(dir / "hostile.tsr", std::ios::binary) << *bytes;
    const std::string command = std::string(TESSILO_SIM) + " --replay " +
                                (dir / "hostile.tsr").string() + " > /dev/null 2> " +
                                (dir / "err.txt").string();
    const int status = std::system(command.c_str());
    // A run ended by a signal has no exit status and counts as -1, which can't match 2.
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2);
    std::ifstream err(dir / "err.txt");
    const std::string said{std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>()};
    EXPECT_NE(said.find("refused: the recording runs 1099511627777 frames"), std::string::npos)
        << said;
  }
  fs::remove_all(dir);
}
#endif

}  // namespace
