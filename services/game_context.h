// The whole context one game runs in: the system's services and the player's four managers,
// built once by the program (or by a replay for itself) and handed to the scene.
#pragma once

#include <memory>

#include "engine/engine_context.h"

class TSStatsManager;
class TSScoresManager;
class TSAchievementsManager;
class TSSocialManager;

/// The engine's context and the managers that keep what the player has done.
struct TSGameContext : TSEngineContext {
  std::shared_ptr<TSStatsManager> stats;
  std::shared_ptr<TSScoresManager> scores;
  std::shared_ptr<TSAchievementsManager> achievements;
  std::shared_ptr<TSSocialManager> social;
};

/// A context with managers of its own on `engine`'s store: statistics loaded from it and the
/// achievements built; the high score is not read (a game that needs it initialises it).
TSGameContext TSMakeGameContext(TSEngineContext engine);

/// The same as a shared value, as the scene and the drivers hold it.
using TSGameContextRef = std::shared_ptr<const TSGameContext>;
