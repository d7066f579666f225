// Turns the frame loop's touch events into engine touches for the touch dispatcher.
#include "platform/sdl/input_translator.h"

TSInputTranslator::TSInputTranslator(TSTouchDispatcher& dispatcher) : finger_(dispatcher) {}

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
  finger_.down(point, time);
}

// A move to where the finger already is tells the scene nothing.
void TSInputTranslator::drag(TSPoint point, double time) {
  if (!finger_.isDown() || finger_.location() == point) return;
  finger_.move(point, time);
}

void TSInputTranslator::release(TSPoint point, double time) {
  if (!finger_.isDown()) return;
  drag(point, time);
  finger_.up(point, time);
}

void TSInputTranslator::cancel(double time) {
  (void)time;
  finger_.cancel();
}
