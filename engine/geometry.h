// Plain value types for scene geometry. Scene coordinates are points, origin bottom-left, y up;
// the game's arithmetic on them is single precision.
#pragma once

/// A point or a displacement in points.
struct TSPoint {
  float x = 0;
  float y = 0;
  friend bool operator==(const TSPoint&, const TSPoint&) = default;
};

/// A width and a height in points.
struct TSSize {
  float width = 0;
  float height = 0;
  friend bool operator==(const TSSize&, const TSSize&) = default;
};

/// A velocity or a force: dx, dy.
struct TSVector {
  float dx = 0;
  float dy = 0;
  friend bool operator==(const TSVector&, const TSVector&) = default;
};

/// An axis-aligned rectangle given by its bottom-left corner and its size.
struct TSRect {
  TSPoint origin;
  TSSize size;
  friend bool operator==(const TSRect&, const TSRect&) = default;
};

inline TSPoint TSPointMake(float x, float y) {
  return {x, y};
}
inline TSSize TSSizeMake(float w, float h) {
  return {w, h};
}
inline TSRect TSRectMake(float x, float y, float w, float h) {
  return {{x, y}, {w, h}};
}
