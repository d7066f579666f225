// A 2-D affine transform, the value the renderer accumulates down the node tree.
#pragma once

#include "engine/geometry.h"

/// x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct TSAffine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  /// The transform from a node's own space to its parent's: translate, rotate, then scale.
  static TSAffine forNode(TSPoint position, float rotation, float xScale, float yScale);
  /// Scene points to window points: TSViewPointFromScene as a transform.
  static TSAffine sceneToView(float sceneHeight);
  /// Scene points to pixels: sceneToView, then `pixelsPerPoint` pixels a point.
  static TSAffine sceneToPixels(float sceneHeight, float pixelsPerPoint);

  TSPoint apply(TSPoint p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  /// This transform applied after `inner`: (this * inner)(p) = this(inner(p)).
  TSAffine operator*(const TSAffine& inner) const;
};
