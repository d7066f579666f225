// Time curves and running animations of view properties (centre, alpha, rotation).
#pragma once

#include <functional>

#include "engine/geometry.h"

/// The curve that turns elapsed time into progress.
enum TSViewAnimationCurve : int {
  TSViewAnimationCurveEaseInOut = 0,  ///< the default curve
  TSViewAnimationCurveEaseIn = 1,
  TSViewAnimationCurveEaseOut = 2,
  TSViewAnimationCurveLinear = 3,
};

/// How an animation runs: its duration, delay and curve, or a spring.
struct TSViewAnimationOptions {
  double duration = 0.25;
  double delay = 0;
  TSViewAnimationCurve curve = TSViewAnimationCurveEaseInOut;
  bool spring = false;        ///< use the spring below instead of the curve
  float dampingRatio = 1;     ///< 1 settles without overshoot, less oscillates
  float initialVelocity = 0;  ///< in distances per second at the start
};

/// Options of a curve animation.
inline TSViewAnimationOptions TSAnimation(
    double duration, double delay = 0, TSViewAnimationCurve curve = TSViewAnimationCurveEaseInOut) {
  return {duration, delay, curve, false, 1, 0};
}

/// Options of a spring animation.
inline TSViewAnimationOptions TSSpringAnimation(double duration, double delay, float damping,
                                                float velocity) {
  return {duration, delay, TSViewAnimationCurveEaseInOut, true, damping, velocity};
}

/// Progress (0 at the start, 1 at the end) of a curve at time fraction t in [0, 1].
double TSViewCurveProgress(TSViewAnimationCurve curve, double t);

/// Progress of a damped spring at time fraction t in [0, 1]; exactly 1 at t = 1.
double TSViewSpringProgress(float dampingRatio, float initialVelocity, double duration, double t);

/// The animatable properties of a view.
enum TSViewProperty : int { TSViewPropertyCenter, TSViewPropertyAlpha, TSViewPropertyRotation };

/// One property of one view moving from a value to a value; the view steps it every frame.
struct TSViewAnimation {
  TSViewProperty property = TSViewPropertyCenter;
  TSPoint fromPoint, toPoint;
  float fromValue = 0, toValue = 0;
  TSViewAnimationOptions options;
  double elapsed = 0;
  std::function<void(bool finished)> completion;

  /// Progress at the current elapsed time, or -1 while still in the delay.
  double progress() const;
  /// True once the delay and the duration have passed.
  bool isDone() const { return elapsed >= options.delay + options.duration; }
};
