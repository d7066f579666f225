// The real tessilo-sim binary: scripts, options, exit statuses and its output lines.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What one run left behind: its exit status, or -1 if it did not exit normally, its output split
// into lines, and its error text.
struct SimRun {
  int status = -1;
  std::vector<std::string> lines;
  std::string errors;

  // The lines of one event, e.g. "\"event\":\"state\"".
  std::vector<std::string> events(const std::string& name) const {
    std::vector<std::string> found;
    for (const auto& line : lines) {
      // The closing quote is part of the search, so asking for "state" cannot also return events
      // whose names merely begin that way.
      if (line.find("\"event\":\"" + name + "\"") != std::string::npos) found.push_back(line);
    }
    return found;
  }
};

class SimBinary : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests that run at the same time in separate folders. A
    // leftover from an earlier process with the same id is removed before use.
    folder = fs::temp_directory_path() /
             ("tessilo-sim-test-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  // Runs the simulator with the arguments and, when given, a script file.
  SimRun run(const std::string& args, const std::string& script = "") {
    // The arguments are pasted into a shell command as they are, so a caller must put single
    // quotes round text holding brackets or semicolons, as saved games do.
    std::string command = simulatorCommand(args, script);
    // The pipe carries standard output only; errors go to a file so that they cannot mix with the
    // event lines.
    command += " 2>" + (folder / "stderr.txt").string();
    SimRun result = collect(command);
    // collect has waited for the process to end, so the error file is complete by now.
    std::ifstream errors(folder / "stderr.txt");
    result.errors.assign(std::istreambuf_iterator<char>(errors), {});
    return result;
  }

  // The same with no file allowed to grow ("ulimit -f 0", as on a full disk); standard error
  // comes through the pipe, since no file could take it.
  SimRun runWithoutFileSpace(const std::string& args, const std::string& script) {
    // The limit applies inside the subshell alone and leaves the test process untouched. exec
    // makes the simulator take the subshell's place, so its exit status comes through directly.
    // The script file is written while the command is being built, before the limit is in force.
    SimRun all = collect("(ulimit -f 0; exec " + simulatorCommand(args, script) + ") 2>&1");
    SimRun result;
    result.status = all.status;
    for (const auto& line : all.lines) {
      // Both streams arrive mixed, so they are told apart by their first character: event lines
      // are JSON objects. Each error line gets back the newline that getline removed, which lets
      // tests count newlines.
      if (line.starts_with("{")) {
        result.lines.push_back(line);
      } else {
        result.errors += line + "\n";
      }
    }
    return result;
  }

  std::string simulatorCommand(const std::string& args, const std::string& script) {
    std::string command = std::string(TESSILO_SIM) + " " + args;
    // An empty script adds no path at all. Autoplay depends on this, because it is refused
    // together with a script.
    if (!script.empty()) {
      const fs::path file = folder / "script.txt";
      // The stream is a temporary, so the file is flushed and closed at the end of this statement,
      // before the simulator can open it.
      std::ofstream(file) << script;
      command += " " + file.string();
    }
    return command;
  }

  static SimRun collect(const std::string& command) {
    SimRun result;
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    // The output is read to its end before pclose; waiting first could hang, with the child
    // blocked on a full pipe.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    const int raw = pclose(pipe);
    // pclose returns a wait status, not an exit code. An abnormal end becomes -1, which no real
    // exit code from 0 to 255 can equal.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) result.lines.push_back(line);
    return result;
  }

  fs::path folder;
};

const char* kForcedSpawnScript =
    "until Matching\n"
    "forcespawn\n"
    "until Matching\n"
    "board\n";

}  // namespace

