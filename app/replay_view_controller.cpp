// TSReplayViewController: the file, the scene view, the controls and the clock of watching.
#include "app/replay_view_controller.h"
#include "app/default_context.h"

#include <fstream>
#include <iterator>

#include "model/helpers.h"
#include "platform/ui/canvas.h"
#include "platform/ui/screen_stack.h"
#include "platform/ui/style.h"
#include "play/game_scene.h"
#include "presentation/seeing_aids.h"
#include "replay/replay_player.h"
#include "replay/verify.h"
#include "services/scores_manager.h"

namespace {

// Frames are run until the replay has caught up with the clock, but no more than this many in
// one window frame, so a slow machine falls behind instead of stalling.
constexpr int kMostFramesPerUpdate = 16;
// The strip under the game for the status line and the buttons, in points of the phone.
constexpr float kControlStrip = 66;

// Draws the replay's scene.
class ReplaySceneView : public TSView {
 public:
  explicit ReplaySceneView(std::function<std::shared_ptr<TSScene>()> scene)
      : scene_(std::move(scene)) {}
  void drawContent(TSCanvas& canvas) const override {
    // Asks for the scene on every draw, so it follows a change of scene and draws nothing while
    // there is none.
    if (auto scene = scene_())
      canvas.drawScene({{size().width / 2, size().height / 2}, size(), 0, 1}, *scene);
  }

 private:
  std::function<std::shared_ptr<TSScene>()> scene_;
};

std::shared_ptr<TSButton> textButton(const std::string& title, TSPoint center, float s) {
  auto b = TSButton::create(TSViewRectCentered(center, {64 * s, 30 * s}));
  b->setTitle(title);
  b->setTitleFont("HelveticaNeue-Medium", 15 * s);
  b->setTitleColor(TSColor::white());
  b->setBackgroundColor({0.19f, 0.19f, 0.19f, 0.75f});
  b->setCornerRadius(6 * s);
  b->setMinimumTouchSize({0, TSUIStyle::minimumTouchHeight() * s});
  return b;
}

}  // namespace

std::shared_ptr<TSReplayViewController> TSReplayViewController::create(std::filesystem::path file) {
  return std::shared_ptr<TSReplayViewController>(new TSReplayViewController(std::move(file)));
}

TSReplayViewController::TSReplayViewController(std::filesystem::path file)
    : file_(std::move(file)) {}

TSReplayViewController::~TSReplayViewController() {
  player_.reset();
  driver_.reset();
}

void TSReplayViewController::loadView() {
  const TSSize win = viewSize();
  const float s = TSScaleFactor(TSAppDeviceClass());
  auto root = setWhiteRootView();

  sceneView_ = std::make_shared<ReplaySceneView>(
      [this]() -> std::shared_ptr<TSScene> { return driver_ ? driver_->scene() : nullptr; });
  // The game, shrunk to its own shape, stands above the controls, which cover none of it.
  sceneScale_ = (win.height - kControlStrip * s) / win.height;
  const TSSize shown{win.width * sceneScale_, win.height * sceneScale_};
  // A row wrapping round draws past the board's edges: the frame around the game cuts it off.
  auto gameFrame = TSView::create({(win.width - shown.width) / 2, 0, shown.width, shown.height});
  gameFrame->setClipsToBounds(true);
  gameFrame->setUserInteractionEnabled(false);
  sceneView_->setFrame({0, 0, shown.width, shown.height});
  sceneView_->setUserInteractionEnabled(false);
  gameFrame->addSubview(sceneView_);
  root->addSubview(gameFrame);

  finger_ = TSView::create(TSViewRectCentered({0, 0}, {34 * s, 34 * s}));
  finger_->setBackgroundColor({0.1f, 0.45f, 0.95f, 0.35f});
  finger_->setCornerRadius(17 * s);
  finger_->setUserInteractionEnabled(false);
  finger_->setHidden(true);
  finger_->setName("Finger");
  root->addSubview(finger_);

  const float y = win.height - 20 * s;
  closeButton_ = textButton("CLOSE", {44 * s, y}, s);
  pauseButton_ = textButton("PAUSE", {win.width / 2, y}, s);
  speedButton_ = textButton("1x", {win.width - 44 * s, y}, s);
  closeButton_->setName("CloseButton");
  pauseButton_->setName("PauseButton");
  speedButton_->setName("SpeedButton");
  std::weak_ptr<TSViewController> weak = weak_from_this();
  auto on = [weak](void (TSReplayViewController::*action)()) {
    return [weak, action] {
      if (auto screen = std::static_pointer_cast<TSReplayViewController>(weak.lock()))
        (screen.get()->*action)();
    };
  };
  closeButton_->setTapAction(on(&TSReplayViewController::onCloseTapped));
  pauseButton_->setTapAction(on(&TSReplayViewController::onPauseTapped));
  speedButton_->setTapAction(on(&TSReplayViewController::onSpeedTapped));
  root->addSubview(closeButton_);
  root->addSubview(pauseButton_);
  root->addSubview(speedButton_);

  statusLabel_ =
      TSLabel::create(TSViewRectCentered({win.width / 2, y - 29 * s}, {win.width, 22 * s}));
  statusLabel_->setFontName("HelveticaNeue");
  statusLabel_->setFontSize(15 * s);
  statusLabel_->setTextColor({0.19f, 0.19f, 0.19f, 1});
  statusLabel_->setName("ReplayStatus");
  root->addSubview(statusLabel_);
}

