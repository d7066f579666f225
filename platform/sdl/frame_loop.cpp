// The frame loop of the game window.
#include "platform/sdl/frame_loop.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <limits>

#include "engine/main_queue.h"
#include "engine/settings_store.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
// How long a counted run's frame waits for an answer under way; a request's own time limit is
// shorter, so only a stuck machine reaches it.
constexpr double kAnswerWaitSeconds = 60;

double monotonicSeconds() {
  static const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
}

}  // namespace

TSFrameLoop::TSFrameLoop(TSWindow& window, TSSceneRenderer& renderer, TSFrameClient& client,
                         const TSRunOptions& options)
    : window_(window),
      renderer_(renderer),
      client_(client),
      options_(options),
      input_({[&window](float x, float y) { return window.windowPointFromPixels(x, y); },
              [&window](float x, float y) { return window.windowPointFromNormalised(x, y); }}) {
  // Screenshots and tests run hidden; only a window someone sees takes gamepads and remembers
  // its frame.
  if (window_.isVisible()) {
    input_.startGamepads();
    windowed_ = window_.frame();
  }
}

void TSFrameLoop::watchWindow(const SDL_Event& event) {
  // Key repeats are ignored, or holding F11 would keep switching back and forth.
  if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && !event.key.repeat) {
    toggleFullscreen();
  } else if (event.type == SDL_WINDOWEVENT &&
             (event.window.event == SDL_WINDOWEVENT_MOVED ||
              event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
    storeWindowFrame();
  }
}

void TSFrameLoop::toggleFullscreen() {
  window_.toggleFullscreen();
  storeWindowFrame();
}

void TSFrameLoop::storeWindowFrame() {
  if (!window_.isVisible()) return;
  const TSWindowFrame now = window_.frame();
  // The full-screen size must not replace the windowed one: an 800x600 window that goes full
  // screen is stored as 800x600 with the full-screen flag set, so leaving it later has a size to
  // return to.
  if (!now.fullscreen) windowed_ = now;
  TSWindowFrame kept = windowed_;
  kept.fullscreen = now.fullscreen;
  TSStoreWindowFrame(TSSettingsStore::standard(), kept);
}

double TSFrameLoop::clockSeconds() const {
  return monotonicSeconds() - start_;
}

// Any event may change the picture (a window exposed or resized among them): the frame draws.
void TSFrameLoop::pollEvents(double time) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    redraw_ = true;
    watchWindow(event);
    events_.clear();
    input_.translate(event, time, &events_);
    for (const auto& e : events_) client_.handleInput(e);
  }
}

// A script's points are the scene's, as a person reading the game would measure them.
TSPoint TSFrameLoop::windowPoint(TSPoint scriptPoint) const {
  return TSViewPointFromScene(scriptPoint, window_.scenePoints().height);
}

// Lifecycle and typing steps first, then touches, each up to `time`.
void TSFrameLoop::replay(double time) {
  for (;
       nextLifecycle_ < script_.lifecycle.size() && script_.lifecycle[nextLifecycle_].time <= time;
       ++nextLifecycle_) {
    const TSLifecycleStep& step = script_.lifecycle[nextLifecycle_];
    TSInputEvent e = TSInputEvent::at(TSInputEvent::FocusLost, time);
    switch (step.kind) {
      case TSLifecycleStep::FocusLost:
        break;
      case TSLifecycleStep::FocusGained:
        e.kind = TSInputEvent::FocusGained;
        break;
      case TSLifecycleStep::Minimize:
        e.kind = TSInputEvent::Minimized;
        break;
      case TSLifecycleStep::Restore:
        e.kind = TSInputEvent::Restored;
        break;
      case TSLifecycleStep::Close:
        e.kind = TSInputEvent::Close;
        break;
      case TSLifecycleStep::Kill:
        ended_ = true;  // at once: no more frames, nothing told to the client
        return;
      case TSLifecycleStep::Type:
        e.kind = TSInputEvent::Text;
        e.text = step.text;
        break;
      case TSLifecycleStep::Return:
        e.kind = TSInputEvent::KeyDown;
        e.key = TSInputKey::Return;
        break;
      case TSLifecycleStep::Wheel:
        e.kind = TSInputEvent::Wheel;
        e.point = windowPoint(step.point);
        e.lines = step.lines;
        break;
      case TSLifecycleStep::Resize:
        SDL_SetWindowSize(window_.sdlWindow(), static_cast<int>(step.size.width),
                          static_cast<int>(step.size.height));
        continue;  // the window's own change, nothing for the client
      case TSLifecycleStep::Key:
        e.kind = TSInputEvent::KeyDown;
        e.key = step.key;
        if (step.key == TSInputKey::F11) toggleFullscreen();
        break;
    }
    client_.handleInput(e);
    redraw_ = true;
  }
  for (; nextTouch_ < script_.touches.size() && script_.touches[nextTouch_].time <= time;
       ++nextTouch_) {
    const TSScriptedTouch& t = script_.touches[nextTouch_];
    const TSInputEvent::Kind kinds[] = {TSInputEvent::TouchDown, TSInputEvent::TouchMove,
                                        TSInputEvent::TouchUp, TSInputEvent::TouchCancel};
    TSInputEvent e = TSInputEvent::at(kinds[t.phase], time);
    e.point = windowPoint(t.point);
    client_.handleInput(e);
    redraw_ = true;
  }
}