TEST_F(SimBinary, ForcedSpawnScriptRunsToItsEnd) {
  const SimRun result = run("--seed 1", kForcedSpawnScript);
  ASSERT_EQ(result.status, 0) << result.errors;
  ASSERT_GE(result.lines.size(), 6u);
  EXPECT_NE(result.lines.front().find("\"event\":\"start\",\"seed\":1,\"device\":\"phone\","
                                      "\"rowsNumber\":10,\"columnsNumber\":6"),
            std::string::npos)
      << result.lines.front();
  for (const auto& line : result.lines) {
    // rfind with start position 0 can match only at the beginning, so this tests for a prefix
    // without searching the rest of the line.
    EXPECT_EQ(line.rfind("{\"t\":", 0), 0u) << line;
    EXPECT_NE(line.find("\"frame\":"), std::string::npos) << line;
  }
  const auto states = result.events("state");
  ASSERT_GE(states.size(), 4u);
  EXPECT_NE(states[0].find("\"from\":\"Beginning\",\"to\":\"Matching\""), std::string::npos);
  // The forced spawn counts as a turn: the game starts at turn 1 and is at 2 when it enters
  // Spawning.
  EXPECT_NE(states[1].find("\"from\":\"Matching\",\"to\":\"Spawning\",\"turn\":2"),
            std::string::npos);
  EXPECT_EQ(result.events("spawn").size(), 1u);
  EXPECT_FALSE(result.events("sound").empty());
  EXPECT_EQ(result.events("board").size(), 1u);
  EXPECT_NE(result.lines.back().find("\"event\":\"end\""), std::string::npos);
}

TEST_F(SimBinary, SameSeedAndScriptGiveTheSameBytes) {
  const SimRun first = run("--seed 5 --device tablet", kForcedSpawnScript);
  const SimRun second = run("--seed 5 --device tablet", kForcedSpawnScript);
  ASSERT_EQ(first.status, 0) << first.errors;
  EXPECT_EQ(first.lines, second.lines);
  // A different seed must change the output; otherwise the equality above would also hold for a
  // simulator that ignored its seed.
  const SimRun other = run("--seed 6 --device tablet", kForcedSpawnScript);
  EXPECT_NE(first.lines, other.lines);
}

TEST_F(SimBinary, FailuresExitWithTheirStatus) {
  struct Case {
    std::string args;
    std::string script;
    int status;
    std::string message;
  };
  // Status 2 stands for refused options and 1 for a script that fails, whether while it is read
  // ("jump") or only once it runs ("drag 9 1", a time limit that runs out, a release with no
  // touch).
  const Case cases[] = {
      {"--device watch", "", 2, "phone or tablet"},
      {"--saved-game 1.2.3", "", 2, "five fields"},
      {"--seed 1", "state\njump 2\n", 1, "line 2"},
      {"--seed 1", "until Matching\ndrag 9 1\n", 1, "line 2"},
      {"--seed 1", "until Removing 0.5\n", 1, "did not enter Removing"},
      {"--seed 1", "release\n", 1, "needs a touch"},
  };
  for (const Case& c : cases) {
    // Cases about options still get a valid script, so the options alone can be what fails.
    const SimRun result = run(c.args, c.script.empty() ? "state\n" : c.script);
    EXPECT_EQ(result.status, c.status) << c.args << " / " << c.script;
    EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
  }
}

TEST_F(SimBinary, SavedGameOptionRestoresThatGame) {
  // The fields are separated by dots: 360 is the score, 3 the turn and 2 the level, followed by
  // the orbs. The third field is not checked here.
  const SimRun result = run("--saved-game '360.3.9.2.(N:G:?:0:0);(N:R:?:1:0)' --tutorial off",
                            "until Matching\nstate\nboard\n");
  ASSERT_EQ(result.status, 0) << result.errors;
  const auto status = result.events("status");
  ASSERT_EQ(status.size(), 1u);
  EXPECT_NE(status[0].find("\"score\":360"), std::string::npos) << status[0];
  EXPECT_NE(status[0].find("\"turn\":3"), std::string::npos) << status[0];
  EXPECT_NE(status[0].find("\"level\":2"), std::string::npos) << status[0];
  EXPECT_NE(result.events("board")[0].find("[\"(N:G:?:0:0)\",\"(N:R:?:1:0)\"]"), std::string::npos);
}

