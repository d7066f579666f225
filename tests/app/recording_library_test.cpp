// The data folder's recordings: the newest 20 and the best 5 stay, a restored game finds the
// recording it continues, and a file that does not read is left alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "app/recording_library.h"
#include "replay/recording.h"

namespace {

namespace fs = std::filesystem;

std::string recordingWith(std::optional<uint32_t> finalScore, const std::string& lastSave = "") {
  TSRecording r;
  r.segments.emplace_back();
  TSRecordingEvent e;
  if (!lastSave.empty()) {
    e.kind = TSRecordingEvent::Save;
    e.text = lastSave;
    r.segments[0].events.push_back(e);
  }
  if (finalScore) {
    e.kind = TSRecordingEvent::GameOver;
    e.score = *finalScore;
    e.level = 2;
    r.segments[0].events.push_back(e);
  }
  return TSEncodeRecording(r);
}

struct Library : ::testing::Test {
  fs::path folder = fs::temp_directory_path() / ("library_" + std::to_string(::getpid()));
  void SetUp() override { fs::create_directories(folder); }
  void TearDown() override { fs::remove_all(folder); }
  void write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder / name, std::ios::binary) << bytes;
  }
};

TEST_F(Library, KeepsTheNewestTwentyAndTheBestFive) {
  // 30 games, oldest first; the five best are among the oldest ten.
  std::set<std::string> expected;
  for (int i = 0; i < 30; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "20260101-0000%02d-0000000%d.tsr", i, i % 10);
    const uint32_t score = i < 10 ? 10000u + static_cast<uint32_t>(i) : static_cast<uint32_t>(i);
    write(name, recordingWith(score));
    if (i >= 5) expected.insert(name);  // the newest 20 and the best 5 (i = 5 to 9)
  }
  write("damaged.tsr", "TSRC\x01 half a piece");
  TSRecordingLibrary library(folder);
  library.prune();
  std::set<std::string> kept;
  for (const auto& entry : fs::directory_iterator(folder)) kept.insert(entry.path().filename());
  expected.insert("damaged.tsr");
  EXPECT_EQ(kept, expected);
  const auto best = library.best();
  ASSERT_EQ(best.size(), 5u);
  EXPECT_EQ(best.front().score, 10009u);
  EXPECT_EQ(best.back().score, 10005u);
}

TEST_F(Library, ARestoredGameFindsTheRecordingItContinues) {
  write("20260101-000001-00000000.tsr", recordingWith(std::nullopt, "1.2.3.1.(N:R:?:0:0).ab"));
  write("20260101-000002-00000000.tsr", recordingWith(std::nullopt, "9.9.9.1.(N:G:?:0:0).cd"));
  write("20260101-000003-00000000.tsr", recordingWith(500, "1.2.3.1.(N:R:?:0:0).ab"));  // ended
  TSRecordingLibrary library(folder);
  EXPECT_EQ(library.continuationOf("1.2.3.1.(N:R:?:0:0).ab"),
            folder / "20260101-000001-00000000.tsr");
  EXPECT_EQ(library.continuationOf("9.9.9.1.(N:G:?:0:0).cd"),
            folder / "20260101-000002-00000000.tsr");
  EXPECT_FALSE(library.continuationOf("some other line"));
  EXPECT_FALSE(library.continuationOf(""));
}

// Saved and killed, restored and killed again before its own save: the second segment still
// ends at the line it started from, so a third start continues the same file.
TEST_F(Library, AGameRestoredTwiceContinuesTheFileItCameFrom) {
  const std::string line = "1.2.3.1.(N:R:?:0:0).ab";
  std::string bytes = recordingWith(std::nullopt, line);
  TSRecordingEncoder encoder;
  TSRecordingHeader restored;
  restored.savedLine = line;
  bytes += encoder.beginSegment(restored);
  TSRecordingEvent checkpoint;
  checkpoint.kind = TSRecordingEvent::Checkpoint;
  checkpoint.score = 40;
  encoder.add(checkpoint);
  bytes += encoder.takePiece();
  write("20260101-000001-00000000.tsr", bytes);
  EXPECT_EQ(TSRecordingLibrary(folder).continuationOf(line),
            folder / "20260101-000001-00000000.tsr");
}

