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

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int run(const std::string& command) {
  const int status = std::system(command.c_str());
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
  ASSERT_EQ(run(sim + " --replay " + path("g.tsr") + " > " + path("replay.jsonl")), 0);
  EXPECT_EQ(readFile(path("live.jsonl")), readFile(path("replay.jsonl")));

  // Raise the score of the third checkpoint by one: the replay stops there with status 4.
  auto read = TSReadRecording(readFile(path("g.tsr")));
  ASSERT_TRUE(read.recording);
  int seen = 0;
  uint32_t editedTurn = 0;
  for (auto& e : read.recording->segments[0].events) {
    if (e.kind == TSRecordingEvent::Checkpoint && ++seen == 3) {
      e.score += 1;
      editedTurn = e.turn;
    }
  }
  ASSERT_EQ(seen >= 3, true);
  std::ofstream(path("edited.tsr"), std::ios::binary) << TSEncodeRecording(*read.recording);
  EXPECT_EQ(run(sim + " --replay " + path("edited.tsr") + " > /dev/null 2> " + path("err.txt")), 4);
  EXPECT_NE(readFile(path("err.txt")).find("at turn " + std::to_string(editedTurn)),
            std::string::npos)
      << readFile(path("err.txt"));

  // Unfinished games do not verify, but their checkpoints do match.
  const TSReplayVerdict verdict = TSVerifyRecording(readFile(path("g.tsr")));
  EXPECT_FALSE(verdict.ok);
  EXPECT_FALSE(verdict.failingTurn);
  EXPECT_EQ(verdict.reason, "the recording ends before the game does");
  const TSReplayVerdict edited = TSVerifyRecording(readFile(path("edited.tsr")));
  EXPECT_EQ(edited.failingTurn, editedTurn);
}

}  // namespace
