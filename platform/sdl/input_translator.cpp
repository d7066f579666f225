// Turns mouse and finger events into engine touches for the touch dispatcher.
#include "platform/sdl/input_translator.h"

#include <SDL.h>

TSInputTranslator::TSInputTranslator(TSTouchDispatcher& dispatcher, TSPointMapping mapping)
    : dispatcher_(dispatcher), mapping_(std::move(mapping)) {}

bool TSInputTranslator::handleEvent(const SDL_Event& event, double time) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      // Touch screens also send mouse events; the finger events already carry those.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
        return false;
      }
      if (!touch_) {
        press(mapping_.fromWindow(event.button.x, event.button.y), time);
        finger_ = -1;
      }
      return true;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID || !touch_ || finger_ != -1) return false;
      drag(mapping_.fromWindow(event.motion.x, event.motion.y), time);
      return true;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
          !touch_ || finger_ != -1) {
        return false;
      }
      release(mapping_.fromWindow(event.button.x, event.button.y), time);
      return true;
    case SDL_FINGERDOWN:
      if (!touch_) {
        press(mapping_.fromNormalised(event.tfinger.x, event.tfinger.y), time);
        finger_ = event.tfinger.fingerId;
      }
      return true;
    case SDL_FINGERMOTION:
      if (!touch_ || finger_ != event.tfinger.fingerId) return false;
      drag(mapping_.fromNormalised(event.tfinger.x, event.tfinger.y), time);
      return true;
    case SDL_FINGERUP:
      if (!touch_ || finger_ != event.tfinger.fingerId) return false;
      release(mapping_.fromNormalised(event.tfinger.x, event.tfinger.y), time);
      return true;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
          event.window.event == SDL_WINDOWEVENT_LEAVE) {
        cancel(time);
        return true;
      }
      return false;
    default:
      return false;
  }
}

void TSInputTranslator::press(TSPoint point, double time) {
  if (touch_) return;
  finger_ = -1;
  touch_ = std::make_shared<TSTouch>(nextIdentifier_++, point, time);
  auto touch = touch_;
  dispatcher_.touchesBegan({touch});
}

void TSInputTranslator::drag(TSPoint point, double time) {
  if (!touch_ || touch_->location() == point) return;
  auto touch = touch_;
  touch->moveTo(point, time);
  dispatcher_.touchesMoved({touch});
}

void TSInputTranslator::release(TSPoint point, double time) {
  if (!touch_) return;
  drag(point, time);
  // Cleared first, so a handler that starts a new press is not mistaken for this touch.
  auto touch = std::move(touch_);
  dispatcher_.touchesEnded({touch});
}

void TSInputTranslator::cancel(double time) {
  (void)time;
  if (!touch_) return;
  auto touch = std::move(touch_);
  dispatcher_.touchesCancelled({touch});
}
