// Timing curves (cubic Béziers of the usual mobile presets) and the damped spring.
#include "platform/ui/view_animation.h"

#include <algorithm>
#include <cmath>

namespace {

// x or y of a cubic Bézier from (0,0) to (1,1) with control values p1, p2.
double bezier(double p1, double p2, double s) {
  const double u = 1 - s;
  return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
}

double bezierSlope(double p1, double p2, double s) {
  const double u = 1 - s;
  return 3 * u * u * p1 + 6 * u * s * (p2 - p1) + 3 * s * s * (1 - p2);
}

// Solves x(s) = t for s by Newton steps, falling back to bisection, then returns y(s).
double cubicTiming(double x1, double y1, double x2, double y2, double t) {
  double s = t;
  for (int i = 0; i < 8; ++i) {
    const double err = bezier(x1, x2, s) - t;
    const double slope = bezierSlope(x1, x2, s);
    if (std::fabs(err) < 1e-7) return bezier(y1, y2, s);
    if (std::fabs(slope) < 1e-6) break;
    s = std::clamp(s - err / slope, 0.0, 1.0);
  }
  double lo = 0, hi = 1;
  s = t;
  for (int i = 0; i < 40; ++i) {
    if (bezier(x1, x2, s) < t)
      lo = s;
    else
      hi = s;
    s = (lo + hi) / 2;
  }
  return bezier(y1, y2, s);
}

}  // namespace

double TSViewCurveProgress(TSViewAnimationCurve curve, double t) {
  t = std::clamp(t, 0.0, 1.0);
  if (t == 0 || t == 1) return t;
  switch (curve) {
    case TSViewAnimationCurveLinear:
      return t;
    case TSViewAnimationCurveEaseIn:
      return cubicTiming(0.42, 0, 1, 1, t);
    case TSViewAnimationCurveEaseOut:
      return cubicTiming(0, 0, 0.58, 1, t);
    case TSViewAnimationCurveEaseInOut:
      break;
  }
  return cubicTiming(0.42, 0, 0.58, 1, t);
}

double TSViewSpringProgress(float dampingRatio, float initialVelocity, double duration, double t) {
  t = std::clamp(t, 0.0, 1.0);
  if (t >= 1 || duration <= 0) return 1;
  const double zeta = std::clamp(static_cast<double>(dampingRatio), 0.05, 1.0);
  // Pick the stiffness so the envelope has decayed to a thousandth when the duration ends.
  const double omega = std::log(1000.0) / (zeta * duration);
  const double time = t * duration;
  const double v0 = initialVelocity;  // distances per second, towards the target
  if (zeta >= 1.0) {                  // critically damped: no overshoot
    return 1 - std::exp(-omega * time) * (1 + (omega - v0) * time);
  }
  const double wd = omega * std::sqrt(1 - zeta * zeta);
  const double envelope = std::exp(-zeta * omega * time);
  const double b = (zeta * omega - v0) / wd;
  return 1 - envelope * (std::cos(wd * time) + b * std::sin(wd * time));
}

double TSViewAnimation::progress() const {
  if (elapsed < options.delay) return -1;
  const double d = options.duration;
  const double t = d > 0 ? (elapsed - options.delay) / d : 1.0;
  if (options.spring)
    return TSViewSpringProgress(options.dampingRatio, options.initialVelocity, d, t);
  return TSViewCurveProgress(options.curve, t);
}
