// Keys and gamepad buttons to controls, and the gamepads' comings and goings.
#include "platform/sdl/game_controls.h"

#include <SDL.h>

namespace {

// A stick counts as pushed past half way, and as let go again under a quarter.
constexpr int kStickPushed = 16384;
constexpr int kStickReleased = 8192;

}  // namespace

std::optional<TSControl> TSControlForKey(int keycode) {
  switch (keycode) {
    case SDLK_UP:
      return TSControlUp;
    case SDLK_DOWN:
      return TSControlDown;
    case SDLK_LEFT:
      return TSControlLeft;
    case SDLK_RIGHT:
      return TSControlRight;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return TSControlConfirm;
    case SDLK_SPACE:
      return TSControlDrop;
    case SDLK_p:
      return TSControlPause;
    case SDLK_ESCAPE:
      return TSControlBack;
    default:
      return std::nullopt;
  }
}

std::optional<TSControl> TSControlForPadButton(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return TSControlUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return TSControlDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return TSControlLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return TSControlRight;
    case SDL_CONTROLLER_BUTTON_A:
      return TSControlConfirm;
    case SDL_CONTROLLER_BUTTON_X:
    case SDL_CONTROLLER_BUTTON_Y:
      return TSControlDrop;
    case SDL_CONTROLLER_BUTTON_START:
      return TSControlPause;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
      return TSControlBack;
    default:
      return std::nullopt;
  }
}

TSGameControls::TSGameControls() {
  started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

TSGameControls::~TSGameControls() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

std::optional<TSControl> TSGameControls::controlForEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
      return TSControlForKey(event.key.keysym.sym);
    case SDL_CONTROLLERDEVICEADDED:
      // `which` is the device index here; the pad is known by its instance id from then on.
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
      }
      return std::nullopt;
    case SDL_CONTROLLERBUTTONDOWN:
      return TSControlForPadButton(event.cbutton.button);
    case SDL_CONTROLLERAXISMOTION:
      return stickMoved(event.caxis.which, event.caxis.axis, event.caxis.value);
    default:
      return std::nullopt;
  }
}

// The left stick acts as the pad: one control each time it is pushed out from the middle.
std::optional<TSControl> TSGameControls::stickMoved(int which, int axis, int value) {
  if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return std::nullopt;
  int& direction = stickDirection_[which * 2 + axis];
  const int was = direction;
  if (value >= kStickPushed) {
    direction = 1;
  } else if (value <= -kStickPushed) {
    direction = -1;
  } else if (value > -kStickReleased && value < kStickReleased) {
    direction = 0;
  }
  if (direction == was || direction == 0) return std::nullopt;
  if (axis == SDL_CONTROLLER_AXIS_LEFTX) return direction > 0 ? TSControlRight : TSControlLeft;
  return direction > 0 ? TSControlDown : TSControlUp;
}
