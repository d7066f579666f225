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
  /// True when the two rectangles share some area.
  bool intersects(const TSViewRect& o) const {
    return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
  }
  /// The area the two share (empty, at this corner, when none).
  TSViewRect intersection(const TSViewRect& o) const {
    const float left = x > o.x ? x : o.x, top = y > o.y ? y : o.y;
    const float right = x + width < o.x + o.width ? x + width : o.x + o.width;
    const float bottom = y + height < o.y + o.height ? y + height : o.y + o.height;
    if (right <= left || bottom <= top) return {left, top, 0, 0};
    return {left, top, right - left, bottom - top};
  }
};

/// A rectangle of the given size centred on a point.
inline TSViewRect TSViewRectCentered(TSPoint c, TSSize s) {
  return {c.x - s.width / 2, c.y - s.height / 2, s.width, s.height};
}
