// Runs a game scene without a window: a scene view advanced at 60 frames per second of scene
// time on a manual clock, with touches made up in code. The simulator, the scenario tests and
// the benchmarks all drive the real scene through it, each in the game context it is given.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/clock.h"
#include "engine/finger.h"
#include "engine/geometry.h"
#include "engine/scene_view.h"
#include "engine/touch.h"
#include "play/game_scene.h"
#include "play/recording_game_screen.h"

/// Frames per second of scene time.
inline constexpr int kTSHeadlessFrameRate = 60;

/// The scene size of a device class: 320 × 568 on phones, 768 × 1024 on tablets.
TSSize TSHeadlessSceneSize(TSDeviceClass device);

/// Stores every tutorial event as already shown, as for a player who has seen them all.
void TSMarkTutorialShown(TSSettingsStore& store);

/// What the driver is about to feed the scene (a recorder listens).
enum class TSDriverInput { Frame, TouchDown, TouchMove, TouchUp, TouchCancel };

/// One headless game screen with its scene view and clock.
class TSHeadlessDriver {
 public:
  /// A driver whose scenes run in `context`, timed by a manual clock of the driver's own that
  /// takes the context's place.
  explicit TSHeadlessDriver(const TSGameContext& context);
  /// The same with a screen of the caller's (a replay answers the scene from its recording).
  TSHeadlessDriver(const TSGameContext& context, std::shared_ptr<TSRecordingGameScreen> screen);
  ~TSHeadlessDriver();
  TSHeadlessDriver(const TSHeadlessDriver&) = delete;
  TSHeadlessDriver& operator=(const TSHeadlessDriver&) = delete;

  /// Drops the scene and runs the next ones in `context` (still timed by the driver's clock).
  void setContext(const TSGameContext& context);
  /// Drops the scene and gives the next ones a random source of their own.
  void setRandomSource(std::shared_ptr<TSRandomSource> random);

  /// Makes a new scene (restoring a saved game if one is stored) and presents it.
  void startScene();
  /// Drops the scene, as the screen does when it replaces it.
  void dropScene();

  /// Runs one frame.
  void step();
  /// Runs one frame at a platform time of the caller's (a recording's frame times), which is
  /// `sceneTime` seconds into the game.
  void stepAt(double platformTime, double sceneTime);
  /// Runs frames for some seconds of scene time (rounded to whole frames).
  void run(double seconds);
  /// Runs frames until the predicate holds or the time runs out; whether it came true.
  bool runUntil(const std::function<bool()>& done, double maxSeconds);
  /// Called after every frame (the simulator's checks and output).
  void setAfterFrame(std::function<void()> hook) { afterFrame_ = std::move(hook); }
  /// Called before every frame and touch with what comes and, for touches, its point.
  void setInputHook(std::function<void(TSDriverInput, TSPoint)> hook) {
    inputHook_ = std::move(hook);
  }

  /// A finger goes down at a scene point.
  void touchDown(TSPoint point);
  /// The finger moves to a scene point.
  void touchMove(TSPoint point);
  /// The finger lifts where it is.
  void touchUp();
  /// The finger lifts at a point; a point other than its last is taken without a move, as the
  /// game window does.
  void touchUp(TSPoint point);
  /// The touch is cancelled.
  void touchCancel();
  /// True while a finger is down.
  bool isTouching() const { return finger_.isDown(); }
  /// A tap: finger down, one frame, finger up.
  void tap(TSPoint point);
  /// Takes hold of a row's first orb (list order) by its centre, moves it by a number of slot
  /// widths (negative to the left) at most 8 points a frame, and lets go; false for an empty row.
  bool dragRow(uint32_t row, double columns);

  const std::shared_ptr<TSGameScene>& scene() const { return scene_; }
  const std::shared_ptr<TSRecordingGameScreen>& screen() const { return screen_; }
  TSSceneView& view() { return view_; }
  TSManualClock& clock() { return *clock_; }
  const std::shared_ptr<TSManualClock>& sharedClock() const { return clock_; }
  /// The context the driver's scenes run in (with the driver's clock).
  const TSGameContext& context() const { return *context_; }
  const TSGameContextRef& sharedContext() const { return context_; }
  /// Frames run since the driver was made.
  uint64_t frame() const { return frame_; }
  /// Seconds of scene time since the driver was made.
  double sceneTime() const {
    return fixedFrames_ ? static_cast<double>(frame_) / kTSHeadlessFrameRate : givenSceneTime_;
  }
  /// The platform time of the first frame is this much plus one frame's time.
  static constexpr double kPlatformTimeBase = 1000.0;

 private:
  double platformTime() const;

  std::shared_ptr<TSManualClock> clock_;
  TSGameContextRef context_;
  std::shared_ptr<TSRecordingGameScreen> screen_;
  std::shared_ptr<TSGameScene> scene_;
  TSSceneView view_;
  TSFinger finger_;
  uint64_t frame_ = 0;
  bool fixedFrames_ = true;
  double givenSceneTime_ = 0;
  std::function<void()> afterFrame_;
  std::function<void(TSDriverInput, TSPoint)> inputHook_;
};
