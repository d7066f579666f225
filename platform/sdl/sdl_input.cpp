// SDL events as the frame client's input events.
#include "platform/sdl/sdl_input.h"

#include <SDL.h>

#include <optional>

namespace {

// Keys go by their keycode, so by the keyboard layout and not the position. Both Enter keys become
// Return, and a key without an entry gives no event.
std::optional<TSInputKey> keyOf(SDL_Keycode code) {
  switch (code) {
    case SDLK_BACKSPACE:
      return TSInputKey::Backspace;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return TSInputKey::Return;
    case SDLK_ESCAPE:
      return TSInputKey::Escape;
    case SDLK_TAB:
      return TSInputKey::Tab;
    case SDLK_SPACE:
      return TSInputKey::Space;
    case SDLK_LEFT:
      return TSInputKey::Left;
    case SDLK_RIGHT:
      return TSInputKey::Right;
    case SDLK_UP:
      return TSInputKey::Up;
    case SDLK_DOWN:
      return TSInputKey::Down;
    case SDLK_p:
      return TSInputKey::P;
    case SDLK_F11:
      return TSInputKey::F11;
    default:
      return std::nullopt;
  }
}

}  // namespace

// Down and move leave a touch under way, up and cancel end it. `finger_` is not reset at the end,
// so it means something only while `touching_` is true.
void TSSdlInput::touch(TSInputEvent::Kind kind, TSPoint point, double time,
                       std::vector<TSInputEvent>* out) {
  TSInputEvent e = TSInputEvent::at(kind, time);
  e.point = point;
  out->push_back(e);
  touching_ = kind == TSInputEvent::TouchDown || kind == TSInputEvent::TouchMove;
}

void TSSdlInput::translate(const SDL_Event& event, double time, std::vector<TSInputEvent>* out) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      // Touch screens also send mouse events; the finger events already carry those.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
          touching_) {
        return;
      }
      // Marks the mouse as the owner, which the motion and release cases check so that the mouse
      // cannot move or end a finger's touch.
      finger_ = -1;
      touch(TSInputEvent::TouchDown, mapping_.fromWindow(event.button.x, event.button.y), time,
            out);
      return;
    case SDL_MOUSEWHEEL: {
      TSInputEvent e = TSInputEvent::at(TSInputEvent::Wheel, time);
      // The wheel turns where the mouse last moved, as `mouse_` is updated by motion alone.
      e.point = mouse_;
      // Systems with reversed scrolling report the opposite sign and say so; negating it gives one
      // direction everywhere. The precise value keeps fractions of a line.
      e.lines = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.preciseY
                                                                : event.wheel.preciseY;
      out->push_back(e);
      return;
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return;
      // Stored before the touch test, so that movement without a button held is remembered too.
      mouse_ = mapping_.fromWindow(event.motion.x, event.motion.y);
      if (!touching_ || finger_ != -1) return;
      touch(TSInputEvent::TouchMove, mapping_.fromWindow(event.motion.x, event.motion.y), time,
            out);
      return;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
          !touching_ || finger_ != -1) {
        return;
      }
      touch(TSInputEvent::TouchUp, mapping_.fromWindow(event.button.x, event.button.y), time, out);
      return;
    case SDL_FINGERDOWN:
      // Further fingers are ignored while one is down. Their motion and release fail the owner
      // check below, so lifting a second finger does not end the first one's touch.
      if (touching_) return;
      finger_ = event.tfinger.fingerId;
      touch(TSInputEvent::TouchDown, mapping_.fromNormalised(event.tfinger.x, event.tfinger.y),
            time, out);
      return;
    case SDL_FINGERMOTION:
      if (!touching_ || finger_ != event.tfinger.fingerId) return;
      touch(TSInputEvent::TouchMove, mapping_.fromNormalised(event.tfinger.x, event.tfinger.y),
            time, out);
      return;
    case SDL_FINGERUP:
      if (!touching_ || finger_ != event.tfinger.fingerId) return;
      touch(TSInputEvent::TouchUp, mapping_.fromNormalised(event.tfinger.x, event.tfinger.y), time,
            out);
      return;
    case SDL_TEXTINPUT: {
      TSInputEvent e = TSInputEvent::at(TSInputEvent::Text, time);
      e.text = event.text.text;
      out->push_back(e);
      return;
    }
    case SDL_KEYDOWN:
      // Typed characters come separately as text events, so one press of the space bar can give
      // both a key and a text event.
      if (const auto key = keyOf(event.key.keysym.sym)) {
        TSInputEvent e = TSInputEvent::at(TSInputEvent::KeyDown, time);
        e.key = *key;
        e.repeat = event.key.repeat != 0;
        out->push_back(e);
      }
      return;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERAXISMOTION:
      // Devices coming and going are passed on too, not just presses; an event that yields no key
      // adds nothing to `out`.
      if (const auto key = gamepads_.keyForEvent(event)) {
        TSInputEvent e = TSInputEvent::at(TSInputEvent::KeyDown, time);
        e.key = *key;
        out->push_back(e);
      }
      return;
    case SDL_QUIT:
      out->push_back(TSInputEvent::at(TSInputEvent::Close, time));
      return;
    case SDL_WINDOWEVENT:
      break;
    default:
      return;
  }
  switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_LEAVE:
      // The cancel goes out before FocusLost and carries a default point, not a real position. It
      // also clears `touching_`, so a mouse that leaves with its button held and comes back moves
      // nothing until it is pressed again.
      if (touching_) touch(TSInputEvent::TouchCancel, {}, time, out);
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        out->push_back(TSInputEvent::at(TSInputEvent::FocusLost, time));
      return;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      out->push_back(TSInputEvent::at(TSInputEvent::FocusGained, time));
      return;
    case SDL_WINDOWEVENT_MINIMIZED:
      out->push_back(TSInputEvent::at(TSInputEvent::Minimized, time));
      return;
    case SDL_WINDOWEVENT_RESTORED:
      out->push_back(TSInputEvent::at(TSInputEvent::Restored, time));
      return;
    // SDL follows the closing of the last window with a quit event, so Close can arrive twice for
    // one click.
    case SDL_WINDOWEVENT_CLOSE:
      out->push_back(TSInputEvent::at(TSInputEvent::Close, time));
      return;
    default:
      return;
  }
}
