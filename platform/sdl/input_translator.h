// Turns mouse and finger events into engine touches for the touch dispatcher: one touch at a
// time, began, moved, ended; a lost focus or a mouse leaving the window cancels it.
#pragma once

#include <functional>
#include <memory>

#include "engine/touch.h"

union SDL_Event;

/// How window positions become scene points.
struct TSPointMapping {
  std::function<TSPoint(float x, float y)> fromWindow;        ///< mouse positions
  std::function<TSPoint(float nx, float ny)> fromNormalised;  ///< finger positions (0 to 1)
};

/// Feeds the dispatcher from SDL events or from scripted presses.
class TSInputTranslator {
 public:
  TSInputTranslator(TSTouchDispatcher& dispatcher, TSPointMapping mapping);

  /// Handles one SDL event at a platform time in seconds; returns true when it was input.
  bool handleEvent(const SDL_Event& event, double time);

  /// A finger goes down; ignored while a touch is under way.
  void press(TSPoint point, double time);
  /// The finger moves; ignored without a touch (or when it does not move).
  void drag(TSPoint point, double time);
  /// The finger lifts (after a move to `point` if it moved).
  void release(TSPoint point, double time);
  /// The touch under way is cancelled.
  void cancel(double time);
  /// True while a touch is under way.
  bool isTouching() const { return touch_ != nullptr; }

 private:
  TSTouchDispatcher& dispatcher_;
  TSPointMapping mapping_;
  std::shared_ptr<TSTouch> touch_;
  int64_t finger_ = -1;  // the SDL finger that owns the touch, or -1 for the mouse
  uint64_t nextIdentifier_ = 1;
};
