// A player for headless games: when the scene waits for a move it drags the row shift that
// leaves the most orbs in matches, forces a figure now and then when no shift matches, and
// dismisses tutorial events. It plays through the driver's touches, the real input path.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/random_source.h"
#include "play/headless_driver.h"

/// One row shift: drag `row` by `columns` (negative to the left).
struct TSBotMove {
  uint32_t row = 0;
  int32_t columns = 0;
  uint32_t matchedOrbs = 0;  // orbs in matches right after the shift
};

/// The shift that leaves the most orbs in matches (lowest row and first shift among equals);
/// none when no row can be dragged. The board is left as it was.
std::optional<TSBotMove> TSBestRowShift(TSGameScene& scene);

/// The bot of one driver.
class TSHeadlessBot {
 public:
  /// A bot whose own choices come from `seed` (the game's random numbers are not touched).
  TSHeadlessBot(TSHeadlessDriver& driver, uint64_t seed);

  /// True when the scene rests and takes a move now.
  static bool readyForMove(const TSGameScene& scene);
  /// Plays one move, dismisses a tutorial event, or runs one frame when there is nothing to do.
  void advance();
  /// Moves played so far (drags and forced figures).
  uint64_t moves() const { return moves_; }

 private:
  void forceFigure();

  TSHeadlessDriver& driver_;
  TSSeededRandomSource random_;
  uint64_t moves_ = 0;
};
