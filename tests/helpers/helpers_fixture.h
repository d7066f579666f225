// A fresh process state for the shared helpers: in-memory settings, a recording audio engine,
// a strict scripted random source and no device class chosen.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio.h"
#include "engine/device.h"
#include "engine/random_source.h"
#include "engine/settings_store.h"
#include "model/helpers.h"
#include "platform/audio/recording_audio_engine.h"

class HelpersTest : public testing::Test {
 protected:
  void SetUp() override {
    TSSettingsStore::setStandard(store);
    TSAudioEngine::setShared(audio);
    TSRandomSource::setShared(random);
    random->setStrict(true);
    TSResetDeviceClass();
    TSResetHelperCaches();
  }
  void TearDown() override {
    TSSettingsStore::setStandard(nullptr);
    TSAudioEngine::setShared(nullptr);
    TSRandomSource::setShared(nullptr);
    TSResetDeviceClass();
    TSResetHelperCaches();
  }

  std::shared_ptr<TSMemorySettingsStore> store = std::make_shared<TSMemorySettingsStore>();
  std::shared_ptr<TSRecordingAudioEngine> audio = std::make_shared<TSRecordingAudioEngine>();
  std::shared_ptr<TSScriptedRandomSource> random = std::make_shared<TSScriptedRandomSource>();
};
