// Turns the frame loop's touch events into engine touches for the touch dispatcher.
#include "platform/sdl/input_translator.h"

// Touch events are turned from window points into scene points and drive one TSFinger, which
// reports to the dispatcher. handleEvent picks the step by event kind, while press, drag and
// release can also be called directly with scene points. The finger holds the touch state, so drag
// and release ask it first and do nothing without a touch under way.
TSInputTranslator::TSInputTranslator(TSTouchDispatcher& dispatcher, float sceneHeight)
    : finger_(dispatcher), sceneHeight_(sceneHeight) {}

TSPoint TSInputTranslator::scenePoint(const TSInputEvent& event) const {
  return TSScenePointFromView(event.point, sceneHeight_);
}

// True means the event was a touch kind, even if the finger ignored it.
bool TSInputTranslator::handleEvent(const TSInputEvent& event) {
  switch (event.kind) {
    case TSInputEvent::TouchDown:
      press(scenePoint(event), event.time);
      return true;
    case TSInputEvent::TouchMove:
      drag(scenePoint(event), event.time);
      return true;
    case TSInputEvent::TouchUp:
      release(scenePoint(event), event.time);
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

// Goes through drag first, so a changed position is reported as a move before the lift.
void TSInputTranslator::release(TSPoint point, double time) {
  if (!finger_.isDown()) return;
  drag(point, time);
  finger_.up(point, time);
}

void TSInputTranslator::cancel(double time) {
  (void)time;
  finger_.cancel();
}
