// TSApplicationClient: input, lifecycle, frames.
#include "app/app_client.h"

#include <cstdio>
#include <fstream>
#include <optional>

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
  // The screens hear of it by the notification alone (the game screen saves and pauses).
  stack_->notifications().post(kTSApplicationWillResignActive);
}

void TSApplicationClient::becomeActive() {
  if (active_ || background_) return;
  active_ = true;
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

namespace {

// What a key means to the screens; Backspace, Tab and F11 mean nothing to them.
std::optional<TSControl> controlOfKey(TSInputKey key) {
  switch (key) {
    case TSInputKey::Up:
      return TSControlUp;
    case TSInputKey::Down:
      return TSControlDown;
    case TSInputKey::Left:
      return TSControlLeft;
    case TSInputKey::Right:
      return TSControlRight;
    case TSInputKey::Return:
      return TSControlConfirm;
    case TSInputKey::Space:
      return TSControlDrop;
    case TSInputKey::P:
      return TSControlPause;
    case TSInputKey::Escape:
      return TSControlBack;
    default:
      return std::nullopt;
  }
}

}  // namespace

void TSApplicationClient::handleKey(TSInputKey key) {
  if (key == TSInputKey::Backspace) {
    stack_->keyPressed(TSKeyBackspace);
    return;
  }
  const auto control = controlOfKey(key);
  if (!control) return;
  if (stack_->focusedTextTarget()) {
    // A text box has the keyboard: Space is typed, Return and Escape are its own (Escape first
    // puts the keyboard away, as on a phone), unless a button shows the focus.
    if (*control == TSControlConfirm && !stack_->focusedButton()) {
      stack_->keyPressed(TSKeyReturn);
    } else if (*control == TSControlBack) {
      stack_->keyPressed(TSKeyEscape);
    } else if (*control != TSControlDrop && *control != TSControlPause) {
      stack_->controlPressed(*control);
    }
    return;
  }
  if (stack_->controlPressed(*control) || *control != TSControlBack) return;
  // Escape that no screen takes closes what is on top; at the bare main menu, on the desktop,
  // it closes the program.
  if (!stack_->goBack() && escapeCloses_) terminate();
}

void TSApplicationClient::handleInput(const TSInputEvent& e) {
  switch (e.kind) {
    case TSInputEvent::TouchDown:
      if (!active_) break;
      touching_ = true;
      stack_->touchBegan(e.point);
      break;
    case TSInputEvent::TouchMove:
      if (touching_) stack_->touchMoved(e.point);
      break;
    case TSInputEvent::TouchUp:
      if (!touching_) break;
      touching_ = false;
      stack_->touchEnded(e.point);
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
      if (active_) stack_->scrollWheel(e.point, e.lines);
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
