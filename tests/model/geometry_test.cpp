// Slot geometry on both device classes.
#include <gtest/gtest.h>

#include <cmath>

#include "model/slot_geometry.h"
#include "model_fixtures.h"

TEST(Geometry, Phone) {
  const TSDeviceClass phone = TSDeviceClassPhone;
  EXPECT_EQ(slotSize(phone), 53.0f);
  EXPECT_EQ(columnsNumber(phone), 6.0f);
  EXPECT_EQ(TSGameBoard::boardWidth(phone), 320.0f);
  EXPECT_EQ(positionOfSlot(phone, kNoSlot), (TSPoint{27.5f, 27.5f}));
  EXPECT_EQ(positionOfSlot(phone, {0, 0}), (TSPoint{27.5f, 27.5f}));
  EXPECT_EQ(positionOfSlot(phone, {5, 9}), (TSPoint{292.5f, 504.5f}));
  // Only both fields at 0xFFFFFFFF mean no slot; one alone is a far-away slot.
  EXPECT_EQ(positionOfSlot(phone, {0xFFFFFFFFu, 0}).y, 27.5f);
  EXPECT_GT(positionOfSlot(phone, {0xFFFFFFFFu, 0}).x, 1e9f);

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
    EXPECT_EQ(slotOfPosition(phone, c.point), c.slot) << c.point.x << ", " << c.point.y;
  }
  EXPECT_EQ(snappedPosition(phone, {60, 60}), (TSPoint{80.5f, 80.5f}));
  // Non-finite points land in a slot instead of an undefined conversion.
  EXPECT_EQ(slotOfPosition(phone, {NAN, -INFINITY}), (SlotPosition{0, 0}));
  EXPECT_EQ(slotOfPosition(phone, {10, INFINITY}).y, 0xFFFFFFFFu);
}

TEST(Geometry, Tablet) {
  const TSDeviceClass tablet = TSDeviceClassTablet;
  EXPECT_EQ(slotSize(tablet), 55.0f);
  EXPECT_EQ(slotEdge(tablet), 110.0f);
  EXPECT_EQ(columnsNumber(tablet), 7.0f);
  EXPECT_EQ(TSGameBoard::boardWidth(tablet), 768.0f);
  EXPECT_EQ(positionOfSlot(tablet, kNoSlot), (TSPoint{54, 54}));
  EXPECT_EQ(positionOfSlot(tablet, {6, 8}), (TSPoint{714, 934}));
  EXPECT_EQ(slotOfPosition(tablet, {769, 1000}), (SlotPosition{6, 9}));
  EXPECT_EQ(slotOfPosition(tablet, {770, 1000}), (SlotPosition{0, 9}));
  EXPECT_EQ(snappedPosition(tablet, {115, 5}), (TSPoint{164, 54}));
}