// Only the game's own names are pruned, by the time they hold; a copy of the player's own, a
// file of another name and a file too large to be a game are left alone and never read whole.
TEST_F(Library, PrunesOnlyTheGamesOwnFilesByTheTimeTheyHold) {
  std::set<std::string> expected;
  for (int i = 0; i < 25; ++i) {
    char name[40];
    std::snprintf(name, sizeof name, "202601%02d-120000-0000abcd.tsr", i + 1);
    write(name, recordingWith(static_cast<uint32_t>(i)));
    if (i >= 5) expected.insert(name);
  }
  for (const char* own : {"0001 first game ever.tsr", "my best game.tsr"}) {
    write(own, recordingWith(7));
    expected.insert(own);
  }
  write("backup.tsr",
        recordingWith(99999, std::string(TSRecordingLibrary::kLargestRecording, 'x')));
  expected.insert("backup.tsr");
  TSRecordingLibrary library(folder);
  const auto all = library.list();
  ASSERT_EQ(all.size(), 27u);  // not the large one
  EXPECT_EQ(all.front().path.filename(), "20260125-120000-0000abcd.tsr");
  EXPECT_FALSE(all.front().playersOwn);
  EXPECT_EQ(all[25].path.filename(), "0001 first game ever.tsr");
  EXPECT_TRUE(all[25].playersOwn);
  EXPECT_TRUE(all[26].playersOwn);
  library.prune();
  std::set<std::string> kept;
  for (const auto& entry : fs::directory_iterator(folder)) kept.insert(entry.path().filename());
  // The best five are the newest five here, so the newest 20 are all that stays of the game's.
  EXPECT_EQ(kept, expected);
}

// Reading a file's first and last pieces says what reading all of it says.
TEST_F(Library, AFileDescribedFromItsEndsMatchesItsWholeBytes) {
  const std::string line = "1.2.3.1.(N:R:?:0:0).ab";
  TSRecording going;
  going.segments.resize(2);
  going.segments[1].header.savedLine = "first line";
  going.segments[1].header.tablet = true;
  TSRecordingEvent e;
  e.kind = TSRecordingEvent::Save;
  e.text = line;
  going.segments[1].events.push_back(e);
  std::string bytes = TSEncodeRecording(going);
  TSRecordingEncoder encoder;
  TSRecordingHeader third;
  third.savedLine = line;
  bytes += encoder.beginSegment(third);
  e.kind = TSRecordingEvent::Checkpoint;
  for (uint32_t turn = 1; turn <= 40; ++turn) {  // a piece a turn, as the game writes them
    e.turn = turn;
    e.score = turn * 10;
    encoder.add(e);
    if (turn % 10 == 0) {  // saves far apart: the last two are some pieces back
      TSRecordingEvent save;
      save.kind = TSRecordingEvent::Save;
      save.text = "line of turn " + std::to_string(turn);
      encoder.add(save);
    }
    bytes += encoder.takePiece();
  }
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {{"over", recordingWith(1234, line)},
               {"going", bytes},
               {"torn", bytes.substr(0, bytes.size() - 2)},
               {"damaged", bytes.substr(0, bytes.size() - 40) + bytes.substr(bytes.size() - 30)}};
  for (const auto& c : cases) {
    write(std::string(c.name) + ".tsr", c.bytes);
    const auto fromFile = TSDescribeRecordingFile(folder / (std::string(c.name) + ".tsr"));
    const auto fromBytes = TSDescribeRecording(c.bytes);
    ASSERT_EQ(fromFile.has_value(), fromBytes.has_value()) << c.name;
    if (!fromFile) continue;
    EXPECT_EQ(fromFile->score, fromBytes->score) << c.name;
    EXPECT_EQ(fromFile->gameOver, fromBytes->gameOver) << c.name;
    EXPECT_EQ(fromFile->lastSave, fromBytes->lastSave) << c.name;
    EXPECT_EQ(fromFile->previousSave, fromBytes->previousSave) << c.name;
    EXPECT_EQ(fromFile->tablet, fromBytes->tablet) << c.name;
  }

  // A kill after the recording took a save and before the settings did leaves the folder with
  // the save before it: that one continues the file too, an older one does not.
  write("20260101-000001-00000000.tsr", bytes);
  const TSRecordingLibrary library(folder);
  EXPECT_TRUE(library.continuationOf("line of turn 40"));
  EXPECT_TRUE(library.continuationOf("line of turn 30"));
  EXPECT_FALSE(library.continuationOf("line of turn 20"));
}

}  // namespace
