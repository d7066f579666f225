// The simulator's bot: it plays whole games to game over through the real touch path, choosing
// greedily among every row shift and forcing a figure now and then, while checking on every
// frame the invariants that must always hold.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class TSSimulator;
class TSGameScene;

/// One row shift the bot can make: drag `row` by `columns` (negative to the left).
struct TSBotMove {
  uint32_t row = 0;
  int32_t columns = 0;
  uint32_t matchedOrbs = 0;  // orbs in matches right after the shift
};

/// The shift that leaves the most orbs in matches (lowest row and shortest drag first among
/// equals); none when the board has no row to drag. The board is left as it was.
std::optional<TSBotMove> TSBestRowShift(TSGameScene& scene);

/// Plays `games` games; the exit status (3 with the seed on standard error when an invariant
/// breaks).
int TSRunAutoplay(TSSimulator& simulator, uint32_t games);
