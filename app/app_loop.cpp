// TSApplicationLoop: events, lifecycle, frames.
#include "app/app_loop.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/main_queue.h"
#include "platform/ui/describing_canvas.h"
#include "platform/ui/notification_center.h"
#include "platform/ui/style.h"

namespace {

// Step between frames of a counted run, and the pacing target when the window has no vsync. Frame
// 90 of a counted run is at 1.5 seconds.
constexpr double kFrameSeconds = 1.0 / 60.0;

// The counter starts from an arbitrary value, so only the difference between two results means
// something. The frequency is fixed while the system runs and is read once.
double monotonicSeconds() {
  static const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
}

}  // namespace

// Lifecycle, keyboard, size and wheel lines are taken out here. Every other line goes on unchanged
// to TSParseInputScript, which also fills in the errors. Steps are appended to lifecycle, while
// touches is replaced.
void TSParseAppScript(std::istream& in, std::vector<TSScriptedTouch>* touches,
                      std::vector<TSLifecycleStep>* lifecycle, std::vector<std::string>* errors) {
  std::stringstream rest;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    double time = 0;
    std::string what;
    // A line that does not start with a number and a word fails here and is left for the touch
    // parser.
    if (words >> time >> what) {
      const std::pair<const char*, TSLifecycleStep::Kind> names[] = {
          {"focus-lost", TSLifecycleStep::FocusLost},
          {"focus-gained", TSLifecycleStep::FocusGained},
          {"minimize", TSLifecycleStep::Minimize},
          {"restore", TSLifecycleStep::Restore},
          {"close", TSLifecycleStep::Close},
          {"kill", TSLifecycleStep::Kill},
          {"return", TSLifecycleStep::Return}};
      const std::pair<const char*, TSLifecycleStep::Kind> withText[] = {
          {"type", TSLifecycleStep::Type},
          {"resize", TSLifecycleStep::Resize},
          {"wheel", TSLifecycleStep::Wheel}};
      bool taken = false;
      for (const auto& [name, kind] : withText) {
        if (what != name || taken) continue;
        std::string text;
        // Skips the blanks after the keyword, then keeps the rest of the line with its inner
        // spaces: "2.5 type Ann Lee" gives "Ann Lee". With nothing after the keyword the step is
        // still added, with empty text.
        std::getline(words >> std::ws, text);
        lifecycle->push_back({time, kind, text});
        taken = true;
      }
      if (taken) continue;
      bool matched = false;
      for (const auto& [name, kind] : names) {
        if (what == name) {
          lifecycle->push_back({time, kind, {}});
          matched = true;
        }
      }
      if (matched) continue;
    }
    rest << line << '\n';
  }
  *touches = TSParseInputScript(rest, errors);
  // replay walks the steps with one index and stops at the first that is not yet due, so times
  // must ascend. The stable sort keeps steps of equal time in file order.
  std::stable_sort(
      lifecycle->begin(), lifecycle->end(),
      [](const TSLifecycleStep& a, const TSLifecycleStep& b) { return a.time < b.time; });
}

TSApplicationLoop::TSApplicationLoop(TSWindow& window, TSSceneRenderer& renderer,
                                     std::shared_ptr<TSFontLibrary> fonts,
                                     std::shared_ptr<TSScreenStack> stack, TSAppDelegate& delegate)
    : window_(window),
      renderer_(renderer),
      canvas_(renderer, std::move(fonts)),
      stack_(std::move(stack)),
      delegate_(delegate) {}

// To be called before run, as replay's indexes start at zero and only move forward. The touches
// are not sorted here, so they must already be in time order.
void TSApplicationLoop::setScript(std::vector<TSScriptedTouch> touches,
                                  std::vector<TSLifecycleStep> lifecycle) {
  touches_ = std::move(touches);
  lifecycle_ = std::move(lifecycle);
}

// Lifecycle ------------------------------------------------------------------------------------

void TSApplicationLoop::resignActive() {
  // Losing the focus and being minimised can both arrive for one user action; the flag lets the
  // delegate and the screens hear of it once.
  if (!active_) return;
  active_ = false;
  stack_->touchCancelled();
  delegate_.applicationWillResignActive();
  stack_->notifications().post(kTSApplicationWillResignActive);
}

void TSApplicationLoop::becomeActive() {
  // Focus gained while in the background is ignored; enterForeground activates the application
  // instead.
  if (active_ || background_) return;
  active_ = true;
  delegate_.applicationDidBecomeActive();
  stack_->notifications().post(kTSApplicationDidBecomeActive);
}

