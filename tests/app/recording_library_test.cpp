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
    std::snprintf(name, sizeof name, "20260101-0000%02d-0.tsr", i);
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
  write("20260101-000001-0.tsr", recordingWith(std::nullopt, "1.2.3.1.(N:R:?:0:0).ab"));
  write("20260101-000002-0.tsr", recordingWith(std::nullopt, "9.9.9.1.(N:G:?:0:0).cd"));
  write("20260101-000003-0.tsr", recordingWith(500, "1.2.3.1.(N:R:?:0:0).ab"));  // ended since
  TSRecordingLibrary library(folder);
  EXPECT_EQ(library.continuationOf("1.2.3.1.(N:R:?:0:0).ab"), folder / "20260101-000001-0.tsr");
  EXPECT_EQ(library.continuationOf("9.9.9.1.(N:G:?:0:0).cd"), folder / "20260101-000002-0.tsr");
  EXPECT_FALSE(library.continuationOf("some other line"));
  EXPECT_FALSE(library.continuationOf(""));
}

}  // namespace
