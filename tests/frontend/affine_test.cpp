// The node transform: translate, rotate, scale, composed parent over child.
#include "platform/sdl/affine.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

void expectPoint(TSPoint actual, TSPoint expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4);
  EXPECT_NEAR(actual.y, expected.y, 1e-4);
}

TEST(Affine, NodeTransformScalesThenRotatesThenMoves) {
  const auto m = TSAffine::forNode({10, 20}, std::numbers::pi_v<float> / 2, 2, 3);
  expectPoint(m.apply({1, 0}), {10, 22});  // x scaled by 2, then turned to +y
  expectPoint(m.apply({0, 1}), {7, 20});   // y scaled by 3, then turned to -x
}

TEST(Affine, CompositionAppliesTheInnerFirst) {
  const auto parent = TSAffine::forNode({100, 0}, 0, 2, 2);
  const auto child = TSAffine::forNode({5, 5}, std::numbers::pi_v<float>, 1, 1);
  expectPoint((parent * child).apply({1, 0}), parent.apply(child.apply({1, 0})));
  expectPoint((parent * child).apply({1, 0}), {108, 10});
}

// The drawing takes the same turn as a touch: a scene point is drawn at the window point whose
// touch reaches the scene there.
TEST(Affine, ScenePointsBecomePixelsFromTheTopLeft) {
  const auto m = TSAffine::sceneToPixels(568, 2);
  expectPoint(m.apply({0, 0}), {0, 1136});
  expectPoint(m.apply({320, 568}), {640, 0});
  for (const TSPoint p : {TSPoint{0, 0}, TSPoint{13.5f, 400.25f}, TSPoint{320, 568}}) {
    const TSPoint inWindow = TSViewPointFromScene(p, 568);
    EXPECT_EQ(TSAffine::sceneToView(568).apply(p), inWindow);
    EXPECT_EQ(TSScenePointFromView(inWindow, 568), p);
    expectPoint(m.apply(p), {inWindow.x * 2, inWindow.y * 2});
  }
}

}  // namespace
