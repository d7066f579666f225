// A 2-D affine transform.
#include "platform/sdl/affine.h"

#include <cmath>

TSAffine TSAffine::forNode(TSPoint position, float rotation, float xScale, float yScale) {
  const float cosine = std::cos(rotation);
  const float sine = std::sin(rotation);
  // Scaling comes before rotation: a quarter turn with xScale 2 takes (1, 0) to about (0, 2), then
  // adds the position.
  return {cosine * xScale, sine * xScale, -sine * yScale, cosine * yScale, position.x, position.y};
}

TSAffine TSAffine::sceneToView(float sceneHeight) {
  return {1, 0, 0, -1, 0, sceneHeight};
}

TSAffine TSAffine::sceneToPixels(float sceneHeight, float pixelsPerPoint) {
  // The right factor applies first. Swapped, the flip's height offset would stay in points, not
  // pixels.
  return TSAffine{pixelsPerPoint, 0, 0, pixelsPerPoint, 0, 0} * sceneToView(sceneHeight);
}

TSAffine TSAffine::operator*(const TSAffine& m) const {
  // The inner translation passes through this matrix before tx and ty are added.
  return {a * m.a + c * m.b, b * m.a + d * m.b,        a * m.c + c * m.d,
          b * m.c + d * m.d, a * m.tx + c * m.ty + tx, b * m.tx + d * m.ty + ty};
}