TEST_F(SimBinary, PauseResumeAndSaveIntoADataFolder) {
  const fs::path data = folder / "data";
  const SimRun result = run("--data-dir " + data.string() + " --tutorial off",
                            "until Matching\npause\nstate\nresume\nwait 1\nstate\nsave\n");
  ASSERT_EQ(result.status, 0) << result.errors;
  const auto menus = result.events("menu");
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_NE(menus[0].find("\"view\":\"pause\""), std::string::npos);
  // The state command writes a "status" event, while "state" events report changes of state. Two
  // commands therefore give exactly two lines, one during the pause and one after it.
  const auto status = result.events("status");
  ASSERT_EQ(status.size(), 2u);
  EXPECT_NE(status[0].find("\"paused\":true"), std::string::npos);
  EXPECT_NE(status[1].find("\"paused\":false"), std::string::npos);
  const auto saved = result.events("saved");
  ASSERT_EQ(saved.size(), 1u);
  // A new game saves as score 0, turn 1 and level 1, then its orbs. The open bracket shows that at
  // least one orb was written.
  EXPECT_NE(saved[0].find("\"line\":\"0.1.0.1.("), std::string::npos) << saved[0];

  std::ifstream file(data / "settings.json");
  const std::string settings((std::istreambuf_iterator<char>(file)), {});
  EXPECT_NE(settings.find("SavedGame"), std::string::npos);
  EXPECT_NE(settings.find("TutorialState"), std::string::npos);
  // The search covers the whole file, so any other setting stored as false would fail this check
  // too.
  EXPECT_EQ(settings.find("false"), std::string::npos) << "every tutorial event marked shown";
}

TEST_F(SimBinary, DragCommandMakesAMove) {
  // Row 0 starts as R R G Y Z R. One column to the right brings the last R round to the left edge,
  // giving R R R G Y Z and a match of three.
  const SimRun result =
      run("--saved-game '0.1.0.1.(N:R:?:0:0);(N:R:?:1:0);(N:G:?:2:0);"
          "(N:Y:?:3:0);(N:Z:?:4:0);(N:R:?:5:0)' --tutorial off",
          "until Matching\ndrag 0 1\nuntil Falling 2\nstate\n");
  ASSERT_EQ(result.status, 0) << result.errors;
  const auto removals = result.events("remove");
  ASSERT_EQ(removals.size(), 1u);
  // The three orbs are worth 110, 120 and 130, which add up to 360 in a single combo.
  EXPECT_NE(removals[0].find("\"values\":[110,120,130],\"sum\":360,\"combos\":1"),
            std::string::npos)
      << removals[0];
  EXPECT_NE(result.events("status")[0].find("\"turn\":2"), std::string::npos);
}

TEST_F(SimBinary, AutoplayFinishesItsGamesWithASummary) {
  // No script is passed. Each of the two games writes its own "gameover" and "end", but the run
  // writes one summary.
  const SimRun result = run("--autoplay 2 --seed 7 --tutorial off");
  ASSERT_EQ(result.status, 0) << result.errors;
  EXPECT_EQ(result.events("gameover").size(), 2u);
  EXPECT_EQ(result.events("end").size(), 2u);
  const auto summary = result.events("summary");
  ASSERT_EQ(summary.size(), 1u);
  EXPECT_NE(summary[0].find("\"games\":2"), std::string::npos) << summary[0];
  EXPECT_TRUE(result.events("violation").empty());
}

