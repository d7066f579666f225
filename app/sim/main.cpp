// tessilo-sim: runs the real game scene headless, from a script or played by a bot, and prints
// what happens as JSON lines.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/sim/autoplay.h"
#include "app/sim/options.h"
#include "app/sim/script.h"
#include "app/sim/sim_replay.h"
#include "app/sim/simulator.h"
#include "platform/data_dir.h"
#include "platform/program_info.h"
#include "platform/settings/json_settings_store.h"
#include "replay/recording.h"

// Takes one simulator session from the command line to an exit status. An information option or a
// replay ends the run early; otherwise the script is read in full before the data folder is locked
// and the simulator set up, so a bad script line stops the run before a game starts. The recorder
// is attached between setUp and the first game, and finished before the service's closing work.
int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (const auto code =
          TSAnswerInfoOption(args, TSSimUsage(), TSVersionLine(TSBuildIdentity("tessilo-sim"))))
    return *code;
  const TSSimOptionsResult parsed = TSParseSimOptions(args);
  if (parsed.error) {
    std::cerr << "tessilo-sim: " << *parsed.error << "\n" << TSSimUsage();
    return TSSimExitBadArguments;
  }
  const TSSimOptions& options = parsed.options;
  if (options.replayPath) return TSRunReplay(options, *options.replayPath);

  TSSimScript script;
  // Option parsing refuses a script together with --autoplay, so an autoplay run leaves standard
  // input unread.
  if (!options.autoplayGames) {
    if (options.scriptPath && *options.scriptPath != "-") {
      std::ifstream file(*options.scriptPath);
      if (!file) {
        std::cerr << "tessilo-sim: cannot read " << *options.scriptPath << "\n";
        return TSSimExitBadArguments;
      }
      script = TSParseSimScript(file);
    } else {
      script = TSParseSimScript(std::cin);
    }
    if (script.error) {
      std::cerr << "tessilo-sim: " << *script.error << "\n";
      return TSSimExitCommandFailed;
    }
  }

  // A data folder on disk is held as the game holds it: one process at a time.
  std::shared_ptr<TSDataFolderLock> dataLock;
  if (options.dataDir) {
    std::string busy;
    dataLock = TSDataFolderLock::acquire(*options.dataDir, &busy);
    if (!dataLock) {
      std::cerr << "tessilo-sim: " << busy << "\n";
      return TSSimExitDataFolderBusy;
    }
  }

  auto simulator = std::make_shared<TSSimulator>(options, stdout);
  if (auto error = simulator->setUp()) {
    std::cerr << "tessilo-sim: " << *error << "\n" << TSSimUsage();
    return TSSimExitBadArguments;
  }
  if (auto file = std::dynamic_pointer_cast<TSJsonSettingsStore>(simulator->store()))
    file->setFolderLock(dataLock);
  // Declared after the simulator so that it is destroyed first: its destructor clears hooks on the
  // simulator it refers to.
  std::optional<TSSimRecorder> recorder;
  if (options.recordPath) recorder.emplace(*simulator, *options.recordPath);
  // The comma expression starts the game before the script runs and yields the script's status.
  int status = options.autoplayGames ? TSRunAutoplay(*simulator, *options.autoplayGames)
                                     : (simulator->startGame(), simulator->runScript(script));
  if (recorder) {
    if (auto error = recorder->finish()) {
      std::cerr << "tessilo-sim: " << *error << "\n";
      // A recording error replaces only a good status; a failure from the game or the script keeps
      // its own code.
      if (status == TSSimExitOk) status = TSSimExitCommandFailed;
    }
  }
  // The service's recording source reads the --record file from disk, so the recorder must have
  // closed it by now.
  simulator->finishService();
  std::fflush(stdout);
  return status;
}
