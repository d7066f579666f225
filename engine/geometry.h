// Plain value types for scene geometry. Scene coordinates are points, origin bottom-left, y up;
// the game's arithmetic on them is single precision.
//
// Everything outside a scene counts from the top-left corner, y down: SDL's events, the frame
// loop's input events, the window, the screens' views. A point crosses from one to the other
// only where a scene is shown, through TSScenePointFromView and TSViewPointFromScene below.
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

/// A point of the view that shows a scene `sceneHeight` points tall (origin top-left, y down),
/// in the scene's points (origin bottom-left, y up).
inline TSPoint TSScenePointFromView(TSPoint viewPoint, float sceneHeight) {
  return {viewPoint.x, sceneHeight - viewPoint.y};
}
/// A scene point in the points of the view that shows it: the inverse of TSScenePointFromView.
inline TSPoint TSViewPointFromScene(TSPoint scenePoint, float sceneHeight) {
  return {scenePoint.x, sceneHeight - scenePoint.y};
}
