// What must hold on every frame of a played game: settled orbs each in a slot of their own, every
// orb that leaves the board counted once by the statistics, and a saved line that restores to the
// same score, turn, level and board. A check whose inputs are the same as when it last ran would
// give the same answer, so each runs only on the frames where its inputs changed.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/game_state.h"
#include "model/orb.h"

class TSGameScene;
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
  /// What the saved line is made of: the scene's numbers and every orb's token fields, in order.
  struct LineInputs {
    uint32_t score = 0, turn = 0, orbsDestroyed = 0, level = 0;
    std::vector<int64_t> orbs;
    bool operator==(const LineInputs&) const = default;
  };

  void checkRemovalsCounted();
  void checkSettledSlots(const LineInputs& line);
  void checkSavedLine();
  void checkFullRestore();
  /// What a scene restored from `line` has other than `scene`, if anything.
  std::optional<std::string> restoreFault(const TSGameScene& scene, const std::string& line);

  LineInputs lineInputs() const;
  /// Every orb's position, the rest of what the settled-slot check reads.
  std::vector<float> orbPositions() const;

  TSSimulator& simulator_;
  std::vector<TSOrbRef> previousOrbs_;
  uint64_t removedOrbs_ = 0;
  uint64_t statsAtStart_ = 0;
  TSGameState previousState_ = TSGameStateNone;
  std::optional<LineInputs> lineChecked_;  // as of the last saved-line check
  // As of the last settled-slot check; cleared whenever the board is not at rest.
  std::optional<std::pair<LineInputs, std::vector<float>>> settledChecked_;
  std::optional<std::string> violation_;
};
