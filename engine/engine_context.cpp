// A context of its own for a game without a window.
#include "engine/engine_context.h"

// Makes new service objects on each call, so two games can share only an image provider passed to
// both.
TSEngineContext TSHeadlessEngineContext(TSDeviceClass deviceClass, uint64_t seed,
                                        std::shared_ptr<TSImageProvider> images) {
  TSEngineContext context;
  context.settings = std::make_shared<TSMemorySettingsStore>();
  // Both of its times start at 0 and stand still until someone advances them.
  context.clock = std::make_shared<TSManualClock>();
  context.mainQueue = std::make_shared<TSMainQueue>();
  context.random = std::make_shared<TSSeededRandomSource>(seed);
  context.audio = std::make_shared<TSNullAudioEngine>();
  context.touches = std::make_shared<TSTouchDispatcher>();
  context.textures = std::make_shared<TSTextureCache>(std::move(images));
  context.deviceClass = deviceClass;
  // ratingPrompt and textMeasurer stay null, so textMeasurer() falls back to the estimate.
  return context;
}