TEST_F(SimBinary, ASecondSimulatorOnTheSameDataFolderSaysSoAndExits) {
  const fs::path data = folder / "data";
  const fs::path script = folder / "long.txt";
  // The long wait, within the limit of 86400, keeps the first simulator busy in the folder while
  // the second one tries to start.
  std::ofstream(script) << "wait 80000\n";
  const pid_t first = ::fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    // The first simulator's output is discarded, so it does not appear among the test's own. If
    // execl fails, _exit leaves at once without running the cleanup the child inherited from the
    // test program.
    const int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, 1);
    ::execl(TESSILO_SIM, TESSILO_SIM, "--data-dir", data.c_str(), script.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // The deadline keeps the test from hanging if the first simulator never starts; the loop then
  // ends and the checks below fail instead.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Its first write comes after it took the folder.
  while (!fs::exists(data / "settings.json") && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const SimRun second = run("--data-dir " + data.string(), "save\n");
  ::kill(first, SIGKILL);
  ::waitpid(first, nullptr, 0);

  // These checks come after the first process has been killed and waited for, so a failure here
  // leaves nothing running, and the last run below meets a folder whose holder is really gone.
  EXPECT_EQ(second.status, 5);
  EXPECT_TRUE(second.lines.empty()) << "the second one played nothing";
  EXPECT_NE(second.errors.find("already running"), std::string::npos) << second.errors;
  // One newline means the refusal is a single line, with no further errors after it.
  EXPECT_EQ(std::count(second.errors.begin(), second.errors.end(), '\n'), 1) << second.errors;

  // Once the first is gone, the folder is free again.
  EXPECT_EQ(run("--data-dir " + data.string(), "save\n").status, 0);
}

TEST_F(SimBinary, AWriteThatCannotGrowAFileIsReportedAndTheRunGoesOn) {
  const fs::path data = folder / "data";
  const SimRun result = runWithoutFileSpace("--data-dir " + data.string() + " --tutorial off",
                                            "until Matching\nsave\n");
  // Writing past the file size limit raises a signal that ends a process by default, so status 0
  // shows that the simulator outlives it and the failure reaches the script as a failed save.
  ASSERT_EQ(result.status, 0) << "the file size signal must not end the run: " << result.errors;
  const auto saved = result.events("saved");
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_NE(saved[0].find("\"ok\":false"), std::string::npos) << saved[0];
  EXPECT_NE(result.errors.find("cannot write the settings file"), std::string::npos)
      << result.errors;
  EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1)
      << "told once, not at every write: " << result.errors;

  // The same folder without the limit: the failed writes must not have left anything behind that
  // blocks a later save.
  const SimRun normal =
      run("--data-dir " + data.string() + " --tutorial off", "until Matching\nsave\n");
  ASSERT_EQ(normal.events("saved").size(), 1u);
  EXPECT_NE(normal.events("saved")[0].find("\"ok\":true"), std::string::npos);
}

