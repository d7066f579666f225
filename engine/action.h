// Actions: things a node does over time (fades, moves, waits, callbacks and their sequences).
// An action is an immutable description; running it makes a run object that the node keeps, so
// one action may run many times, on many nodes at once.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/color.h"
#include "engine/geometry.h"

class TSNode;

/// How an action's progress follows time.
enum TSActionTimingMode : int32_t {
  TSActionTimingLinear = 0,
  TSActionTimingEaseIn = 1,
  TSActionTimingEaseOut = 2,
  TSActionTimingEaseInEaseOut = 3,
};

/// Maps linear progress t in [0, 1] to eased progress; the one place the curves live.
double TSActionTimingCurve(TSActionTimingMode mode, double t);

/// What a run may look at while it advances.
struct TSActionContext {
  /// The node the action runs on.
  TSNode& node;
  /// Set when the node's actions were removed mid-step; runs stop at the next child.
  bool cancelled = false;
};

/// The per-run state of an action.
class TSActionRun {
 public:
  virtual ~TSActionRun() = default;
  /// Advances by dt seconds; returns the time left over once the run has finished (0 or more),
  /// or a negative number while it still runs.
  virtual double advance(TSActionContext& context, double dt) = 0;
};

/// An action description, shared through std::shared_ptr.
class TSAction {
 public:
  virtual ~TSAction() = default;

  /// Does nothing for a while.
  static std::shared_ptr<TSAction> waitForDuration(double duration);
  /// Alpha to 1.
  static std::shared_ptr<TSAction> fadeInWithDuration(double duration);
  /// Alpha to 0.
  static std::shared_ptr<TSAction> fadeOutWithDuration(double duration);
  static std::shared_ptr<TSAction> fadeAlphaTo(float alpha, double duration);
  static std::shared_ptr<TSAction> moveTo(TSPoint position, double duration);
  /// Adds a displacement over time (several moves add up).
  static std::shared_ptr<TSAction> moveBy(TSVector delta, double duration);
  /// Both scales to one value.
  static std::shared_ptr<TSAction> scaleTo(float scale, double duration);
  /// Adds a rotation in radians over time.
  static std::shared_ptr<TSAction> rotateByAngle(float radians, double duration);
  /// Fades a sprite's colour and colour blend factor to the given ones; other nodes are untouched.
  static std::shared_ptr<TSAction> colorizeWithColor(TSColor color, float blendFactor,
                                                     double duration);
  /// Instant: removes the node from its parent.
  static std::shared_ptr<TSAction> removeFromParent();
  /// Instant: calls a function.
  static std::shared_ptr<TSAction> runBlock(std::function<void()> block);
  /// Calls `step(node, elapsed)` every pass with elapsed in [0, duration]; the last call gets
  /// exactly `duration` (a duration of 0 makes one call with 0).
  static std::shared_ptr<TSAction> customActionWithDuration(
      double duration, std::function<void(TSNode&, double)> step);
  /// Runs the actions one after another; time left over by one goes to the next in the same pass.
  static std::shared_ptr<TSAction> sequence(std::vector<std::shared_ptr<TSAction>> actions);
  /// Runs an action again and again, never finishing.
  static std::shared_ptr<TSAction> repeatActionForever(std::shared_ptr<TSAction> action);

  /// Length in seconds (a sequence: the sum; repeat forever: infinity).
  double duration() const { return duration_; }
  TSActionTimingMode timingMode() const { return timingMode_; }
  /// Set before the action first runs; a run reads it when it starts. It shapes the timed
  /// actions (fades, moves, scales, rotations, colourising, custom) and a sequence as a whole
  /// (its children get eased time); a repeat passes time to its child unchanged.
  void setTimingMode(TSActionTimingMode mode) { timingMode_ = mode; }

  /// A new run of this action on a node.
  virtual std::unique_ptr<TSActionRun> makeRun() const = 0;

 protected:
  explicit TSAction(double duration) : duration_(duration) {}

 private:
  double duration_;
  TSActionTimingMode timingMode_ = TSActionTimingLinear;
};
