// The process-wide services a headless scene needs, installed the way the simulator installs
// them: an in-memory settings store, a seeded random source, a recording audio engine, the
// generated images' sizes and fresh managers, with every tutorial event already shown.
#pragma once

#include <memory>
#include <string>

#include "engine/audio.h"
#include "engine/device.h"
#include "engine/random_source.h"
#include "engine/settings_store.h"
#include "engine/texture.h"
#include "engine/touch.h"
#include "model/helpers.h"
#include "platform/assets/asset_image_provider.h"
#include "platform/audio/recording_audio_engine.h"
#include "play/headless_driver.h"
#include "play/saved_game.h"
#include "services/achievements_manager.h"
#include "services/scores_manager.h"
#include "services/stats_manager.h"

inline void TSInstallHeadlessServices(uint64_t seed, bool tablet = false) {
  TSResetDeviceClass();
  TSSetDeviceClass(tablet ? TSDeviceClassTablet : TSDeviceClassPhone);
  TSResetHelperCaches();
  TSSettingsStore::setStandard(std::make_shared<TSMemorySettingsStore>());
  TSRandomSource::setShared(std::make_shared<TSSeededRandomSource>(seed));
  TSAudioEngine::setShared(std::make_shared<TSRecordingAudioEngine>());
  TSTexture::clearCache();
  TSImageProvider::setShared(TSAssetImageProvider::forThisDevice());
  TSStatsManager::resetSharedManager();
  TSScoresManager::resetSharedManager();
  TSAchievementsManager::resetSharedManager();
  TSAchievementsManager::sharedManager()->initialize();
  TSTouchDispatcher::sharedDispatcher().removeAllDelegates();
  TSMarkTutorialShown();
}

/// Stores a saved game of a phone board filled to row 8 with no two neighbours of one colour,
/// so nothing matches: the next scene starts on a full board at rest.
inline void storeFullBoard() {
  const char letters[] = {'G', 'Y', 'Z', 'O', 'R'};
  std::string tokens;
  for (int row = 0; row <= 8; ++row) {
    for (int column = 0; column < 6; ++column) {
      if (!tokens.empty()) tokens += ";";
      tokens += std::string("(N:") + letters[(column + 2 * row) % 5] +
                ":?:" + std::to_string(column) + ":" + std::to_string(row) + ")";
    }
  }
  TSSettingsStore::standard().setObject(kTSSavedGameKey, TSSavedGameLine({0, 1, 0, 1, tokens}));
}
