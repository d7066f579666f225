// Gamepads through SDL's game controller interface: every pad plugged in, at start or later, is
// opened and one pulled out is closed; its pad, stick and buttons press the keys the game knows.
#pragma once

#include <map>
#include <optional>

#include "engine/frame_client.h"

union SDL_Event;
struct _SDL_GameController;

class TSGamepads {
 public:
  TSGamepads() = default;
  ~TSGamepads();
  TSGamepads(const TSGamepads&) = delete;
  TSGamepads& operator=(const TSGamepads&) = delete;

  /// Starts SDL's game controller subsystem; pads already plugged in then arrive as added
  /// events. False when SDL has none (the keyboard still works).
  bool start();
  /// The key a controller event presses, if any; opens and closes pads as they come and go.
  std::optional<TSInputKey> keyForEvent(const SDL_Event& event);
  /// How many pads are open.
  size_t padCount() const { return pads_.size(); }

 private:
  std::optional<TSInputKey> stickMoved(int pad, int axis, int value);

  bool started_ = false;
  std::map<int, _SDL_GameController*> pads_;  ///< by joystick instance id
  std::map<int, int> stickDirection_;         ///< by pad * 2 + axis: -1, 0 or 1
};

/// The key a gamepad button (SDL_GameControllerButton) stands for, if any: the pad is the
/// arrows, A is Return, X and Y are Space, Start is P, B and Back are Escape.
std::optional<TSInputKey> TSKeyForPadButton(int button);
