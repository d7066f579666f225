// The replay's own services, swapped in and out around every piece of replaying.
#include "replay/replay_sandbox.h"

#include "engine/clock.h"
#include "engine/random_source.h"
#include "engine/rating_prompt.h"
#include "engine/settings_store.h"
#include "model/helpers.h"
#include "presentation/tutorial_node.h"
#include "services/achievements_manager.h"
#include "services/scores_manager.h"
#include "services/stats_manager.h"

// Builds a private set of shared services and installs it for as long as a Scope lives. The
// constructor enters a Scope once to initialize the managers, and later Scopes install the same
// objects again, so store contents and manager state carry over between them. beginSegment changes
// the seed, tutorial state and saved line in place, so it needs a live Scope around it.
TSReplaySandbox::TSReplaySandbox()
    : store_(std::make_shared<TSMemorySettingsStore>()),
      random_(std::make_shared<TSSeededRandomSource>(0)),
      clock_(std::make_shared<TSManualClock>()),
      stats_(std::make_shared<TSStatsManager>()),
      scores_(std::make_shared<TSScoresManager>()),
      achievements_(std::make_shared<TSAchievementsManager>()) {
  // Entered before the initialize() calls, so that shared services they look up are the sandbox's;
  // the program's return when the constructor ends.
  Scope scope(*this);
  stats_->initialize();
  achievements_->initialize();
}

TSReplaySandbox::~TSReplaySandbox() = default;

void TSReplaySandbox::beginSegment(const TSRecordingHeader& header) {
  random_ = std::make_shared<TSSeededRandomSource>(header.seed);
  // The Scope installed the previous source, so replacing the member alone would not reach the
  // scene. Outside a Scope this would replace the program's own source.
  TSRandomSource::setShared(random_);
  TSValue::DictionaryType tutorial;
  for (const auto& [id, shown] : header.tutorial) tutorial[id] = TSValue(shown);
  store_->setObject(kTSTutorialStateKey, TSValue(std::move(tutorial)));
  // The store outlives a segment, so an empty line must remove the key or the previous segment's
  // saved game would remain.
  if (header.savedLine.empty())
    store_->removeObjectForKey(kTSSavedGameKey);
  else
    store_->setObject(kTSSavedGameKey, header.savedLine);
  store_->synchronize();
}

// Each exchange installs the sandbox's service and keeps the one it displaced for the destructor.
TSReplaySandbox::Scope::Scope(TSReplaySandbox& sandbox)
    : sandbox_(sandbox),
      store_(TSSettingsStore::exchangeStandard(sandbox.store_)),
      random_(TSRandomSource::exchangeShared(sandbox.random_)),
      clock_(TSClock::exchangeShared(sandbox.clock_)),
      stats_(TSStatsManager::exchangeSharedManager(sandbox.stats_)),
      scores_(TSScoresManager::exchangeSharedManager(sandbox.scores_)),
      achievements_(TSAchievementsManager::exchangeSharedManager(sandbox.achievements_)),
      prompt_(TSRatingPrompt::shared()) {
  TSRatingPrompt::setShared(nullptr);
}

// What the replay installed meanwhile (a new random source, a scene's clock) is kept for the
// next scope.
TSReplaySandbox::Scope::~Scope() {
  TSRatingPrompt::setShared(prompt_);
  TSAchievementsManager::exchangeSharedManager(achievements_);
  TSScoresManager::exchangeSharedManager(scores_);
  TSStatsManager::exchangeSharedManager(stats_);
  // The clock and random source handed back go into the sandbox, as either may have been replaced
  // during the scope.
  sandbox_.clock_ = TSClock::exchangeShared(clock_);
  sandbox_.random_ = TSRandomSource::exchangeShared(random_);
  TSSettingsStore::exchangeStandard(store_);
}
