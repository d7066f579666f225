// The headless driver's frames and touches.
#include "play/headless_driver.h"

#include <algorithm>
#include <cmath>

#include "engine/settings_store.h"
#include "model/board.h"
#include "model/helpers.h"
#include "model/orb.h"
#include "model/slot_geometry.h"
#include "presentation/tutorial_node.h"

namespace {

// The platform clock starts far from zero, as a real one does, so the first frame of a scene
// sees a long gap and takes the standard step.
constexpr double kWallTimeBase = 800000000.0;
// The longest step of a finger between two frames of a drag.
constexpr float kDragStep = 8;

}  // namespace

TSSize TSHeadlessSceneSize(TSDeviceClass device) {
  return TSIsTablet(device) ? TSSize{768, 1024} : TSSize{320, 568};
}

// Takes the ids from reset and stores true for each, whatever flag it came with, as one dictionary
// under the tutorial's key.
void TSMarkTutorialShown(TSSettingsStore& store) {
  TSValue::DictionaryType shown;
  for (const auto& [id, passed] : TSTutorialNode::reset(store)) {
    (void)passed;
    shown[id] = TSValue(true);
  }
  store.setObject(kTSTutorialStateKey, TSValue(std::move(shown)));
  store.synchronize();
}

namespace {

TSGameContextRef withClock(TSGameContext context, std::shared_ptr<TSClock> clock) {
  context.clock = std::move(clock);
  return std::make_shared<const TSGameContext>(std::move(context));
}

}  // namespace

TSHeadlessDriver::TSHeadlessDriver(const TSGameContext& context)
    : TSHeadlessDriver(context, std::make_shared<TSRecordingGameScreen>()) {}

// Each initializer uses members set before it: context_ needs clock_, and finger_ needs context_,
// so their declaration order matters.
TSHeadlessDriver::TSHeadlessDriver(const TSGameContext& context,
                                   std::shared_ptr<TSRecordingGameScreen> screen)
    : clock_(std::make_shared<TSManualClock>(kPlatformTimeBase, kWallTimeBase)),
      context_(withClock(context, clock_)),
      screen_(std::move(screen)),
      view_(TSHeadlessSceneSize(context.deviceClass)),
      finger_(*context_->touches) {}

TSHeadlessDriver::~TSHeadlessDriver() {
  dropScene();
}

// The old scene goes first, while finger_ still sends to the touches that scene was started with.
// The clock is carried over, so time runs on across contexts.
void TSHeadlessDriver::setContext(const TSGameContext& context) {
  dropScene();
  context_ = withClock(context, clock_);
  finger_.sendTo(*context_->touches);
}

void TSHeadlessDriver::setRandomSource(std::shared_ptr<TSRandomSource> random) {
  TSGameContext context = *context_;
  context.random = std::move(random);
  setContext(context);
}

void TSHeadlessDriver::startScene() {
  dropScene();
  screen_->hideMenu();
  scene_ =
      TSGameScene::sceneWithSize(context_, TSHeadlessSceneSize(context_->deviceClass), screen_);
  view_.presentScene(scene_);
}

void TSHeadlessDriver::dropScene() {
  // The finger is lifted while the scene is still presented, so its touch ends there; only then
  // does the view let go and the reference drop.
  if (finger_.isDown()) touchUp();
  view_.presentScene(nullptr);
  scene_.reset();
}

double TSHeadlessDriver::platformTime() const {
  return kPlatformTimeBase + sceneTime();
}

void TSHeadlessDriver::step() {
  if (inputHook_) inputHook_(TSDriverInput::Frame, {});
  ++frame_;
  const double now = platformTime();
  // Both times are set before the view advances, so code run within the frame reads this frame's
  // time.
  clock_->setNow(now);
  clock_->setTimeIntervalSinceReferenceDate(kWallTimeBase + sceneTime());
  view_.advanceFrame(now);
  if (afterFrame_) afterFrame_();
}

// Runs a frame at times given by the caller: the view and the clock's now follow platformTime, the
// reference date follows sceneTime.
void TSHeadlessDriver::stepAt(double platformTime, double sceneTime) {
  if (inputHook_) inputHook_(TSDriverInput::Frame, {});
  ++frame_;
  fixedFrames_ = false;
  givenSceneTime_ = sceneTime;
  clock_->setNow(platformTime);
  clock_->setTimeIntervalSinceReferenceDate(kWallTimeBase + givenSceneTime_);
  view_.advanceFrame(platformTime);
  if (afterFrame_) afterFrame_();
}

void TSHeadlessDriver::run(double seconds) {
  // Rounds to whole frames: at 60 a second, 0.1 would be 6 frames and 0.005 none.
  const auto frames = static_cast<int64_t>(std::llround(seconds * kTSHeadlessFrameRate));
  for (int64_t i = 0; i < frames; ++i) step();
}

bool TSHeadlessDriver::runUntil(const std::function<bool()>& done, double maxSeconds) {
  const auto frames = static_cast<int64_t>(std::llround(maxSeconds * kTSHeadlessFrameRate));
  for (int64_t i = 0; i < frames; ++i) {
    if (done()) return true;
    step();
  }
  // Asks once more, so a condition met by the last frame counts; with maxSeconds 0 this is the
  // only test.
  return done();
}

void TSHeadlessDriver::touchDown(TSPoint point) {
  // There is one finger: a second touch first lifts the earlier one at its last place.
  if (finger_.isDown()) touchUp();
  if (inputHook_) inputHook_(TSDriverInput::TouchDown, point);
  finger_.down(point, clock_->timeIntervalSinceReferenceDate());
}

void TSHeadlessDriver::touchMove(TSPoint point) {
  if (!finger_.isDown()) return;
  if (inputHook_) inputHook_(TSDriverInput::TouchMove, point);
  finger_.move(point, clock_->timeIntervalSinceReferenceDate());
}

void TSHeadlessDriver::touchUp() {
  touchUp(finger_.location());
}

void TSHeadlessDriver::touchUp(TSPoint point) {
  // Returning before the hook keeps touches that were never sent out of what it hears.
  if (!finger_.isDown()) return;
  if (inputHook_) inputHook_(TSDriverInput::TouchUp, point);
  finger_.up(point, clock_->timeIntervalSinceReferenceDate());
}

void TSHeadlessDriver::touchCancel() {
  if (!finger_.isDown()) return;
  if (inputHook_) inputHook_(TSDriverInput::TouchCancel, {});
  finger_.cancel();
}

void TSHeadlessDriver::tap(TSPoint point) {
  touchDown(point);
  step();
  touchUp();
}

bool TSHeadlessDriver::dragRow(uint32_t row, double columns) {
  const auto orbs = scene_->board()->getRowNum(row);
  if (orbs.empty()) return false;
  const TSPoint start = orbs.front()->position();
  touchDown(start);
  const auto distance = static_cast<float>(columns * slotEdge(context_->deviceClass));
  // A distance of -100 gives 100 / 8 = 12.5, so 13 steps of about 7.7 points. The minimum of one
  // step keeps a zero distance from dividing by zero below.
  const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(distance) / kDragStep)));
  for (int i = 1; i <= steps; ++i) {
    // Each point is counted from the start, so rounding does not add up, and the last one lies the
    // full distance away.
    touchMove({start.x + distance * static_cast<float>(i) / static_cast<float>(steps), start.y});
    step();
  }
  touchUp();
  return true;
}
