// Colours given as whole numbers 0 to 255, and the fixed palette of the interface.
#pragma once

#include <cstdint>

#include "engine/color.h"

/// The colour with each component value / 255, computed in single precision.
TSColor colorWithR(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha);
/// `colorWithR` with alpha 255.
TSColor colorWithR(uint32_t red, uint32_t green, uint32_t blue);
/// Writes each component * 255, truncated toward zero, and returns true; writes nothing and
/// returns false when a component is not a number.
bool getIntegerRed(const TSColor& color, int32_t* red, int32_t* green, int32_t* blue,
                   int32_t* alpha);

/// 118, 118, 118: labels of the heads-up display, the extra-score label.
TSColor TSGrayTextColor();
/// 170, 203, 221: background of the fill bar.
TSColor TSFillBarBackgroundColor();
/// 3, 168, 255: the fill bar.
TSColor TSFillBarColor();
/// 123, 123, 123 at alpha 40: the extra-score background and the row highlight.
TSColor TSShadeColor();
/// 48, 48, 48: score pop-ups.
TSColor TSDarkTextColor();
