// The look the toolkit's cards and sheets share: colours and the two font weights.
#pragma once

#include "engine/color.h"

/// Look shared by the toolkit's modal cards and sheets.
struct TSUIStyle {
  static TSColor accent() { return {0.01f, 0.66f, 1.0f, 1}; }          ///< the fill bar's blue
  static TSColor text() { return {0.19f, 0.19f, 0.19f, 1}; }           ///< dark text
  static TSColor secondaryText() { return {0.46f, 0.46f, 0.46f, 1}; }  ///< grey text
  static TSColor dimmer() { return {0, 0, 0, 0.38f}; }
  static TSColor card() { return TSColor::white(); }
  static TSColor field() { return {0.94f, 0.95f, 0.97f, 1}; }
  static TSColor warning() { return {0.85f, 0.22f, 0.16f, 1}; }  ///< what went wrong
  /// Around the screens when the window's shape differs from theirs: dark, so the white
  /// board's edges (where rows wrap around) stand out.
  static TSColor letterbox() { return {0.13f, 0.14f, 0.17f, 1}; }
  /// The least height, in phone points, over which a control takes touches: 44 CSS pixels on
  /// the narrowest phone page (the 320-point scene 360 CSS pixels wide).
  static float minimumTouchHeight() { return 40; }
  static const char* thinFont() { return "HelveticaNeue-UltraLight"; }
  static const char* mediumFont() { return "HelveticaNeue-Medium"; }
};
