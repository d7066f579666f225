// A game's own managers on its context's store.
#include "services/game_context.h"

#include "services/achievements_manager.h"
#include "services/scores_manager.h"
#include "services/social_manager.h"
#include "services/stats_manager.h"

TSGameContext TSMakeGameContext(TSEngineContext engine) {
  TSGameContext context;
  // Fills only the engine part of the context. It has to come first, because the two managers
  // below are built on context.settings, which would otherwise still be unset.
  static_cast<TSEngineContext&>(context) = std::move(engine);
  // Statistics and scores share one store.
  context.stats = std::make_shared<TSStatsManager>(context.settings);
  context.scores = std::make_shared<TSScoresManager>(context.settings);
  context.achievements = std::make_shared<TSAchievementsManager>();
  context.social = std::make_shared<TSSocialManager>();
  context.stats->initialize();
  context.achievements->initialize();
  return context;
}
