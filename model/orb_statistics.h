// What the board tells the statistics when it removes an orb. The statistics manager implements
// it; the board asks its game for the one to tell.
#pragma once

#include <cstdint>

/// Receives the colour of every orb the board removes.
class TSOrbStatisticsSink {
 public:
  virtual ~TSOrbStatisticsSink() = default;
  /// One orb of the given primary colour left the board.
  virtual void destroyedOrbOfColor(int32_t color) = 0;
};