void TSApplicationLoop::enterBackground() {
  // Resigning comes first even when no focus loss was reported, so the screens have had their
  // notification before the delegate writes the records.
  resignActive();
  if (background_) return;
  background_ = true;
  delegate_.applicationDidEnterBackground();
}

void TSApplicationLoop::enterForeground() {
  if (!background_) return;
  // Must be cleared before becomeActive, which returns early while it is set.
  background_ = false;
  delegate_.applicationWillEnterForeground();
  becomeActive();
}

// Closing the window mid-game: the game screen saves on resigning, then the records are written.
void TSApplicationLoop::terminate() {
  // SDL can report both a window close and a quit for one closing; the second call does nothing.
  if (quit_) return;
  resignActive();
  delegate_.applicationWillTerminate();
  quit_ = true;
}

// Input ----------------------------------------------------------------------------------------

TSPoint TSApplicationLoop::uiPointFromScene(TSPoint scene) const {
  // Flips the vertical axis between the scene's bottom-left origin and the screens' top-left one:
  // at a height of 600, scene y 100 becomes 500.
  return {scene.x, window_.scenePoints().height - scene.y};
}

TSPoint TSApplicationLoop::uiPoint(float windowX, float windowY) const {
  return uiPointFromScene(window_.scenePointFromWindow(windowX, windowY));
}

