// A context of the test's own for the shared helpers: in-memory settings, a recording audio
// engine and a strict scripted random source.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio.h"
#include "engine/engine_context.h"
#include "engine/random_source.h"
#include "engine/settings_store.h"
#include "model/helpers.h"
#include "platform/audio/recording_audio_engine.h"

class HelpersTest : public testing::Test {
 protected:
  HelpersTest() {
    random->setStrict(true);
    context.settings = store;
    context.audio = audio;
    context.random = random;
  }

  std::shared_ptr<TSMemorySettingsStore> store = std::make_shared<TSMemorySettingsStore>();
  std::shared_ptr<TSRecordingAudioEngine> audio = std::make_shared<TSRecordingAudioEngine>();
  std::shared_ptr<TSScriptedRandomSource> random = std::make_shared<TSScriptedRandomSource>();
  TSEngineContext context;
};