namespace {

// The build part of an identity ("tessilo-sim 41804ef" is build 41804ef).
std::string buildOf(const std::string& identity) {
  const size_t space = identity.rfind(' ');
  return space == std::string::npos ? identity : identity.substr(space + 1);
}

// The first build the recording names that is not this one, or empty.
std::string otherBuild(const TSRecording& recording) {
  const std::string here = buildOf(TSBuildIdentity("tessilo"));
  for (const auto& segment : recording.segments)
    if (buildOf(segment.header.build) != here) return buildOf(segment.header.build);
  return {};
}

}  // namespace

void TSReplayViewController::viewDidLoad() {
  open();
  showStatus();
}

void TSReplayViewController::open() {
  std::ifstream in(file_, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  TSRecordingReadResult read = TSReadRecording(bytes);
  if (!read.recording) {
    problem_ = "This recording cannot be played: " + read.error;
    return;
  }
  if (const TSPlayAge age = TSRecordingPlayAge(*read.recording); age != TSPlayAge::Same) {
    problem_ = age == TSPlayAge::Older ? "This recording was made by an older version of the game."
                                       : "This recording was made by a newer version of the game.";
    return;
  }
  if (const std::string other = otherBuild(*read.recording); !other.empty()) {
    // Another build may play the same touches differently: checked whole before it is shown.
    if (!TSVerifyRecording(bytes).ok) {
      problem_ = "This game was recorded by another build (" + other +
                 ") and does not replay in this one.";
      return;
    }
  }
  for (const auto& segment : read.recording->segments) {
    if (segment.header.tablet != TSIsTablet(TSAppDeviceClass())) {
      problem_ = segment.header.tablet ? "This game was played on a tablet."
                                       : "This game was played on a phone.";
      return;
    }
  }
  if (TSRecordingBeyondItsGame(*read.recording)) {
    problem_ = "This recording runs longer than its game could.";
    return;
  }
  screen_ = std::make_shared<TSReplayScreen>();
  // The program's images and sound, but touches of its own: the watched game's fingers reach
  // only the watched scene.
  TSGameContext context = TSProcessGameContext();
  context.touches = std::make_shared<TSTouchDispatcher>();
  driver_ = std::make_unique<TSHeadlessDriver>(context, screen_);
  player_ = std::make_shared<TSReplayPlayer>(std::move(*read.recording), *driver_, screen_);
  // The seeing aids and the best score shown are the player's, not the recorded game's.
  player_->setLooks({TSColorMarksEnabled(*context.settings),
                     TSCalmFlashesEnabled(*context.settings),
                     context.scores ? context.scores->hiScore() : 0});
  player_->step();  // the first frame, so there is a board to see
}

uint32_t TSReplayViewController::score() const {
  return driver_ && driver_->scene() ? driver_->scene()->score() : 0;
}

double TSReplayViewController::watchedSeconds() const {
  return player_ ? player_->gameSeconds() : 0;
}

double TSReplayViewController::secondsUntilChange() const {
  if (player_ && !paused_ && !player_->outcome().finished) return 0;
  return TSViewController::secondsUntilChange();
}

void TSReplayViewController::update(double dt) {
  if (!player_) return;
  if (!paused_) {
    due_ += dt * speed_;
    for (int i = 0; i < kMostFramesPerUpdate * speed_ && player_->gameSeconds() < due_; ++i)
      if (!player_->step()) break;
    // Behind after a stall: start counting again from where the replay is.
    if (player_->gameSeconds() < due_ - 1) due_ = player_->gameSeconds();
  }
  // The recording ends with the game, perhaps with a finger still down: it is not drawn then.
  const auto finger = player_->outcome().finished ? std::nullopt : player_->finger();
  if (finger) {
    finger_->setHidden(false);
    // The scene is the window's size, drawn smaller in its frame.
    const TSViewRect shown = sceneView_->superview()->frame();
    const TSPoint unscaled = TSViewPointFromScene(*finger, viewSize().height);
    finger_->setCenter({shown.x + unscaled.x * sceneScale_, shown.y + unscaled.y * sceneScale_});
  } else {
    finger_->setHidden(true);
  }
  showStatus();
}

void TSReplayViewController::showStatus() {
  // The problem takes the place of every other status, and the return also keeps the code below
  // from using a player that was never made.
  if (!problem_.empty()) {
    statusLabel_->setText(problem_);
    return;
  }
  const TSReplayOutcome& outcome = player_->outcome();
  std::string text;
  // Divergence is tested before the end, so a replay that has left the recording is not reported
  // as a normal finish.
  if (outcome.diverged)
    text = "The replay left the recording" +
           (outcome.failingTurn ? " at turn " + std::to_string(*outcome.failingTurn) : "") + ".";
  else if (outcome.finished)
    text = outcome.gameOver ? "The end of the game." : "The end of the recording.";
  else if (paused_)
    text = "Paused.";
  // While the replay simply plays on, the text is empty, which clears an earlier "Paused."
  statusLabel_->setText(text);
  pauseButton_->setTitle(paused_ ? "PLAY" : "PAUSE");
  speedButton_->setTitle(std::to_string(speed_) + "x");
}

void TSReplayViewController::onSpeedTapped() {
  speed_ = speed_ == 1 ? 2 : speed_ == 2 ? 4 : speed_ == 4 ? 16 : 1;
  showStatus();
}

void TSReplayViewController::onPauseTapped() {
  paused_ = !paused_;
  // Drops any time still owed, so playing on starts from the frame on screen instead of catching
  // up first.
  if (player_) due_ = player_->gameSeconds();
  showStatus();
}

std::shared_ptr<TSScene> TSReplayViewController::watchedScene() const {
  return driver_ ? driver_->scene() : nullptr;
}

void TSReplayViewController::onCloseTapped() {
  if (auto* stack = screenStack()) stack->unwind();
}
