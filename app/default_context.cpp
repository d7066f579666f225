// The application's default context, read from what the program installed.
#include "app/default_context.h"

#include <mutex>

#include "services/achievements_manager.h"
#include "services/scores_manager.h"
#include "services/social_manager.h"
#include "services/stats_manager.h"

namespace {

// An object that lives as long as the process, held without ownership.
template <class T>
std::shared_ptr<T> unowned(T& object) {
  return std::shared_ptr<T>(std::shared_ptr<void>(), &object);
}

// One cache of the program's images for every game the screens start, made again only when
// the program installs another provider.
std::shared_ptr<TSTextureCache> processTextures() {
  static std::mutex lock;
  static std::shared_ptr<TSTextureCache> cache;
  std::lock_guard guard(lock);
  auto provider = TSImageProvider::shared();
  if (!cache || cache->provider() != provider) cache = std::make_shared<TSTextureCache>(provider);
  return cache;
}

}  // namespace

TSDeviceClass TSAppDeviceClass() {
  return TSCurrentDeviceClass().value_or(TSDeviceClassPhone);
}

TSGameContext TSProcessGameContext() {
  TSGameContext context;
  context.settings = TSSettingsStore::installed();
  context.clock = TSClock::installed();
  context.mainQueue = unowned(TSMainQueue::shared());
  context.random = TSRandomSource::installed();
  context.audio = TSAudioEngine::installed();
  context.touches = unowned(TSTouchDispatcher::sharedDispatcher());
  context.textures = processTextures();
  context.ratingPrompt = TSRatingPrompt::shared();
  context.textMeasurer = TSTextMeasurer::installed();
  context.deviceClass = TSAppDeviceClass();
  context.stats = TSStatsManager::sharedManager();
  context.scores = TSScoresManager::sharedManager();
  context.achievements = TSAchievementsManager::sharedManager();
  context.social = TSSocialManager::sharedManager();
  return context;
}
