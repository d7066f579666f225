// Touches and the dispatcher that offers them to prioritised, claiming handlers.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/geometry.h"

class TSNode;

/// One finger on the screen, from began to ended; locations are in scene points.
class TSTouch {
 public:
  TSTouch(uint64_t identifier, TSPoint location, double timestamp);

  /// Stable for the life of the touch.
  uint64_t identifier() const { return identifier_; }
  TSPoint location() const { return location_; }
  TSPoint previousLocation() const { return previousLocation_; }
  /// Seconds of the platform clock at the last change.
  double timestamp() const { return timestamp_; }
  /// Moves the touch: the old location becomes the previous one.
  void moveTo(TSPoint location, double timestamp);

  /// The location in a node's space (the node is expected in the touch's scene).
  TSPoint locationInNode(const TSNode& node) const;
  TSPoint previousLocationInNode(const TSNode& node) const;

 private:
  uint64_t identifier_;
  TSPoint location_;
  TSPoint previousLocation_;
  double timestamp_;
};

/// A handler of touches. touchBegan's answer claims the touch: only claimed touches reach the
/// other three.
class TSTouchDelegate {
 public:
  virtual ~TSTouchDelegate() = default;
  virtual bool touchBegan(const TSTouch& touch) = 0;
  virtual void touchMoved(const TSTouch& touch) { (void)touch; }
  virtual void touchEnded(const TSTouch& touch) { (void)touch; }
  virtual void touchCancelled(const TSTouch& touch) { (void)touch; }
};

/// Offers each new touch to its handlers in ascending priority, the most recently added first
/// among equal priorities; a claim gets the rest of that touch, a swallowing claim hides it from
/// the handlers after. Handlers are held weakly, so a dead one is skipped.
class TSTouchDispatcher {
 public:
  /// The dispatcher the game and the platform share.
  static TSTouchDispatcher& sharedDispatcher();
  TSTouchDispatcher() = default;

  /// Registers a handler (again: its old registration is replaced).
  void addTargetedDelegate(const std::shared_ptr<TSTouchDelegate>& delegate, int priority,
                           bool swallowsTouches);
  /// Unregisters a handler; it gets no more calls, even in the dispatch under way.
  void removeDelegate(const TSTouchDelegate* delegate);
  void removeDelegate(const std::shared_ptr<TSTouchDelegate>& delegate) {
    removeDelegate(delegate.get());
  }
  /// Unregisters every handler.
  void removeAllDelegates();

  void touchesBegan(const std::vector<std::shared_ptr<TSTouch>>& touches);
  void touchesMoved(const std::vector<std::shared_ptr<TSTouch>>& touches);
  void touchesEnded(const std::vector<std::shared_ptr<TSTouch>>& touches);
  void touchesCancelled(const std::vector<std::shared_ptr<TSTouch>>& touches);

 private:
  struct Handler {
    std::weak_ptr<TSTouchDelegate> delegate;
    const TSTouchDelegate* key;
    int priority;
    bool swallows;
    uint64_t order;  // registration counter: higher is more recent
    bool removed = false;
  };
  struct Claim {
    uint64_t touch;
    std::shared_ptr<Handler> handler;
  };
  enum class Phase { moved, ended, cancelled };
  void dispatchClaimed(const std::vector<std::shared_ptr<TSTouch>>& touches, Phase phase);

  std::vector<std::shared_ptr<Handler>> handlers_;  // in offering order
  std::vector<Claim> claims_;
  uint64_t nextOrder_ = 0;
};
