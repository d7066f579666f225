// What a frame loop drives: a client that takes input in window points, advances by a step of
// time and draws. The platform owns the clock, the events and the window; the client owns
// none of them, so the same client runs under a desktop loop or a browser's frame callback.
#pragma once

#include <string>

#include "engine/geometry.h"

/// Keys the loop passes on; other keys are not reported.
enum class TSInputKey {
  Backspace,
  Return,  ///< either return key
  Escape,
  Tab,
  Space,
  Left,
  Right,
  Up,
  Down,
  P,
  F11
};

/// One input event, already in the game's terms.
struct TSInputEvent {
  enum Kind {
    TouchDown,  ///< one touch at a time: down, moves, up or cancel
    TouchMove,
    TouchUp,
    TouchCancel,  ///< focus lost or the pointer left the window during a touch
    Text,         ///< typed text (UTF-8)
    KeyDown,
    FocusLost,
    FocusGained,
    Minimized,
    Restored,
    Close,  ///< the window is closed, or the system asks the program to quit
    Wheel   ///< the mouse wheel turned by `lines` over `point`
  };
  Kind kind = TouchDown;
  double time = 0;  ///< seconds on the loop's clock
  TSPoint point;    ///< touches and the wheel: window points, origin top-left, y down
  std::string text;
  TSInputKey key = TSInputKey::Escape;
  bool repeat = false;  ///< a key held down reports again
  float lines = 0;      ///< wheel: lines turned, positive away from the player

  static TSInputEvent at(Kind kind, double time) {
    TSInputEvent e;
    e.kind = kind;
    e.time = time;
    return e;
  }
};

/// The program a frame loop runs. Each frame: input events, the main queue, advance, draw.
class TSFrameClient {
 public:
  virtual ~TSFrameClient() = default;
  virtual void handleInput(const TSInputEvent& event) = 0;
  /// `time`: seconds on the loop's clock; `dt`: since the previous frame, 0 to 0.1.
  virtual void advance(double time, double dt) = 0;
  virtual void draw() = 0;
  /// Seconds for which, with no input, the frames would draw the picture already shown: 0 while
  /// anything moves, infinity when only input can change it. The loop skips those frames'
  /// drawing, and on the desktop sleeps through them.
  virtual double secondsUntilChange() const { return 0; }
  /// The last frame of a counted run has been shown; the loop stops after it.
  virtual void runEnded() {}
  /// True once the client wants the loop to stop.
  virtual bool wantsToQuit() const = 0;
};
