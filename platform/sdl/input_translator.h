// Turns the frame loop's touch events, in window points, into engine touches on a scene that
// fills the window: one touch at a time, began, moved, ended or cancelled.
#pragma once

#include <memory>

#include "engine/finger.h"
#include "engine/frame_client.h"
#include "engine/touch.h"

/// Feeds the dispatcher from input events or from presses made in code.
class TSInputTranslator {
 public:
  /// Touches for `dispatcher` on a scene `sceneHeight` points tall.
  TSInputTranslator(TSTouchDispatcher& dispatcher, float sceneHeight);

  /// Handles one input event (window points); returns true when it was a touch.
  bool handleEvent(const TSInputEvent& event);

  /// A finger goes down at a scene point; ignored while a touch is under way.
  void press(TSPoint point, double time);
  /// The finger moves (scene points); ignored without a touch (or when it does not move).
  void drag(TSPoint point, double time);
  /// The finger lifts (after a move to `point` if it moved).
  void release(TSPoint point, double time);
  /// The touch under way is cancelled.
  void cancel(double time);
  /// True while a touch is under way.
  bool isTouching() const { return finger_.isDown(); }

 private:
  TSPoint scenePoint(const TSInputEvent& event) const;

  TSFinger finger_;
  float sceneHeight_;
};
