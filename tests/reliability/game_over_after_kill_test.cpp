// A game killed while it ends: the simulator plays a restored game into its end in a data
// folder on disk and is killed at random moments around the end's writes. Every file left is
// either the game before its end (still saved, not yet booked) or the finished state (booked,
// no longer saved), never both: a game is never counted twice, nor lost unbooked.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/settings/json_settings_store.h"
#include "play/saved_game.h"
#include "tests/platform/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A saved game at level 3 whose first column reaches above the top row: the move below ends it.
std::string overflowingGame() {
  std::string board;
  for (int row = 0; row < 12; ++row) {
    if (!board.empty()) board += ";";
    board += std::string("(N:") + (row % 2 ? "R" : "G") + ":?:0:" + std::to_string(row) + ")";
  }
  return "900.20.40.3." + board;
}

constexpr const char* kScript = "until Matching\ndrag 0 1\nuntil GameOver\nwait 80000\n";

pid_t startSimulator(const fs::path& folder) {
  const std::string five = overflowingGame();
  const std::string data = (folder / "data").string();
  const std::string script = (folder / "script.txt").string();
  const pid_t child = ::fork();
  if (child == 0) {
    const int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, 1);
    ::dup2(quiet, 2);
    ::execl(TESSILO_SIM_PATH, TESSILO_SIM_PATH, "--data-dir", data.c_str(), "--tutorial", "off",
            "--saved-game", five.c_str(), script.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return child;
}

fs::path settingsFile(const fs::path& folder) {
  return folder / "data" / kTSSettingsFileName;
}

// What a file left behind holds, as the next start reads it.
enum class Left { nothing, gameToContinue, gameBooked, bookedAndStillSaved, neither };

Left whatIsLeft(const fs::path& folder, const std::string& savedLine) {
  if (!fs::exists(settingsFile(folder))) return Left::nothing;
  TSJsonSettingsStore store(settingsFile(folder));
  const std::optional<std::string> line = store.stringForKey("SavedGame");
  const std::optional<TSValue> stats = store.objectForKey("Stats");
  if (!line && !stats) return Left::nothing;  // killed before the start's own writes
  int64_t games = 0;
  if (stats && stats->isDictionary()) {
    const auto& fields = stats->dictionaryValue();
    if (auto it = fields.find("NumberOfGames"); it != fields.end())
      games = it->second.integerValue();
  }
  const bool saved = line && *line == savedLine && TSParseSavedGameLine(*line);
  if (saved && games == 0) return Left::gameToContinue;
  if (!line && games == 1) return Left::gameBooked;
  if (saved && games == 1) return Left::bookedAndStillSaved;
  return Left::neither;
}

// Seconds from the start to the end's writes: when the file first holds the game booked. (The
// saved line stands in the file for only a few milliseconds before that, which a loaded
// machine's poller can miss.)
double secondsToTheEnd(const fs::path& folder, const std::string& savedLine) {
  const Clock::time_point start = Clock::now();
  const pid_t simulator = startSimulator(folder);
  double end = -1;
  while (Clock::now() - start < std::chrono::seconds(30)) {
    if (whatIsLeft(folder, savedLine) == Left::gameBooked) {
      end = std::chrono::duration<double>(Clock::now() - start).count();
      break;
    }
  }
  ::kill(simulator, SIGKILL);
  ::waitpid(simulator, nullptr, 0);
  return end;
}

}  // namespace

TEST(GameOverAfterAKill, EveryFileLeftIsTheGameBeforeItsEndOrTheFinishedState) {
  constexpr int kKills = 240;
  TempFolder work;
  writeText(work.path() / "script.txt", kScript);
  const std::string savedLine = overflowingGame() + "." + TSSavedGameDigest(overflowingGame());

  // Where the end falls for this build and machine, from a few undisturbed runs.
  std::vector<double> ends;
  for (int run = 0; run < 3; ++run) {
    TempFolder folder;
    writeText(folder.path() / "script.txt", kScript);
    ends.push_back(secondsToTheEnd(folder.path(), savedLine));
    ASSERT_GT(ends.back(), 0) << "the game never ended";
  }
  std::sort(ends.begin(), ends.end());
  const double end = ends[1];

  // Kills around the end's writes: the aim moves earlier after a kill that found the game
  // booked and later after one that came before, so it follows the end however the machine's
  // speed drifts, and each kill lands a little either side of the aim. The step doubles while
  // kills keep landing on one side, so a drift of a hundred milliseconds (a busy machine
  // growing quiet) is caught up within a few kills.
  std::mt19937 random(20261218);
  std::uniform_real_distribution<double> jitter(-0.003, 0.001);
  constexpr double kSmallestStep = 0.0005;
  double aim = end;
  double step = kSmallestStep;
  bool lastBooked = false;
  int counts[5] = {};
  for (int kill = 0; kill < kKills; ++kill) {
    TempFolder folder;
    writeText(folder.path() / "script.txt", kScript);
    const Clock::time_point start = Clock::now();
    const pid_t simulator = startSimulator(folder.path());
    const double delay = std::max(0.0, aim + jitter(random));
    std::this_thread::sleep_until(start + std::chrono::duration<double>(delay));
    ASSERT_EQ(::kill(simulator, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(simulator, &status, 0), simulator);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the simulator stopped by itself at kill " << kill;

    const Left left = whatIsLeft(folder.path(), savedLine);
    ++counts[static_cast<int>(left)];
    const bool booked = left == Left::gameBooked;
    step = kill > 0 && booked == lastBooked ? std::min(step * 2, 0.05) : kSmallestStep;
    lastBooked = booked;
    aim += booked ? -step : step;
    EXPECT_NE(left, Left::bookedAndStillSaved) << "the game would be counted twice, kill " << kill;
    EXPECT_NE(left, Left::neither) << "the game was lost unbooked, kill " << kill;
  }
  std::printf(
      "%d kills around the end (%.1f ms in): %d before the start's writes, %d left the "
      "game to continue, %d the game booked\n",
      kKills, end * 1000, counts[0], counts[1], counts[2]);
  // The kills must fall on both sides of the end to prove anything.
  EXPECT_GE(counts[static_cast<int>(Left::gameToContinue)], kKills / 20);
  EXPECT_GE(counts[static_cast<int>(Left::gameBooked)], kKills / 20);
}
