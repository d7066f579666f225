// The frame loop of the game window.
#include "platform/sdl/frame_loop.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "engine/main_queue.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

double monotonicSeconds() {
  static const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
}

}  // namespace

TSFrameLoop::TSFrameLoop(TSWindow& window, TSSceneRenderer& renderer, TSSceneView& view,
                         TSInputTranslator& input)
    : window_(window), renderer_(renderer), view_(view), input_(input) {}

void TSFrameLoop::pollEvents(double time) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (eventHook_ && eventHook_(event)) continue;
    if (event.type == SDL_QUIT ||
        (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE)) {
      quit_ = true;
      continue;
    }
    input_.handleEvent(event, time);
  }
}

void TSFrameLoop::replayScript(double time) {
  for (; nextScripted_ < script_.size() && script_[nextScripted_].time <= time; ++nextScripted_) {
    const TSScriptedTouch& step = script_[nextScripted_];
    switch (step.phase) {
      case TSScriptedTouch::Down:
        input_.press(step.point, time);
        break;
      case TSScriptedTouch::Move:
        input_.drag(step.point, time);
        break;
      case TSScriptedTouch::Up:
        input_.release(step.point, time);
        break;
      case TSScriptedTouch::Cancel:
        input_.cancel(time);
        break;
    }
  }
}

void TSFrameLoop::drawFrame() {
  if (const auto& scene = view_.scene()) {
    renderer_.drawScene(*scene);
  } else {
    SDL_SetRenderDrawColor(renderer_.sdlRenderer(), 255, 255, 255, 255);
    SDL_RenderClear(renderer_.sdlRenderer());
  }
  if (overlay_) overlay_(renderer_);
}

int TSFrameLoop::run(const TSRunOptions& options) {
  // A frame count makes the run reproducible: fixed steps of scene time, as fast as it draws.
  const bool fixedSteps = options.frames > 0;
  const double start = monotonicSeconds();
  double nextFrameAt = start;
  int exitCode = 0;
  for (int frame = 0; !quit_; ++frame) {
    const double time = fixedSteps ? frame * kFrameSeconds : monotonicSeconds() - start;
    pollEvents(time);
    replayScript(time);
    TSMainQueue::shared().runPending();
    view_.advanceFrame(time);
    drawFrame();
    const bool last = fixedSteps && frame + 1 >= options.frames;
    if (last && options.screenshot && !window_.saveFrame(*options.screenshot)) {
      std::fprintf(stderr, "tessilo: cannot write %s: %s\n", options.screenshot->c_str(),
                   SDL_GetError());
      exitCode = 1;
    }
    window_.present();
    renderer_.endFrame();
    if (last) break;
    if (!window_.hasVsync() && !fixedSteps) {
      // Frame limiter: sleep to the next 60 Hz boundary, never queueing up lost frames.
      nextFrameAt = std::max(nextFrameAt + kFrameSeconds, monotonicSeconds() - kFrameSeconds);
      const double wait = nextFrameAt - monotonicSeconds();
      if (wait > 0) SDL_Delay(static_cast<Uint32>(wait * 1000));
    }
  }
  return exitCode;
}
