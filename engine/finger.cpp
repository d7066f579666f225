// One finger's touches, sent to the dispatcher.
#include "engine/finger.h"

bool TSFinger::down(TSPoint point, double time) {
  if (touch_) return false;
  touch_ = std::make_shared<TSTouch>(nextIdentifier_++, point, time);
  dispatcher_->touchesBegan({touch_});
  return true;
}

void TSFinger::move(TSPoint point, double time) {
  if (!touch_) return;
  touch_->moveTo(point, time);
  dispatcher_->touchesMoved({touch_});
}

void TSFinger::up(TSPoint point, double time) {
  if (!touch_) return;
  // Cleared first, so a handler that puts a finger down again is not mistaken for this one.
  auto touch = std::move(touch_);
  if (point != touch->location()) touch->moveTo(point, time);
  dispatcher_->touchesEnded({touch});
}

void TSFinger::cancel() {
  if (!touch_) return;
  auto touch = std::move(touch_);
  dispatcher_->touchesCancelled({touch});
}
