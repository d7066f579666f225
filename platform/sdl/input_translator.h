// Turns the frame loop's touch events into engine touches for the touch dispatcher: one touch
// at a time, began, moved, ended or cancelled.
#pragma once

#include <memory>

#include "engine/finger.h"
#include "engine/frame_client.h"
#include "engine/touch.h"

/// Feeds the dispatcher from input events or from presses made in code.
class TSInputTranslator {
 public:
  explicit TSInputTranslator(TSTouchDispatcher& dispatcher);

  /// Handles one input event; returns true when it was a touch.
  bool handleEvent(const TSInputEvent& event);

  /// A finger goes down; ignored while a touch is under way.
  void press(TSPoint point, double time);
  /// The finger moves; ignored without a touch (or when it does not move).
  void drag(TSPoint point, double time);
  /// The finger lifts (after a move to `point` if it moved).
  void release(TSPoint point, double time);
  /// The touch under way is cancelled.
  void cancel(double time);
  /// True while a touch is under way.
  bool isTouching() const { return finger_.isDown(); }

 private:
  TSFinger finger_;
};
