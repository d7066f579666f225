// Slot geometry on both device classes.
#include <gtest/gtest.h>

#include <cmath>

#include "model/slot_geometry.h"
#include "model_fixtures.h"

TEST(Geometry, Phone) {
  DeviceScope phone(TSDeviceClassPhone);
  EXPECT_EQ(slotSize(), 53.0f);
  EXPECT_EQ(columnsNumber(), 6.0f);
  EXPECT_EQ(TSGameBoard::boardWidth(), 320.0f);
  EXPECT_EQ(positionOfSlot(kNoSlot), (TSPoint{27.5f, 27.5f}));
  EXPECT_EQ(positionOfSlot({0, 0}), (TSPoint{27.5f, 27.5f}));
  EXPECT_EQ(positionOfSlot({5, 9}), (TSPoint{292.5f, 504.5f}));
  // Only both fields at 0xFFFFFFFF mean no slot; one alone is a far-away slot.
  EXPECT_EQ(positionOfSlot({0xFFFFFFFFu, 0}).y, 27.5f);
  EXPECT_GT(positionOfSlot({0xFFFFFFFFu, 0}).x, 1e9f);

  struct Case {
    TSPoint point;
    SlotPosition slot;
  };
  const Case cases[] = {
      {{330, 10}, {0, 0}},  // past the last column wraps to column 0
      {{-5, -5}, {0, 0}},   // negative clamps to 0
      {{60, 60}, {1, 1}},       {{52.99f, 53}, {0, 1}},
      {{317.9f, 600}, {5, 11}},  // no margin is taken off before dividing
      {{318, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(slotOfPosition(c.point), c.slot) << c.point.x << ", " << c.point.y;
  }
  EXPECT_EQ(snappedPosition({60, 60}), (TSPoint{80.5f, 80.5f}));
  // Non-finite points land in a slot instead of an undefined conversion.
  EXPECT_EQ(slotOfPosition({NAN, -INFINITY}), (SlotPosition{0, 0}));
  EXPECT_EQ(slotOfPosition({10, INFINITY}).y, 0xFFFFFFFFu);
}

TEST(Geometry, Tablet) {
  DeviceScope tablet(TSDeviceClassTablet);
  EXPECT_EQ(slotSize(), 55.0f);
  EXPECT_EQ(slotEdge(), 110.0f);
  EXPECT_EQ(columnsNumber(), 7.0f);
  EXPECT_EQ(TSGameBoard::boardWidth(), 768.0f);
  EXPECT_EQ(positionOfSlot(kNoSlot), (TSPoint{54, 54}));
  EXPECT_EQ(positionOfSlot({6, 8}), (TSPoint{714, 934}));
  EXPECT_EQ(slotOfPosition({769, 1000}), (SlotPosition{6, 9}));
  EXPECT_EQ(slotOfPosition({770, 1000}), (SlotPosition{0, 9}));
  EXPECT_EQ(snappedPosition({115, 5}), (TSPoint{164, 54}));
}
