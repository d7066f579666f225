// Geometry of the view toolkit: points in a view's own coordinates, origin top-left, y down.
#pragma once

#include "engine/geometry.h"

/// A view rectangle: top-left corner and size, y growing downwards.
struct TSViewRect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
  friend bool operator==(const TSViewRect&, const TSViewRect&) = default;

  /// The centre of the rectangle.
  TSPoint center() const { return {x + width / 2, y + height / 2}; }
  /// True when the point lies inside (edges included on the top-left side).
  bool contains(TSPoint p) const {
    return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
  }
};

/// A rectangle of the given size centred on a point.
inline TSViewRect TSViewRectCentered(TSPoint c, TSSize s) {
  return {c.x - s.width / 2, c.y - s.height / 2, s.width, s.height};
}
