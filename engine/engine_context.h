// The services of the system one game runs on, built once by the program and handed down to
// everything that plays the game. Two contexts share nothing, so two games (a watched replay,
// verifications on several threads) run side by side without touching each other.
#pragma once

#include <memory>

#include "engine/audio.h"
#include "engine/clock.h"
#include "engine/device.h"
#include "engine/main_queue.h"
#include "engine/multiline_label_node.h"
#include "engine/random_source.h"
#include "engine/rating_prompt.h"
#include "engine/settings_store.h"
#include "engine/texture.h"
#include "engine/touch.h"

/// What the engine's side of a game needs of the system. Copies share the same services.
struct TSEngineContext {
  std::shared_ptr<TSSettingsStore> settings;
  std::shared_ptr<TSClock> clock;
  std::shared_ptr<TSMainQueue> mainQueue;
  std::shared_ptr<TSRandomSource> random;
  std::shared_ptr<TSAudioEngine> audio;
  std::shared_ptr<TSTouchDispatcher> touches;
  std::shared_ptr<TSTextureCache> textures;
  /// May be null: nothing asks the player for a rating.
  std::shared_ptr<TSRatingPrompt> ratingPrompt;
  /// May be null: text is measured by the estimate (a game without fonts).
  std::shared_ptr<const TSTextMeasurer> textMeasurer;
  TSDeviceClass deviceClass = TSDeviceClassPhone;
};

/// How the objects of a game hold their context.
using TSContextRef = std::shared_ptr<const TSEngineContext>;

/// A context of its own for a headless game: memory store, manual clock, its own queue and
/// touches, the given seed, silence, textures measured by `images`, no rating prompt.
TSEngineContext TSHeadlessEngineContext(TSDeviceClass deviceClass, uint64_t seed,
                                        std::shared_ptr<TSImageProvider> images);

/// What an object that plays a part in a game holds: the context it was made in, and the
/// pieces of it the rules read most.
class TSContextual {
 public:
  explicit TSContextual(TSContextRef context) : context_(std::move(context)) {}

  const TSEngineContext& context() const { return *context_; }
  const TSContextRef& sharedContext() const { return context_; }
  TSDeviceClass device() const { return context_->deviceClass; }
  TSRandomSource& randomSource() const { return *context_->random; }
  TSSettingsStore& settings() const { return *context_->settings; }
  /// The context's measurer, or the estimate.
  const std::shared_ptr<const TSTextMeasurer>& textMeasurer() const {
    return context_->textMeasurer ? context_->textMeasurer : TSTextMeasurer::estimate();
  }

 private:
  TSContextRef context_;
};
