// What must hold on every frame of a played game: settled orbs each in a slot of their own, every
// orb that leaves the board counted once by the statistics, and a saved line that restores to the
// same score, turn, level and board.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/game_state.h"
#include "model/orb.h"

class TSSimulator;

/// Checks a simulator's scene after every frame; the first violation is kept.
class TSInvariantChecker {
 public:
  explicit TSInvariantChecker(TSSimulator& simulator) : simulator_(simulator) {}

  /// Starts counting for a new scene.
  void startGame();
  /// The checks of one frame.
  void afterFrame();
  /// Records a violation (the first one is kept).
  void fail(const std::string& message);
  /// The first violation, if any.
  const std::optional<std::string>& violation() const { return violation_; }

 private:
  void checkRemovalsCounted();
  void checkSettledSlots();
  void checkSavedLine();
  void checkFullRestore();

  TSSimulator& simulator_;
  std::vector<TSOrbRef> previousOrbs_;
  uint64_t removedOrbs_ = 0;
  uint64_t statsAtStart_ = 0;
  TSGameState previousState_ = TSGameStateNone;
  std::optional<std::string> violation_;
};
