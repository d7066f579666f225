// What the board tells the statistics when it removes an orb. The statistics manager implements
// it and registers itself; until one is registered no one is told.
#pragma once

#include <cstdint>

/// Receives the colour of every orb the board removes.
class TSOrbStatisticsSink {
 public:
  virtual ~TSOrbStatisticsSink() = default;
  /// One orb of the given primary colour left the board.
  virtual void destroyedOrbOfColor(int32_t color) = 0;

  /// The registered sink, or null.
  static TSOrbStatisticsSink* shared();
  /// Registers the sink (null unregisters); the caller keeps it alive while registered.
  static void setShared(TSOrbStatisticsSink* sink);
};