bool TSFrameLoop::runFrame() {
  if (ended_) return false;
  const bool fixedSteps = options_.frames > 0;
  if (frame_ == 0) start_ = nextFrameAt_ = monotonicSeconds();
  const double time = fixedSteps ? frame_ * kFrameSeconds : clockSeconds();
  // A stall is not a jump; a sleep through a still screen is time its timers count.
  const double dt =
      slept_ ? std::max(0.0, time - previous_) : std::clamp(time - previous_, 0.0, 0.1);
  previous_ = time;
  slept_ = false;
  redraw_ = redraw_ || frame_ == 0;
  if (frameClock_) frameClock_->advance(time - frameClock_->now());
  pollEvents(time);
  replay(time);
  if (ended_) return false;
  if (fixedSteps) waitForAnswers();
  if (TSMainQueue::shared().runPending() > 0) redraw_ = true;
  const double stillBefore = client_.secondsUntilChange();
  client_.advance(time, dt);
  const bool last = fixedSteps && frame_ + 1 >= options_.frames;
  // Something moved or came due in this step, or starts moving now: the picture changes.
  stillFor_ = client_.secondsUntilChange();
  drew_ = redraw_ || last || options_.drawStillFrames || stillBefore <= dt + 1e-9 || stillFor_ <= 0;
  if (drew_) drawFrame(last);
  redraw_ = false;
  ++frame_;
  if (last) client_.runEnded();
  ended_ = last || client_.wantsToQuit();
  return !ended_;
}

// Answers reach a counted run by the frame after their request however slow the machine is.
void TSFrameLoop::waitForAnswers() {
  if (!TSMainQueue::shared().waitForExpected(kAnswerWaitSeconds))
    std::fprintf(stderr, "tessilo: frame %d went on without an answer still under way\n", frame_);
}

void TSFrameLoop::drawFrame(bool last) {
  client_.draw();
  if (last && options_.screenshot && !window_.saveFrame(*options_.screenshot)) {
    std::fprintf(stderr, "tessilo: cannot write %s: %s\n", options_.screenshot->c_str(),
                 SDL_GetError());
    exitCode_ = 1;
  }
  window_.present();
  renderer_.endFrame();
}

// Sleeps to the next 60 Hz boundary, never queueing up lost frames; a presented frame with vsync
// has waited for it already.
void TSFrameLoop::waitForNextFrame() {
  nextFrameAt_ = std::max(nextFrameAt_ + kFrameSeconds, monotonicSeconds() - kFrameSeconds);
  if (drew_ && window_.hasVsync()) return;
  const double wait = nextFrameAt_ - monotonicSeconds();
  if (wait > 0) SDL_Delay(static_cast<Uint32>(wait * 1000));
}

double TSFrameLoop::secondsToNextStep() const {
  double next = std::numeric_limits<double>::infinity();
  if (nextTouch_ < script_.touches.size()) next = script_.touches[nextTouch_].time;
  if (nextLifecycle_ < script_.lifecycle.size())
    next = std::min(next, script_.lifecycle[nextLifecycle_].time);
  return next - clockSeconds();
}

double TSFrameLoop::secondsStill() const {
  return drew_ ? 0 : std::min(stillFor_, secondsToNextStep());
}

// A still screen sleeps until an event, work posted to the main queue, the next change due or
// the script's next step (a second at most), waking a frame early.
bool TSFrameLoop::sleepWhileStill() {
  const double seconds = std::min(secondsStill(), 1.0) - kFrameSeconds;
  if (seconds < kFrameSeconds) return false;
  SDL_WaitEventTimeout(nullptr, static_cast<int>(seconds * 1000));
  nextFrameAt_ = monotonicSeconds();
  slept_ = true;
  return true;
}

int TSFrameLoop::run() {
  if (options_.frames > 0) {
    while (runFrame()) {
    }
    return exitCode_;
  }
  // Work posted from another thread wakes a sleeping loop.
  const Uint32 wakeEvent = SDL_RegisterEvents(1);
  TSMainQueue::shared().setOnPost([wakeEvent] {
    SDL_Event event{};
    event.type = wakeEvent;
    SDL_PushEvent(&event);
  });
  while (runFrame()) {
    if (!sleepWhileStill()) waitForNextFrame();
  }
  TSMainQueue::shared().setOnPost({});
  return exitCode_;
}
