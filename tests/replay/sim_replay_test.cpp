// The simulator records a scripted game; the recording replays to the same events and
// verifies; an edited checkpoint makes --replay exit 4 naming the turn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "replay/recording.h"
#include "replay/verify.h"

namespace {

namespace fs = std::filesystem;

// Runs the simulator as a separate program through the shell: it records a scripted game, replays
// the recording and compares the two outputs byte for byte. Then one checkpoint's score is changed
// in the recording, and both the program and TSVerifyRecording must point to that turn. Files in a
// temporary folder carry the script, recordings and outputs from step to step, so the steps depend
// on their order.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int run(const std::string& command) {
  const int status = std::system(command.c_str());
  // std::system gives a wait status, not the exit code itself. An abnormal end becomes -1, which
  // matches neither the 0 nor the 4 expected below.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class SimReplay : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("replay_test_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    std::ofstream(dir_ / "game.txt") << "until Matching\ndrag 0 2\nuntil Matching\ndrag 1 -1\n"
                                        "until Matching\ndoubletap 100 300\nuntil Matching\n"
                                        "pause\nwait 1\nresume\nwait 1.5\ndrag 0 3\n"
                                        "until Matching\n";
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string path(const char* name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

TEST_F(SimReplay, ARecordedScriptReplaysToTheSameEventsAndAnEditIsCaughtAtItsTurn) {
  const std::string sim = TESSILO_SIM;
  ASSERT_EQ(run(sim + " --seed 5 --tutorial off --record " + path("g.tsr") + " " +
                path("game.txt") + " > " + path("live.jsonl")),
            0);
  // Neither the seed nor the tutorial setting is given again; the replay has to get them from the
  // recording.
  ASSERT_EQ(run(sim + " --replay " + path("g.tsr") + " > " + path("replay.jsonl")), 0);
  EXPECT_EQ(readFile(path("live.jsonl")), readFile(path("replay.jsonl")));

  // Raise the score of the third checkpoint by one: the replay stops there with status 4.
  auto read = TSReadRecording(readFile(path("g.tsr")));
  ASSERT_TRUE(read.recording);
  int seen = 0;
  uint32_t editedTurn = 0;
  for (auto& e : read.recording->segments[0].events) {
    // The count goes up only for checkpoints, because && skips the increment for other events. The
    // loop variable is a reference, so the edit lands in the recording that is encoded below.
    if (e.kind == TSRecordingEvent::Checkpoint && ++seen == 3) {
      e.score += 1;
      editedTurn = e.turn;
    }
  }
  // With fewer than three checkpoints nothing would have been edited, and the rest of the test
  // would have no turn to look for.
  ASSERT_EQ(seen >= 3, true);
  // Encoding again gives a well-formed file, so the replay fails on the score and not on the
  // format. The temporary stream closes at the end of the statement, before the simulator opens
  // the file.
  std::ofstream(path("edited.tsr"), std::ios::binary) << TSEncodeRecording(*read.recording);
  EXPECT_EQ(run(sim + " --replay " + path("edited.tsr") + " > /dev/null 2> " + path("err.txt")), 4);
  EXPECT_NE(readFile(path("err.txt")).find("at turn " + std::to_string(editedTurn)),
            std::string::npos)
      << readFile(path("err.txt"));

  // Unfinished games do not verify, but their checkpoints do match.
  const TSReplayVerdict verdict = TSVerifyRecording(readFile(path("g.tsr")));
  // A recording can fail without a failing turn: the script stops in mid-game, so the reason is
  // the missing end.
  EXPECT_FALSE(verdict.ok);
  EXPECT_FALSE(verdict.failingTurn);
  EXPECT_EQ(verdict.reason, "the recording ends before the game does");
  const TSReplayVerdict edited = TSVerifyRecording(readFile(path("edited.tsr")));
  EXPECT_EQ(edited.failingTurn, editedTurn);
}

// What a run prints, less its wall time.
std::string withoutWallTime(std::string text) {
  const std::string field = "\"wallSeconds\":";
  for (size_t at; (at = text.find(field)) != std::string::npos;)
    text.erase(at, text.find(',', at) + 1 - at);
  return text;
}

// Recording watches the games; it plays no other game than the run would have played. Game k
// of a run is the one seeded with the run's seed + k - 1, which its recording replays alone.
TEST_F(SimReplay, RecordingAnAutoplayedRunPlaysTheSameGamesAndEachReplaysAlone) {
  const std::string sim = TESSILO_SIM;
  const std::string games = sim + " --autoplay 2 --seed 1 --tutorial off";
  ASSERT_EQ(run(games + " > " + path("plain.jsonl")), 0);
  ASSERT_EQ(run(games + " --record " + path("g.tsr") + " > " + path("recorded.jsonl")), 0);
  const std::string plain = withoutWallTime(readFile(path("plain.jsonl")));
  EXPECT_EQ(plain, withoutWallTime(readFile(path("recorded.jsonl"))));

  ASSERT_EQ(run(sim + " --replay " + path("g.tsr.2") + " > " + path("second.jsonl")), 0);
  const std::string second = readFile(path("second.jsonl"));
  const auto endOf = [](const std::string& text, size_t from) {
    const size_t at = text.find("\"state\":\"GameOver\"", text.find("\"event\":\"end\"", from));
    return text.substr(at, text.find('\n', at) - at);
  };
  const size_t secondStart = plain.find("\"event\":\"start\",\"seed\":2");
  ASSERT_NE(secondStart, std::string::npos) << "game 2 starts from seed 2";
  EXPECT_EQ(endOf(second, 0), endOf(plain, secondStart));
  EXPECT_NE(second.find("\"event\":\"start\",\"seed\":2"), std::string::npos);
}

// A game started from a saved line it does not hold proves nothing of the score it carried in:
// a simulator can start anywhere. Nor does a segment that starts from a line its game never saved.
TEST_F(SimReplay, AGameThatStartsFromALineItDoesNotHoldIsNotVerified) {
  const std::string sim = TESSILO_SIM;
  ASSERT_EQ(run(sim +
                " --saved-game '900000.1.0.1.(N:R:?:0:0);(N:G:?:1:0)' --autoplay 1 --seed 3"
                " --tutorial off --record " +
                path("carried.tsr") + " > /dev/null"),
            0);
  const TSReplayVerdict carried = TSVerifyRecording(readFile(path("carried.tsr")));
  EXPECT_FALSE(carried.ok);
  EXPECT_EQ(carried.reason, "refused: the recording starts from a saved game it does not hold");

  // Put after a genuine game's first segment, it is no continuation of that game either.
  ASSERT_EQ(run(sim + " --seed 3 --tutorial off --record " + path("first.tsr") + " " +
                path("game.txt") + " > /dev/null"),
            0);
  auto first = TSReadRecording(readFile(path("first.tsr")));
  auto rest = TSReadRecording(readFile(path("carried.tsr")));
  ASSERT_TRUE(first.recording && rest.recording);
  TSRecording joined = *first.recording;
  joined.segments.push_back(rest.recording->segments.front());
  const TSReplayVerdict spliced = TSVerifyRecording(TSEncodeRecording(joined));
  EXPECT_FALSE(spliced.ok);
  EXPECT_EQ(spliced.reason,
            "refused: segment 2 starts from a saved game the one before it never saved");
}

}  // namespace
