// Shared set-up of the model tests: the device class, a scripted random source, a small image
// provider and a game for the board to link to.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/device.h"
#include "engine/physics.h"
#include "engine/random_source.h"
#include "engine/scene.h"
#include "engine/texture.h"
#include "model/board.h"
#include "model/board_game.h"
#include "model/helpers.h"
#include "model/levels.h"

/// Makes the process a phone or a tablet for one test.
class DeviceScope {
 public:
  explicit DeviceScope(TSDeviceClass deviceClass) {
    TSSetDeviceClass(deviceClass);
    TSResetHelperCaches();
  }
  ~DeviceScope() {
    TSResetDeviceClass();
    TSResetHelperCaches();
  }
};

/// Installs a scripted random source for one test; values are queued as raw 32-bit draws.
class ScriptedRandom {
 public:
  ScriptedRandom() : source_(std::make_shared<TSScriptedRandomSource>()) {
    TSRandomSource::setShared(source_);
  }
  ~ScriptedRandom() { TSRandomSource::setShared(nullptr); }
  TSScriptedRandomSource& operator*() { return *source_; }
  TSScriptedRandomSource* operator->() { return source_.get(); }

  /// The raw draw that makes TSRandomChance succeed (u = 0) or fail (u = 1).
  static constexpr uint32_t kChanceYes = 0;
  static constexpr uint32_t kChanceNo = 0xFFFFFFFFu;

 private:
  std::shared_ptr<TSScriptedRandomSource> source_;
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

/// A scene of a given size at a given level, as the board sees it.
class FakeGame : public TSBoardGame {
 public:
  explicit FakeGame(TSSize size) : size_(size) {}
  TSSize boardSceneSize() const override { return size_; }
  LevelSpec boardCurrentLevel() const override { return level_; }
  TSSize size_;
  LevelSpec level_ = kLevelTable[0];
};

/// A phone (320 x 568, 10 rows) or tablet (768 x 1024, 9 rows) board with a fixed image set.
class BoardTest : public ::testing::Test {
 protected:
  explicit BoardTest(TSDeviceClass deviceClass = TSDeviceClassPhone)
      : device_(deviceClass),
        game_(std::make_shared<FakeGame>(deviceClass == TSDeviceClassPhone ? TSSize{320, 568}
                                                                           : TSSize{768, 1024})) {
    TSImageProvider::setShared(std::make_shared<FixedImageProvider>());
    TSTexture::clearCache();
    board_ = TSGameBoard::boardWithGame(game_);
    scene_ = TSScene::sceneWithSize(game_->size_);
    scene_->addChild(board_);
  }
  ~BoardTest() override {
    TSImageProvider::setShared(nullptr);
    TSTexture::clearCache();
  }

  /// Adds a plain orb of a colour at a slot, in list order.
  TSOrbRef put(uint32_t x, uint32_t y, int32_t color, int32_t type = TSOrbTypeNormal,
               int32_t second = TSOrbColorNone) {
    auto orb = TSOrbNode::orbWithType(type, color, second, {x, y});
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

  DeviceScope device_;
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

/// Installs a RecordingAudio for the scope.
class AudioScope {
 public:
  AudioScope() : audio_(std::make_shared<RecordingAudio>()) { TSAudioEngine::setShared(audio_); }
  ~AudioScope() { TSAudioEngine::setShared(nullptr); }
  const std::vector<RecordingAudio::Effect>& played() const { return audio_->played; }

 private:
  std::shared_ptr<RecordingAudio> audio_;
};
