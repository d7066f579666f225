// TSApplicationClient: input, lifecycle, frames.
#include "app/app_client.h"

#include <cstdio>
#include <fstream>

#include "platform/ui/describing_canvas.h"
#include "platform/ui/notification_center.h"
#include "platform/ui/style.h"

TSApplicationClient::TSApplicationClient(TSCanvas& canvas, std::shared_ptr<TSScreenStack> stack,
                                         TSAppDelegate& delegate)
    : canvas_(canvas), stack_(std::move(stack)), delegate_(delegate) {}

// Lifecycle ------------------------------------------------------------------------------------

void TSApplicationClient::resignActive() {
  if (!active_) return;
  active_ = false;
  stack_->touchCancelled();
  delegate_.applicationWillResignActive();
  stack_->notifications().post(kTSApplicationWillResignActive);
}

void TSApplicationClient::becomeActive() {
  if (active_ || background_) return;
  active_ = true;
  delegate_.applicationDidBecomeActive();
  stack_->notifications().post(kTSApplicationDidBecomeActive);
}

void TSApplicationClient::enterBackground() {
  resignActive();
  if (background_) return;
  background_ = true;
  delegate_.applicationDidEnterBackground();
}

void TSApplicationClient::enterForeground() {
  if (!background_) return;
  background_ = false;
  delegate_.applicationWillEnterForeground();
  becomeActive();
}

// Closing the window mid-game: the game screen saves on resigning, then the records are written.
void TSApplicationClient::terminate() {
  if (quit_) return;
  resignActive();
  delegate_.applicationWillTerminate();
  quit_ = true;
}

// Input ----------------------------------------------------------------------------------------

// The screens lay out from the top left, the loop's points from the bottom left.
TSPoint TSApplicationClient::uiPoint(TSPoint scene) const {
  return {scene.x, stack_->windowSize().height - scene.y};
}

void TSApplicationClient::handleKey(TSInputKey key) {
  switch (key) {
    case TSInputKey::Backspace:
      stack_->keyPressed(TSKeyBackspace);
      break;
    case TSInputKey::Return:
      stack_->keyPressed(TSKeyReturn);
      break;
    case TSInputKey::Escape:
      if (stack_->focusedTextTarget())
        stack_->keyPressed(TSKeyEscape);  // first puts the keyboard away, as on a phone
      else
        terminate();
      break;
    default:
      break;
  }
}

void TSApplicationClient::handleInput(const TSInputEvent& e) {
  switch (e.kind) {
    case TSInputEvent::TouchDown:
      if (!active_) break;
      touching_ = true;
      stack_->touchBegan(uiPoint(e.point));
      break;
    case TSInputEvent::TouchMove:
      if (touching_) stack_->touchMoved(uiPoint(e.point));
      break;
    case TSInputEvent::TouchUp:
      if (!touching_) break;
      touching_ = false;
      stack_->touchEnded(uiPoint(e.point));
      break;
    case TSInputEvent::TouchCancel:
      if (!touching_) break;
      touching_ = false;
      stack_->touchCancelled();
      break;
    case TSInputEvent::Text:
      stack_->textInput(e.text);
      break;
    case TSInputEvent::KeyDown:
      handleKey(e.key);
      break;
    case TSInputEvent::FocusLost:
      resignActive();
      break;
    case TSInputEvent::FocusGained:
      becomeActive();
      break;
    case TSInputEvent::Minimized:
      enterBackground();
      break;
    case TSInputEvent::Restored:
      enterForeground();
      break;
    case TSInputEvent::Close:
      terminate();
      break;
    case TSInputEvent::Wheel:
      if (active_) stack_->scrollWheel(uiPoint(e.point), e.lines);
      break;
  }
}

// Frames ---------------------------------------------------------------------------------------

void TSApplicationClient::advance(double, double dt) {
  stack_->update(dt);
}

void TSApplicationClient::draw() {
  canvas_.clear(TSUIStyle::letterbox());  // the screens cover all but the letterbox
  stack_->draw(canvas_);
}

void TSApplicationClient::describe() {
  TSDescribingCanvas canvas;
  stack_->draw(canvas);
  std::ofstream out(describeFile_);
  canvas.write(out);
  if (!out) std::fprintf(stderr, "tessilo: cannot write %s\n", describeFile_.c_str());
}

void TSApplicationClient::runEnded() {
  if (!describeFile_.empty()) describe();
  terminate();
}
