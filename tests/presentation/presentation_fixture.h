// A headless stage for the presentation tests: a presented scene driven at a fixed frame rate,
// an in-memory settings store, a chosen device class and a recording audio engine.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/device.h"
#include "engine/engine_context.h"
#include "engine/scene.h"
#include "engine/scene_view.h"
#include "engine/settings_store.h"
#include "model/board.h"
#include "model/board_game.h"
#include "model/helpers.h"

/// Remembers the files it was asked to play.
class RecordingAudio : public TSAudioEngine {
 public:
  void playEffect(const std::string& file, float, float, float, bool) override {
    played.push_back(file);
  }
  std::vector<std::string> played;
};

/// The board's view of a game: a fixed scene size and the first level.
class FixedBoardGame : public TSBoardGame {
 public:
  explicit FixedBoardGame(TSSize size) : size_(size) {}
  TSSize boardSceneSize() const override { return size_; }
  LevelSpec boardCurrentLevel() const override { return kLevelTable[0]; }

 private:
  TSSize size_;
};

/// Points equal within a rounding error of the moves that brought them there.
inline ::testing::AssertionResult PointNear(TSPoint actual, TSPoint expected) {
  if (std::abs(actual.x - expected.x) < 0.01f && std::abs(actual.y - expected.y) < 0.01f) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not ("
                                       << expected.x << ", " << expected.y << ")";
}

/// Colours equal within the rounding of a fade.
inline ::testing::AssertionResult ColorNear(TSColor actual, TSColor expected) {
  auto close = [](float a, float b) { return std::abs(a - b) < 0.005f; };
  if (close(actual.red, expected.red) && close(actual.green, expected.green) &&
      close(actual.blue, expected.blue) && close(actual.alpha, expected.alpha)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "(" << actual.red << ", " << actual.green << ", " << actual.blue << ", " << actual.alpha
         << ") is not (" << expected.red << ", " << expected.green << ", " << expected.blue << ", "
         << expected.alpha << ")";
}

class PresentationTest : public ::testing::Test {
 protected:
  static constexpr TSSize kPhone{320, 568};
  static constexpr TSSize kTablet{768, 1024};
  static constexpr double kFrame = 1.0 / 240;

  void SetUp() override { useDevice(TSDeviceClassPhone, kPhone); }

  void TearDown() override { view_.presentScene(nullptr); }

  /// Starts over as the given device, in a context of its own, with a scene of the given size.
  void useDevice(TSDeviceClass device, TSSize size) {
    store_ = std::make_shared<TSMemorySettingsStore>();
    audio_ = std::make_shared<RecordingAudio>();
    context_ = std::make_shared<TSEngineContext>(TSHeadlessEngineContext(device, 0, nullptr));
    context_->settings = store_;
    context_->audio = audio_;
    scene_ = TSScene::sceneWithSize(size);
    scene_->physicsWorld().setSpeed(0);  // orbs stay where the tests put them
    view_.presentScene(scene_);
    now_ = 0;
    view_.advanceFrame(now_);
  }

  /// Runs frames for `seconds` of scene time.
  void advance(double seconds) {
    const double end = now_ + seconds;
    while (now_ + kFrame <= end + 1e-9) {
      now_ += kFrame;
      view_.advanceFrame(now_);
    }
    if (end > now_ + 1e-9) {
      now_ = end;
      view_.advanceFrame(now_);
    }
  }

  /// Runs the one frame in which newly run actions take their first, empty step, so that later
  /// `advance` calls move them by exactly the time given.
  void startActions() { advance(kFrame); }

  /// A board of a game with the scene's size, added to the scene.
  std::shared_ptr<TSGameBoard> makeBoard() {
    game_ = std::make_shared<FixedBoardGame>(scene_->size());
    auto board = TSGameBoard::boardWithGame(context_, game_);
    scene_->addChild(board);
    return board;
  }

  /// A plain orb put on the board at a slot.
  static TSOrbRef putOrb(TSGameBoard& board, SlotPosition slot, int32_t type = TSOrbTypeNormal,
                         int32_t color = TSOrbColorGreen) {
    auto orb = TSOrbNode::orbWithType(board.sharedContext(), type, color, TSOrbColorNone, slot);
    board.setOrb(orb, slot);
    return orb;
  }

  TSDeviceClass device() const { return context_->deviceClass; }

  std::shared_ptr<TSMemorySettingsStore> store_;
  std::shared_ptr<RecordingAudio> audio_;
  std::shared_ptr<TSEngineContext> context_;
  std::shared_ptr<TSScene> scene_;
  std::shared_ptr<FixedBoardGame> game_;
  TSSceneView view_;
  double now_ = 0;
};
