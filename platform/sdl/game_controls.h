// The keyboard's and the gamepads' presses as the screens' controls. Gamepads go through SDL's
// game controller interface: every pad plugged in, at start or later, is opened, and one pulled
// out is closed.
#pragma once

#include <map>
#include <optional>

#include "platform/ui/controls.h"

union SDL_Event;
struct _SDL_GameController;

/// Turns SDL events into controls and keeps the gamepads open.
class TSGameControls {
 public:
  /// Starts SDL's game controller subsystem; pads already plugged in arrive as added events.
  TSGameControls();
  ~TSGameControls();
  TSGameControls(const TSGameControls&) = delete;
  TSGameControls& operator=(const TSGameControls&) = delete;

  /// The control an event means, if any; opens and closes pads as they come and go.
  std::optional<TSControl> controlForEvent(const SDL_Event& event);
  /// How many pads are open.
  size_t padCount() const { return pads_.size(); }

 private:
  std::optional<TSControl> stickMoved(int which, int axis, int value);

  bool started_ = false;
  std::map<int, _SDL_GameController*> pads_;  ///< by joystick instance id
  std::map<int, int> stickDirection_;         ///< by instance id * 2 + axis: -1, 0 or 1
};

/// The control of a key (SDL keycode), if it has one.
std::optional<TSControl> TSControlForKey(int keycode);
/// The control of a gamepad button (SDL_GameControllerButton), if it has one.
std::optional<TSControl> TSControlForPadButton(int button);
