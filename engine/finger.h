// One finger on the screen as the touch dispatcher sees it: the one adapter from a finger's
// down, moves and lift (the window's, the headless driver's and so a replay's) to a TSTouch.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/geometry.h"
#include "engine/touch.h"

/// At most one touch at a time, with identifiers counted from 1.
class TSFinger {
 public:
  /// A finger whose touches go to `dispatcher`, which must outlive it.
  explicit TSFinger(TSTouchDispatcher& dispatcher) : dispatcher_(&dispatcher) {}

  /// The finger goes down at a scene point; false, and nothing sent, while it is already down.
  bool down(TSPoint point, double time);
  /// The finger moves to a point (sent even when it stays where it was).
  void move(TSPoint point, double time);
  /// The finger lifts at a point; a point other than its last is taken without a move.
  void up(TSPoint point, double time);
  /// The touch is cancelled.
  void cancel();
  /// Sends the next touches to another dispatcher (a new game's); call while the finger is up.
  void sendTo(TSTouchDispatcher& dispatcher) { dispatcher_ = &dispatcher; }

  bool isDown() const { return touch_ != nullptr; }
  /// Where the finger is; only while it is down.
  TSPoint location() const { return touch_ ? touch_->location() : TSPoint{}; }

 private:
  TSTouchDispatcher* dispatcher_;
  std::shared_ptr<TSTouch> touch_;
  uint64_t nextIdentifier_ = 1;
};
