// A game saved as at resign-active survives the process being killed: the simulator saves into a
// data folder on disk and is killed at random moments; the next start restores the last line
// it wrote, never a torn or an older one, whole and intact, and its recording holds that line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/settings/json_settings_store.h"
#include "replay/recording.h"
#include "tests/platform/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Three moves, each followed by a save, then a wait far longer than any kill comes.
constexpr const char* kScript =
    "until Matching 20\ndrag 0 1\nwait 4\nsave\n"
    "drag 1 2\nwait 4\nsave\n"
    "drag 0 -1\nwait 4\nsave\n";

pid_t startSimulator(const fs::path& folder, const fs::path& script, const fs::path& output) {
  pid_t child = ::fork();
  if (child == 0) {
    int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = ::open("/dev/null", O_WRONLY);
    ::dup2(out, 1);
    ::dup2(err, 2);
    const std::string dataDir = (folder / "data").string();
    const std::string recording = (folder / "game.tsr").string();
    ::execl(TESSILO_SIM_PATH, TESSILO_SIM_PATH, "--data-dir", dataDir.c_str(), "--seed", "3",
            "--tutorial", "off", "--record", recording.c_str(), script.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return child;
}

int runSimulator(const fs::path& folder, const std::string& script, const fs::path& output) {
  const fs::path file = folder / "script.txt";
  writeText(file, script);
  int status = 0;
  ::waitpid(startSimulator(folder, file, output), &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The saved line in the data folder's settings file, as a fresh start would read it.
std::string savedLineOnDisk(const fs::path& folder) {
  const fs::path file = folder / "data" / kTSSettingsFileName;
  if (!fs::exists(file)) return "";
  return TSJsonSettingsStore(file).stringForKey("SavedGame").value_or("");
}

// The "line" of every "saved" event printed.
std::vector<std::string> savedLines(const fs::path& output) {
  std::vector<std::string> lines;
  std::ifstream in(output);
  const std::string marker = "\"event\":\"saved\",\"line\":\"";
  for (std::string line; std::getline(in, line);) {
    size_t at = line.find(marker);
    if (at == std::string::npos) continue;
    size_t start = at + marker.size();
    lines.push_back(line.substr(start, line.find('"', start) - start));
  }
  return lines;
}

// Whether the recording holds the line: the game it continues is the one it recorded.
bool recordingHolds(const fs::path& folder, const std::string& line) {
  const auto read = TSReadRecording(readText(folder / "game.tsr"));
  if (!read.recording) return line.empty();
  for (const auto& segment : read.recording->segments) {
    if (segment.header.savedLine == line) return true;
    for (const auto& e : segment.events)
      if (e.kind == TSRecordingEvent::Save && e.text == line) return true;
  }
  return false;
}

// Score, turn, level and board of what a fresh start restores, joined as a saved line joins them.
std::string restoredGame(const fs::path& folder) {
  const fs::path output = folder / "restored.out";
  EXPECT_EQ(runSimulator(folder, "state\nboard\n", output), 0);
  std::string text = readText(output);
  auto field = [&](const std::string& key) {
    size_t at = text.find("\"" + key + "\":");
    size_t start = at + key.size() + 3;
    return text.substr(start, text.find_first_of(",}", start) - start);
  };
  std::string tokens;
  size_t at = text.find("\"tokens\":[");
  for (size_t i = text.find('(', at); i != std::string::npos && i < text.find(']', at);
       i = text.find('(', i + 1)) {
    if (!tokens.empty()) tokens += ";";
    tokens += text.substr(i, text.find(')', i) + 1 - i);
  }
  return field("score") + "." + field("turn") + "." + field("level") + "." + tokens;
}

// Score, turn, level and board of a saved line (the simulator does not print destroyed orbs).
std::string savedGame(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream parts(line);
  for (std::string part; std::getline(parts, part, '.');) fields.push_back(part);
  if (fields.size() < 6) return "not a saved line: " + line;
  return fields[0] + "." + fields[1] + "." + fields[3] + "." + fields[4];
}

}  // namespace

TEST(SavedGameAfterAKill, TheLastLineWrittenIsTheOneRestored) {
  // The lines a whole run saves, in order: the script is deterministic for its seed.
  std::vector<std::string> expected;
  {
    TempFolder reference;
    ASSERT_EQ(runSimulator(reference.path(), kScript, reference.path() / "run.out"), 0);
    expected = savedLines(reference.path() / "run.out");
    ASSERT_EQ(expected.size(), 3u);
  }

  std::mt19937 random(7);
  for (int kill = 0; kill < 6; ++kill) {
    TempFolder folder;
    const fs::path script = folder.path() / "script.txt";
    writeText(script, std::string(kScript) + "wait 80000\n");
    pid_t simulator = startSimulator(folder.path(), script, folder.path() / "run.out");
    // Wait until this kill's save is on disk, then kill within the next moments.
    const size_t wanted = kill % 3;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (savedLineOnDisk(folder.path()) != expected[wanted] &&
           std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(random() % 50));
    ASSERT_EQ(::kill(simulator, SIGKILL), 0);
    ::waitpid(simulator, nullptr, 0);

    // What the killed game left is one of its whole lines, at least as new as the awaited one,
    // and a fresh start restores exactly that game.
    const std::string left = savedLineOnDisk(folder.path());
    auto found = std::find(expected.begin(), expected.end(), left);
    ASSERT_NE(found, expected.end()) << "left behind: " << left;
    EXPECT_GE(found - expected.begin(), static_cast<long>(wanted));
    EXPECT_TRUE(recordingHolds(folder.path(), left)) << "the folder is ahead of its recording";
    EXPECT_EQ(restoredGame(folder.path()), savedGame(left));
  }
}
