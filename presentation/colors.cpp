// Whole-number colours and the interface palette.
#include "presentation/colors.h"

#include <cmath>

namespace {

float fraction(uint32_t component) {
  return static_cast<float>(component) / 255.0f;
}

// Truncation toward zero, not rounding; the product is taken in double, as the component would
// be read back from a platform colour, and every n / 255 made above returns n.
int32_t wholeComponent(float value) {
  return static_cast<int32_t>(static_cast<double>(value) * 255.0);
}

}  // namespace

TSColor colorWithR(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha) {
  return {fraction(red), fraction(green), fraction(blue), fraction(alpha)};
}

TSColor colorWithR(uint32_t red, uint32_t green, uint32_t blue) {
  return colorWithR(red, green, blue, 255);
}

bool getIntegerRed(const TSColor& color, int32_t* red, int32_t* green, int32_t* blue,
                   int32_t* alpha) {
  if (std::isnan(color.red) || std::isnan(color.green) || std::isnan(color.blue) ||
      std::isnan(color.alpha)) {
    return false;
  }
  if (red) *red = wholeComponent(color.red);
  if (green) *green = wholeComponent(color.green);
  if (blue) *blue = wholeComponent(color.blue);
  if (alpha) *alpha = wholeComponent(color.alpha);
  return true;
}

TSColor TSGrayTextColor() {
  return colorWithR(118, 118, 118);
}
TSColor TSFillBarBackgroundColor() {
  return colorWithR(170, 203, 221);
}
TSColor TSFillBarColor() {
  return colorWithR(3, 168, 255);
}
TSColor TSShadeColor() {
  return colorWithR(123, 123, 123, 40);
}
TSColor TSDarkTextColor() {
  return colorWithR(48, 48, 48);
}
