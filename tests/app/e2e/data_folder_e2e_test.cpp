// The real game binary and its data folder: a second game on the same folder stops at once,
// and a folder where no file may grow is reported rather than ending the game.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/app/e2e/game_run.h"

namespace {

namespace fs = std::filesystem;

struct Exit {
  bool signalled = false;
  int status = -1;
  std::string errors;
};

// Starts the game headless on a data folder, its standard error into `errorPipe` when given;
// `noFileSpace` forbids every file to grow, as a full disk would.
pid_t startGame(const fs::path& data, int frames, int errorPipe = -1, bool noFileSpace = false) {
  const pid_t child = ::fork();
  if (child != 0) return child;
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  ::setenv("ALSOFT_DRIVERS", "null", 1);
  ::setenv("TESSILO_DATA_DIR", data.c_str(), 1);
  if (errorPipe >= 0) ::dup2(errorPipe, 2);
  const int quiet = ::open("/dev/null", O_WRONLY);
  ::dup2(quiet, 1);
  if (noFileSpace) {
    rlimit none{0, 0};
    ::setrlimit(RLIMIT_FSIZE, &none);
  }
  const std::string count = std::to_string(frames);
  ::execl(TESSILO_GAME_BINARY, TESSILO_GAME_BINARY, "--software", "--scale", "1", "--frames",
          count.c_str(), static_cast<char*>(nullptr));
  ::_exit(127);
}

// Runs the game to its end and collects what it said on standard error.
Exit runGame(const fs::path& data, int frames, bool noFileSpace = false) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t game = startGame(data, frames, fds[1], noFileSpace);
  ::close(fds[1]);
  Exit result;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) result.errors.append(buffer, n);
  ::close(fds[0]);
  int raw = 0;
  ::waitpid(game, &raw, 0);
  result.signalled = WIFSIGNALED(raw);
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return result;
}

size_t linesWith(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

}  // namespace

TEST(GameDataFolder, ASecondGameOnTheSameFolderSaysSoAndExits) {
  const fs::path data = TSFreshTestFolder("second-instance") / "data";
  const pid_t first = startGame(data, 1000000);
  ASSERT_GT(first, 0);
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Its first write comes after it took the folder.
  while (!fs::exists(data / "settings.json") && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(fs::exists(data / "settings.json")) << "the first game never started";
  const Exit second = runGame(data, 5);
  ::kill(first, SIGKILL);
  ::waitpid(first, nullptr, 0);

  EXPECT_FALSE(second.signalled);
  EXPECT_NE(second.status, 0);
  EXPECT_EQ(std::count(second.errors.begin(), second.errors.end(), '\n'), 1) << second.errors;
  EXPECT_NE(second.errors.find("already running"), std::string::npos) << second.errors;
}

TEST(GameDataFolder, AFolderWhereNoFileMayGrowIsReportedAndTheGameRunsOn) {
  const fs::path data = TSFreshTestFolder("no-file-space") / "data";
  const Exit run = runGame(data, 90, /*noFileSpace=*/true);
  EXPECT_FALSE(run.signalled) << "ended by the file size signal";
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(linesWith(run.errors, "cannot write the settings file"), 1u) << run.errors;
}
