// Turns SDL events into the frame client's input events: one touch at a time from the mouse's
// left button or the first finger, in window points; typed text; the keys the game knows; the
// mouse wheel; the window's focus, minimising and closing; gamepads press the same keys.
#pragma once

#include <functional>
#include <vector>

#include "engine/frame_client.h"
#include "platform/sdl/gamepads.h"

union SDL_Event;

/// How SDL's positions become window points (origin top-left, y down).
struct TSPointMapping {
  std::function<TSPoint(float x, float y)> fromWindow;        ///< mouse positions
  std::function<TSPoint(float nx, float ny)> fromNormalised;  ///< finger positions (0 to 1)
};

class TSSdlInput {
 public:
  explicit TSSdlInput(TSPointMapping mapping) : mapping_(std::move(mapping)) {}

  /// Appends what one SDL event means, at loop time `time`, to `out` (often nothing).
  void translate(const SDL_Event& event, double time, std::vector<TSInputEvent>* out);
  /// True while a touch is under way.
  bool isTouching() const { return touching_; }
  /// Opens gamepads from now on (the window's program calls it once SDL is up); false when SDL
  /// has no game controller support here.
  bool startGamepads() { return gamepads_.start(); }
  const TSGamepads& gamepads() const { return gamepads_; }

 private:
  void touch(TSInputEvent::Kind kind, TSPoint point, double time, std::vector<TSInputEvent>* out);

  TSPointMapping mapping_;
  TSGamepads gamepads_;
  bool touching_ = false;
  int64_t finger_ = -1;  // the SDL finger that owns the touch, or -1 for the mouse
  TSPoint mouse_;        // where the mouse last moved: the wheel turns there
};
