// The frame loop of the game window: input, the scene view's frame, drawing, present; vsync or
// a frame limiter; fixed 1/60 s steps when a frame count is given, so runs are reproducible.
#pragma once

#include <functional>
#include <vector>

#include "engine/scene_view.h"
#include "platform/sdl/input_script.h"
#include "platform/sdl/input_translator.h"
#include "platform/sdl/run_options.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/window.h"

/// Runs frames until the window closes, Escape is pressed or the frame count is reached.
class TSFrameLoop {
 public:
  TSFrameLoop(TSWindow& window, TSSceneRenderer& renderer, TSSceneView& view,
              TSInputTranslator& input);

  /// Replays these touches, timed from the loop's start.
  void setScript(std::vector<TSScriptedTouch> script) { script_ = std::move(script); }
  /// Drawn after the scene each frame (the view toolkit's screens go here).
  void setOverlay(std::function<void(TSSceneRenderer&)> overlay) { overlay_ = std::move(overlay); }
  /// Called with each SDL event before the loop's own handling; return true to consume it.
  void setEventHook(std::function<bool(const union SDL_Event&)> hook) {
    eventHook_ = std::move(hook);
  }
  /// Stops the loop after the frame under way.
  void requestQuit() { quit_ = true; }

  /// Runs the loop; returns the process exit code (non-zero when a screenshot failed).
  int run(const TSRunOptions& options);

 private:
  void pollEvents(double time);
  void replayScript(double time);
  void drawFrame();

  TSWindow& window_;
  TSSceneRenderer& renderer_;
  TSSceneView& view_;
  TSInputTranslator& input_;
  std::vector<TSScriptedTouch> script_;
  size_t nextScripted_ = 0;
  std::function<void(TSSceneRenderer&)> overlay_;
  std::function<bool(const union SDL_Event&)> eventHook_;
  bool quit_ = false;
};