// The keys move a finger through the same handlers as a touch script: the games are the same to
// the byte. Row 0 pushed right makes a match, row 1 goes two columns left, Space drops a figure,
// P pauses and Escape leaves the pause menu.
TEST_F(SimBinary, KeysPlayTheSameGameAsTheFingerTheyMove) {
  // Row 0 is R R G Y Z R, so one push to the right wraps the last R round and lines up three. Rows
  // 1 and 2 lie above it and drop into the gap.
  const std::string options =
      "--tutorial off --saved-game '0.1.0.1.(N:R:?:0:0);(N:R:?:1:0);(N:G:?:2:0);(N:Y:?:3:0);"
      "(N:Z:?:4:0);(N:R:?:5:0);(N:G:?:0:1);(N:Y:?:1:1);(N:L:?:2:1);(N:O:?:3:1);(N:B:?:4:1);"
      "(N:I:?:5:1);(N:Y:?:0:2);(N:L:?:1:2);(N:O:?:2:2);(N:B:?:3:2);(N:I:?:4:2);(N:G:?:5:2)'";
  // Both scripts must last equally long, since each line carries its time and frame. "wait 1"
  // after a push therefore equals the finger's 0.6 before the release plus 0.4 after it. Rows are
  // 53 points apart as well, so "key up" moves from y 27.5 to 80.5, and Space matches two quick
  // taps on the chosen row.
  const SimRun keys = run(options,
                          "until Matching\nkey right\nwait 1\nuntil Matching\n"
                          "key up\nkey left\nkey left\nwait 1\nuntil Matching\n"
                          "key down\nkey space\nwait 0.2\nuntil Matching\n"
                          "key p\nstate\nkey escape\nwait 1\nstate\nboard\n");
  // The finger starts in the middle column (x 186.5) of the chosen row, moves a column (53
  // points) per push, and lifts 0.6 s after the last push.
  const SimRun finger = run(options,
                            "until Matching\ntouch 186.5 27.5\nmove 239.5 27.5\nwait 0.6\n"
                            "release\nwait 0.4\nuntil Matching\n"
                            "touch 186.5 80.5\nmove 133.5 80.5\nmove 80.5 80.5\nwait 0.6\n"
                            "release\nwait 0.4\nuntil Matching\n"
                            "touch 186.5 27.5\nrelease\ntouch 186.5 27.5\nrelease\nwait 0.2\n"
                            "until Matching\npause\nstate\nresume\nwait 1\nstate\nboard\n");
  ASSERT_EQ(keys.status, 0) << keys.errors;
  ASSERT_EQ(finger.status, 0) << finger.errors;
  EXPECT_EQ(keys.lines, finger.lines);
  EXPECT_EQ(keys.events("remove").size(), 2u);  // both pushed rows made a match
  ASSERT_EQ(keys.events("status").size(), 2u);
  // Two moves and one dropped figure each add a turn to the starting 1, which makes 4.
  EXPECT_NE(keys.events("status")[0].find("\"turn\":4"), std::string::npos);
  EXPECT_NE(keys.events("status")[0].find("\"paused\":true"), std::string::npos);
  EXPECT_NE(keys.events("status")[1].find("\"paused\":false"), std::string::npos);
  // Only pausing writes a menu event; leaving the menu by Escape or resume adds none.
  EXPECT_EQ(keys.events("menu").size(), 1u);
  EXPECT_GE(keys.events("spawn").size(), 2u);  // the move's and the dropped one
}

// Choosing another row lets the pushed one go at once; Space on a pushed row only lets it go.
TEST_F(SimBinary, KeysLetARowGoWhenAnotherIsChosenOrSpaceIsPressed) {
  const std::string options =
      "--tutorial off --saved-game '0.1.0.1.(N:R:?:0:0);(N:R:?:1:0);(N:G:?:2:0);(N:Y:?:3:0);"
      "(N:Z:?:4:0);(N:R:?:5:0);(N:G:?:0:1);(N:Y:?:1:1);(N:L:?:2:1);(N:O:?:3:1);(N:B:?:4:1);"
      "(N:I:?:5:1)'";
  for (const char* letGo : {"key up", "key space"}) {
    // The wait of 0.25 is shorter than the 0.6 after which a pushed row goes by itself, so
    // reaching turn 2 in that time can only be the work of the second key.
    const SimRun keys =
        run(options, std::string("until Matching\nkey right\n") + letGo + "\nwait 0.25\nstate\n");
    const SimRun finger = run(
        options, "until Matching\ntouch 186.5 27.5\nmove 239.5 27.5\nrelease\nwait 0.25\nstate\n");
    ASSERT_EQ(keys.status, 0) << keys.errors;
    EXPECT_EQ(keys.lines, finger.lines) << letGo;
    ASSERT_EQ(keys.events("status").size(), 1u);
    EXPECT_NE(keys.events("status")[0].find("\"turn\":2"), std::string::npos) << letGo;
    EXPECT_TRUE(keys.events("spawn").empty()) << letGo;  // no figure dropped
  }
}
