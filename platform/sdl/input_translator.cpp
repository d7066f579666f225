// Turns the frame loop's touch events into engine touches for the touch dispatcher.
#include "platform/sdl/input_translator.h"

TSInputTranslator::TSInputTranslator(TSTouchDispatcher& dispatcher) : dispatcher_(dispatcher) {}

bool TSInputTranslator::handleEvent(const TSInputEvent& event) {
  switch (event.kind) {
    case TSInputEvent::TouchDown:
      press(event.point, event.time);
      return true;
    case TSInputEvent::TouchMove:
      drag(event.point, event.time);
      return true;
    case TSInputEvent::TouchUp:
      release(event.point, event.time);
      return true;
    case TSInputEvent::TouchCancel:
      cancel(event.time);
      return true;
    default:
      return false;
  }
}

void TSInputTranslator::press(TSPoint point, double time) {
  if (touch_) return;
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
