// Gamepads: buttons and the left stick as keys, and the pads' comings and goings.
#include "platform/sdl/gamepads.h"

#include <SDL.h>

namespace {

// A stick counts as pushed past half way, and as let go again under a quarter.
constexpr int kStickPushed = 16384;
constexpr int kStickReleased = 8192;

}  // namespace

std::optional<TSInputKey> TSKeyForPadButton(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return TSInputKey::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return TSInputKey::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return TSInputKey::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return TSInputKey::Right;
    case SDL_CONTROLLER_BUTTON_A:
      return TSInputKey::Return;
    case SDL_CONTROLLER_BUTTON_X:
    case SDL_CONTROLLER_BUTTON_Y:
      return TSInputKey::Space;
    case SDL_CONTROLLER_BUTTON_START:
      return TSInputKey::P;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
      return TSInputKey::Escape;
    default:
      return std::nullopt;
  }
}

bool TSGamepads::start() {
  if (!started_) started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  return started_;
}

TSGamepads::~TSGamepads() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

std::optional<TSInputKey> TSGamepads::keyForEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // `which` is a device index here; from then on the pad is known by its instance id.
      if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
        const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        if (pads_.count(id)) {
          SDL_GameControllerClose(pad);  // the same pad reported twice
        } else {
          pads_[id] = pad;
        }
      }
      return std::nullopt;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = pads_.find(event.cdevice.which); it != pads_.end()) {
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
        stickDirection_.erase(event.cdevice.which * 2);
        stickDirection_.erase(event.cdevice.which * 2 + 1);
      }
      return std::nullopt;
    case SDL_CONTROLLERBUTTONDOWN:
      return TSKeyForPadButton(event.cbutton.button);
    case SDL_CONTROLLERAXISMOTION:
      return stickMoved(event.caxis.which, event.caxis.axis, event.caxis.value);
    default:
      return std::nullopt;
  }
}

// The left stick acts as the pad: one press each time it is pushed out from the middle.
std::optional<TSInputKey> TSGamepads::stickMoved(int pad, int axis, int value) {
  if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return std::nullopt;
  int& direction = stickDirection_[pad * 2 + axis];
  const int was = direction;
  if (value >= kStickPushed) {
    direction = 1;
  } else if (value <= -kStickPushed) {
    direction = -1;
  } else if (value > -kStickReleased && value < kStickReleased) {
    direction = 0;
  }
  if (direction == was || direction == 0) return std::nullopt;
  if (axis == SDL_CONTROLLER_AXIS_LEFTX)
    return direction > 0 ? TSInputKey::Right : TSInputKey::Left;
  return direction > 0 ? TSInputKey::Down : TSInputKey::Up;
}
