// The simulator's recordings: --record writes the games it plays, --replay plays one back
// through the same event output and checks its checkpoints.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "app/sim/simulator.h"

class TSGameRecorder;

/// Exit status when a replay leaves its recording.
inline constexpr int TSSimExitReplayDiverged = 4;

/// Records every game of a simulator run: the first into `path`, game k > 1 into "path.k".
/// Each game draws from a random source of its own (the simulator's, seeded with the run's seed
/// + k - 1 or as a player's game, see TSSimulator::startGame), so each recording stands alone;
/// recording changes nothing of the games played.
class TSSimRecorder {
 public:
  TSSimRecorder(TSSimulator& simulator, std::string path);
  ~TSSimRecorder();
  /// Flushes the game under way; an error text when a file could not be written.
  std::optional<std::string> finish();

 private:
  void beforeGame();
  void afterGame();
  void notePauseMenu();

  TSSimulator& simulator_;
  std::string path_;
  uint32_t game_ = 0;
  std::ofstream file_;
  std::shared_ptr<TSGameRecorder> recorder_;
  std::string header_;
  std::optional<std::string> error_;
  bool pauseMenuShown_ = false;
  struct Pending;
  std::unique_ptr<Pending> pending_;
};

/// Replays the recording in `path` with the options' output; the exit status.
int TSRunReplay(const TSSimOptions& options, const std::string& path);