void TSApplicationLoop::handleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      terminate();
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          resignActive();
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          becomeActive();
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          enterBackground();
          break;
        case SDL_WINDOWEVENT_RESTORED:
          enterForeground();
          break;
        case SDL_WINDOWEVENT_LEAVE:
          // The release may happen outside the window, so the touch is cancelled now. With the
          // flag cleared, later moves and a late release are not forwarded.
          if (mouseDown_) stack_->touchCancelled();
          mouseDown_ = false;
          break;
        case SDL_WINDOWEVENT_CLOSE:
          terminate();
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      // Only a press taken here sets mouseDown_, and moves and releases are forwarded only while
      // it is set, so the mouse cannot end a touch that never began.
      if (e.button.button == SDL_BUTTON_LEFT && active_) {
        mouseDown_ = true;
        stack_->touchBegan(uiPoint(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      }
      break;
    case SDL_MOUSEMOTION:
      // Kept even with no button down, because the wheel scrolls at this position.
      mouse_ = uiPoint(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      if (mouseDown_) stack_->touchMoved(mouse_);
      break;
    case SDL_MOUSEWHEEL:
      if (active_) {
        const float lines = e.wheel.preciseY;
        // SDL marks the amount as flipped under natural scrolling, and negating it restores the
        // usual sign: a flipped -1.5 becomes 1.5.
        stack_->scrollWheel(mouse_, e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -lines : lines);
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
        mouseDown_ = false;
        stack_->touchEnded(uiPoint(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      }
      break;
    case SDL_TEXTINPUT:
      stack_->textInput(e.text.text);
      break;
    case SDL_KEYDOWN:
      // Text events carry typed characters only, so the editing keys are passed on separately.
      // Escape closes the program only when no text field has the focus.
      if (e.key.keysym.sym == SDLK_BACKSPACE)
        stack_->keyPressed(TSKeyBackspace);
      else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)
        stack_->keyPressed(TSKeyReturn);
      else if (e.key.keysym.sym == SDLK_ESCAPE && stack_->focusedTextTarget())
        stack_->keyPressed(TSKeyEscape);  // first puts the keyboard away, as on a phone
      else if (e.key.keysym.sym == SDLK_ESCAPE)
        terminate();
      break;
    default:
      break;
  }
}

// Plays all that is due by this time, so a slow frame catches up on several steps. Lifecycle steps
// go before touches: a close and a touch both at 1.0 run in that order.
void TSApplicationLoop::replay(double time) {
  for (; nextLifecycle_ < lifecycle_.size() && lifecycle_[nextLifecycle_].time <= time;
       ++nextLifecycle_) {
    switch (lifecycle_[nextLifecycle_].kind) {
      case TSLifecycleStep::FocusLost:
        resignActive();
        break;
      case TSLifecycleStep::FocusGained:
        becomeActive();
        break;
      case TSLifecycleStep::Minimize:
        enterBackground();
        break;
      case TSLifecycleStep::Restore:
        enterForeground();
        break;
      case TSLifecycleStep::Close:
        terminate();
        break;
      case TSLifecycleStep::Kill:
        // Bypasses terminate, so nothing is notified or flushed. With quit_ set, a close due in
        // the same frame does nothing either.
        quit_ = killed_ = true;
        break;
      case TSLifecycleStep::Type:
        stack_->textInput(lifecycle_[nextLifecycle_].text);
        break;
      case TSLifecycleStep::Return:
        stack_->keyPressed(TSKeyReturn);
        break;
      case TSLifecycleStep::Wheel: {
        TSPoint at;
        float lines = 0;
        // Uses the step's own scene point, not mouse_. If the line count is missing, lines stays
        // 0.
        std::istringstream(lifecycle_[nextLifecycle_].text) >> at.x >> at.y >> lines;
        stack_->scrollWheel(uiPointFromScene(at), lines);
        break;
      }
      case TSLifecycleStep::Resize: {
        int w = 0, h = 0;
        std::istringstream(lifecycle_[nextLifecycle_].text) >> w >> h;
        // Missing or unreadable sizes leave a zero and the step is skipped: "800" alone changes
        // nothing.
        if (w > 0 && h > 0) SDL_SetWindowSize(window_.sdlWindow(), w, h);
        break;
      }
    }
  }
  // Scripted touches go straight to the stack, without the active_ and mouseDown_ checks that
  // mouse events pass.
  for (; nextTouch_ < touches_.size() && touches_[nextTouch_].time <= time; ++nextTouch_) {
    const TSScriptedTouch& t = touches_[nextTouch_];
    const TSPoint p = uiPointFromScene(t.point);
    switch (t.phase) {
      case TSScriptedTouch::Down:
        stack_->touchBegan(p);
        break;
      case TSScriptedTouch::Move:
        stack_->touchMoved(p);
        break;
      case TSScriptedTouch::Up:
        stack_->touchEnded(p);
        break;
      case TSScriptedTouch::Cancel:
        stack_->touchCancelled();
        break;
    }
  }
}

// Draws the screens once more, into a canvas that records instead of painting. The stream is
// tested after writing, so a file that could not be opened is reported too; the exit code does not
// change.
void TSApplicationLoop::describe() {
  TSDescribingCanvas canvas;
  stack_->draw(canvas);
  std::ofstream out(describeFile_);
  canvas.write(out);
  if (!out) std::fprintf(stderr, "tessilo: cannot write %s\n", describeFile_.c_str());
}

// Frames ---------------------------------------------------------------------------------------

int TSApplicationLoop::run(const TSRunOptions& options) {
  // A counted run takes its time from the frame number, not the clock, so its steps do not depend
  // on the machine's speed.
  const bool fixedSteps = options.frames > 0;
  const double start = monotonicSeconds();
  double previous = 0;
  int exitCode = 0;
  for (int frame = 0; !quit_; ++frame) {
    const double time = fixedSteps ? frame * kFrameSeconds : monotonicSeconds() - start;
    // After a two-second stall the screens advance by 0.1 s, but replay still gets the full time
    // and plays all steps due.
    const double dt = std::clamp(time - previous, 0.0, 0.1);  // a stall is not a jump
    previous = time;
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(event);
    replay(time);
    // Leaves before queued work, update and drawing, so a kill has no further effect on the game.
    if (killed_) break;
    // Queued work runs before the update, so its results show in this same frame.
    TSMainQueue::shared().runPending();
    stack_->update(dt);

    canvas_.clear(TSUIStyle::letterbox());  // the screens cover all but the letterbox
    stack_->draw(canvas_);
    // With 60 frames asked for, frame 59 is the last.
    const bool last = fixedSteps && frame + 1 >= options.frames;
    if (last && !describeFile_.empty()) describe();
    // The frame is read before present, while it is still in the back buffer. A failed write lets
    // the run finish but makes the exit code 1.
    if (last && options.screenshot && !window_.saveFrame(*options.screenshot)) {
      std::fprintf(stderr, "tessilo: cannot write %s: %s\n", options.screenshot->c_str(),
                   SDL_GetError());
      exitCode = 1;
    }
    window_.present();
    renderer_.endFrame();
    if (last) terminate();  // the end of a scripted run closes the window
    if (!window_.hasVsync() && !fixedSteps && !quit_) {
      // What is left of this frame's sixtieth of a second. After 5 ms of work about 11.67 ms
      // remain, and the cast cuts the delay to 11 ms. With vsync, present does the waiting.
      const double wait = (time + kFrameSeconds) - (monotonicSeconds() - start);
      if (wait > 0) SDL_Delay(static_cast<Uint32>(wait * 1000));
    }
  }
  return exitCode;
}
