// A clean process for the application's tests: a fresh settings store, fresh managers and
// helper caches, a recording audio engine and a phone window.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio.h"
#include "engine/device.h"
#include "engine/settings_store.h"
#include "model/helpers.h"
#include "platform/audio/recording_audio_engine.h"
#include "platform/ui/screen_stack.h"
#include "services/achievements_manager.h"
#include "services/scores_manager.h"
#include "services/social_manager.h"
#include "services/stats_manager.h"

/// A memory store that remembers the order in which keys were written.
class TSLoggingStore : public TSMemorySettingsStore {
 public:
  std::vector<std::string> writes;
  void setObject(const std::string& key, TSValue value) override {
    writes.push_back(key);
    TSMemorySettingsStore::setObject(key, std::move(value));
  }
};

struct TSAppFixture : ::testing::Test {
  std::shared_ptr<TSLoggingStore> store = std::make_shared<TSLoggingStore>();
  std::shared_ptr<TSRecordingAudioEngine> audio = std::make_shared<TSRecordingAudioEngine>();
  std::shared_ptr<TSScreenStack> stack;

  void SetUp() override {
    TSSettingsStore::setStandard(store);
    TSAudioEngine::setShared(audio);
    TSSetDeviceClass(TSDeviceClassPhone);
    resetProcess();
    stack = std::make_shared<TSScreenStack>(TSSize{320, 568});
  }
  void TearDown() override {
    stack.reset();
    resetProcess();
    TSAudioEngine::setShared(nullptr);
    TSSettingsStore::setStandard(std::make_shared<TSMemorySettingsStore>());
  }
  static void resetProcess() {
    TSScoresManager::resetSharedManager();
    TSStatsManager::resetSharedManager();
    TSAchievementsManager::resetSharedManager();
    TSSocialManager::resetSharedManager();
  }
  /// Runs the window's frames for some seconds at 60 per second.
  void run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) stack->update(1.0 / 60);
  }
  int timesPlayed(const std::string& file) const {
    return static_cast<int>(std::count_if(audio->played().begin(), audio->played().end(),
                                          [&](const TSPlayedEffect& e) { return e.file == file; }));
  }
};
