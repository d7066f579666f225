// A colour as single-precision fractions from 0 to 1, the form the scene graph works in.
#pragma once

/// Red, green, blue and alpha, each a fraction from 0 to 1.
struct TSColor {
  float red = 0;
  float green = 0;
  float blue = 0;
  float alpha = 1;
  friend bool operator==(const TSColor&, const TSColor&) = default;

  static TSColor white() { return {1, 1, 1, 1}; }
  static TSColor black() { return {0, 0, 0, 1}; }
  static TSColor clear() { return {0, 0, 0, 0}; }
};
