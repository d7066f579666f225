// Shared set-up of the model tests: a game context of the test's own (device class, random
// source, a small image set, silence, a memory store) and a game for the board to link to.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/device.h"
#include "engine/engine_context.h"
#include "engine/physics.h"
#include "engine/random_source.h"
#include "engine/scene.h"
#include "engine/texture.h"
#include "model/board.h"
#include "model/board_game.h"
#include "model/helpers.h"
#include "model/levels.h"
#include "model/orb_statistics.h"

/// A scripted random source; values are queued as raw 32-bit draws. Made with a context, it is
/// that context's source for as long as it lives.
class ScriptedRandom {
 public:
  ScriptedRandom() : source_(std::make_shared<TSScriptedRandomSource>()) {}
  explicit ScriptedRandom(TSEngineContext& context) : ScriptedRandom() {
    context_ = &context;
    replaced_ = std::exchange(context.random, source_);
  }
  ~ScriptedRandom() {
    if (context_) context_->random = replaced_;
  }
  ScriptedRandom(const ScriptedRandom&) = delete;
  ScriptedRandom& operator=(const ScriptedRandom&) = delete;
  TSScriptedRandomSource& operator*() { return *source_; }
  TSScriptedRandomSource* operator->() { return source_.get(); }

  /// The raw draw that makes TSRandomChance succeed (u = 0) or fail (u = 1).
  static constexpr uint32_t kChanceYes = 0;
  static constexpr uint32_t kChanceNo = 0xFFFFFFFFu;

 private:
  std::shared_ptr<TSScriptedRandomSource> source_;
  TSEngineContext* context_ = nullptr;
  std::shared_ptr<TSRandomSource> replaced_;
};

/// Images of known sizes: every name is 50 x 50 points except those given.
class FixedImageProvider : public TSImageProvider {
 public:
  TSSize imageSize(const std::string& name) const override {
    auto found = sizes_.find(name);
    return found == sizes_.end() ? TSSize{50, 50} : found->second;
  }
  std::map<std::string, TSSize> sizes_;
};

/// A context of a test's own for a device class: a memory store, a seeded source, silence, the
/// given images (every name 50 x 50 when none), its own touches and queue.
inline std::shared_ptr<TSEngineContext> TestContext(
    TSDeviceClass deviceClass, std::shared_ptr<TSImageProvider> images = nullptr) {
  if (!images) images = std::make_shared<FixedImageProvider>();
  return std::make_shared<TSEngineContext>(
      TSHeadlessEngineContext(deviceClass, 0, std::move(images)));
}

/// A scene of a given size at a given level, as the board sees it.
class FakeGame : public TSBoardGame {
 public:
  explicit FakeGame(TSSize size) : size_(size) {}
  TSSize boardSceneSize() const override { return size_; }
  LevelSpec boardCurrentLevel() const override { return level_; }
  TSOrbStatisticsSink* boardStatisticsSink() const override { return sink_; }
  TSSize size_;
  LevelSpec level_ = kLevelTable[0];
  TSOrbStatisticsSink* sink_ = nullptr;
};

/// A phone (320 x 568, 10 rows) or tablet (768 x 1024, 9 rows) board with a fixed image set.
class BoardTest : public ::testing::Test {
 protected:
  explicit BoardTest(TSDeviceClass deviceClass = TSDeviceClassPhone)
      : context_(TestContext(deviceClass)),
        game_(std::make_shared<FakeGame>(deviceClass == TSDeviceClassPhone ? TSSize{320, 568}
                                                                           : TSSize{768, 1024})) {
    board_ = TSGameBoard::boardWithGame(context_, game_);
    scene_ = TSScene::sceneWithSize(game_->size_);
    scene_->addChild(board_);
  }

  /// The test's context; what a test puts in it, the board and its orbs see.
  TSEngineContext& context() { return *context_; }
  TSDeviceClass device() const { return context_->deviceClass; }

  /// Adds a plain orb of a colour at a slot, in list order.
  TSOrbRef put(uint32_t x, uint32_t y, int32_t color, int32_t type = TSOrbTypeNormal,
               int32_t second = TSOrbColorNone) {
    auto orb = TSOrbNode::orbWithType(context_, type, color, second, {x, y});
    board_->setOrb(orb, {x, y});
    return orb;
  }

  /// Runs the scene's actions (the board and anything added to it) for exactly `seconds`, in
  /// frames of at most 1/60 s, after a starting pass of 0 s for actions run since the last call.
  void advance(double seconds) {
    const double frame = 1.0 / 60;
    scene_->runActionPass(0);
    while (seconds > 1e-12) {
      double dt = seconds < frame ? seconds : frame;
      scene_->runActionPass(dt);
      seconds -= dt;
    }
  }
  /// Puts a free node into the scene so that its actions run.
  void addToScene(const std::shared_ptr<TSNode>& node) { scene_->addChild(node); }

  std::shared_ptr<TSEngineContext> context_;
  std::shared_ptr<FakeGame> game_;
  std::shared_ptr<TSGameBoard> board_;
  std::shared_ptr<TSScene> scene_;
};

/// Colours equal to within rounding of the interpolation.
inline ::testing::AssertionResult SameColor(const TSColor& a, const TSColor& b) {
  auto near = [](float x, float y) { return x - y < 1e-4f && y - x < 1e-4f; };
  if (near(a.red, b.red) && near(a.green, b.green) && near(a.blue, b.blue) &&
      near(a.alpha, b.alpha)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "(" << a.red << ", " << a.green << ", " << a.blue << ", " << a.alpha << ") vs ("
         << b.red << ", " << b.green << ", " << b.blue << ", " << b.alpha << ")";
}

/// Records the effects played, for one test.
class RecordingAudio : public TSAudioEngine {
 public:
  struct Effect {
    std::string file;
    float volume;
  };
  RecordingAudio() = default;
  void playEffect(const std::string& file, float volume, float, float, bool) override {
    played.push_back({file, volume});
  }
  std::vector<Effect> played;
};

/// A RecordingAudio as a context's audio for the scope.
class AudioScope {
 public:
  explicit AudioScope(TSEngineContext& context)
      : context_(context),
        audio_(std::make_shared<RecordingAudio>()),
        replaced_(std::exchange(context.audio, audio_)) {}
  ~AudioScope() { context_.audio = replaced_; }
  AudioScope(const AudioScope&) = delete;
  AudioScope& operator=(const AudioScope&) = delete;
  const std::vector<RecordingAudio::Effect>& played() const { return audio_->played; }

 private:
  TSEngineContext& context_;
  std::shared_ptr<RecordingAudio> audio_;
  std::shared_ptr<TSAudioEngine> replaced_;
};
