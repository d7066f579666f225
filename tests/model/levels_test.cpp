// The level table, the computed levels past it and the levels manager.
#include <gtest/gtest.h>

#include <numeric>

#include "model/levels.h"

namespace {
// Starting from 0u keeps the running total unsigned like the weights; the generic parameter lets
// arrays of different lengths share the helper.
uint32_t sum(const auto& weights) {
  return std::accumulate(weights.begin(), weights.end(), 0u);
}
}  // namespace

TEST(LevelTable, EveryRecordIsSound) {
  // Indexes 0 to 10 read the built-in table and 11 to 39 are computed, far enough to pass index
  // 19, where the orb count stops falling, and index 27, where the counter weight reaches 0.
  for (uint32_t index = 0; index < 40; ++index) {
    LevelSpec level = TSLevelSpecForIndex(index);
    EXPECT_EQ(sum(level.orbTypes), 100u) << index;
    EXPECT_EQ(sum(level.figureTypes), 100u) << index;
    EXPECT_GE(sum(level.orbColors), 5u) << index;
    EXPECT_GE(level.orbsToNextLevel, 5u) << index;
    EXPECT_GE(level.scoreMultiplier, 1.0f) << index;
    // The ceiling is met at index 11 only; the last built-in record and the later computed ones
    // stay at 7.5.
    EXPECT_LE(level.scoreMultiplier, 7.75f) << index;
  }
}

TEST(LevelTable, BuiltInRecords) {
  const float multipliers[] = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 5.5f, 6.0f, 6.5f, 7.0f, 7.25f, 7.5f};
  const uint32_t colours[] = {5, 6, 7, 8, 8, 8, 8, 8, 8, 8, 9};
  for (uint32_t i = 0; i < 11; ++i) {
    EXPECT_EQ(kLevelTable[i].numberOfSpawns, i == 10 ? 4u : 3u) << i;
    EXPECT_EQ(kLevelTable[i].orbsToNextLevel, 40u) << i;
    EXPECT_EQ(kLevelTable[i].scoreMultiplier, multipliers[i]) << i;
    EXPECT_EQ(sum(kLevelTable[i].orbColors), colours[i]) << i;
    // Entry 8 is zero until the last record, and its single unit is what lifts that record's sum
    // from 8 to 9.
    EXPECT_EQ(kLevelTable[i].orbColors[8], i == 10 ? 1u : 0u) << i;
  }
  EXPECT_EQ(kLevelTable[0].orbTypes, (std::array<uint32_t, 10>{90, 9, 0, 0, 1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(kLevelTable[7].orbTypes, (std::array<uint32_t, 10>{71, 14, 3, 1, 5, 1, 1, 2, 1, 1}));
  EXPECT_EQ(kLevelTable[5].figureTypes,
            (std::array<uint32_t, 11>{10, 10, 5, 8, 10, 10, 10, 10, 15, 12, 0}));
  EXPECT_EQ(kLevelTable[6].figureTypes,
            (std::array<uint32_t, 11>{10, 10, 5, 6, 7, 10, 10, 10, 15, 12, 5}));
  EXPECT_EQ(kLevelTable[9].figureTypes,
            (std::array<uint32_t, 11>{10, 9, 5, 6, 7, 10, 10, 12, 14, 12, 5}));
  EXPECT_EQ(kLevelTable[10].figureTypes,
            (std::array<uint32_t, 11>{10, 9, 5, 5, 6, 10, 12, 12, 14, 12, 5}));
}

TEST(LevelTable, ComputedRecords) {
  struct Case {
    uint32_t index, orbs;
    float multiplier;
    uint32_t plain, counter;
  };
  // From index 11 each step takes 5 orbs off and moves one unit of weight from entry 1 to entry 0.
  // Index 13 is two steps on: 45 - 10 = 35 orbs, 66 + 2 = 68 and 16 - 2 = 14. The two weights
  // always add up to 82, so the total of 100 holds.
  const Case cases[] = {
      {11, 45, 7.75f, 66, 16},
      {12, 40, 7.5f, 67, 15},
      // Past index 12 the multiplier holds at 7.5 and past 19 the orb count at 5.
      {13, 35, 7.5f, 68, 14},
      {19, 5, 7.5f, 74, 8},
      {20, 5, 7.5f, 75, 7},
      {21, 5, 7.5f, 76, 6},
      {27, 5, 7.5f, 82, 0},
      // The counter weight cannot fall below 0.
      {28, 5, 7.5f, 82, 0},
      {0xFFFFFFFFu, 5, 7.5f, 82, 0},
  };
  for (const Case& c : cases) {
    LevelSpec level = TSLevelSpecForIndex(c.index);
    EXPECT_EQ(level.numberOfSpawns, 4u) << c.index;
    EXPECT_EQ(level.orbsToNextLevel, c.orbs) << c.index;
    EXPECT_EQ(level.scoreMultiplier, c.multiplier) << c.index;
    EXPECT_EQ(level.orbTypes[0], c.plain) << c.index;
    EXPECT_EQ(level.orbTypes[1], c.counter) << c.index;
    // Putting record 10's values back into the five fields checked above lets one comparison prove
    // that everything else is taken from that record unchanged.
    LevelSpec rest = level;
    rest.numberOfSpawns = 4, rest.orbsToNextLevel = 40, rest.scoreMultiplier = 7.5f;
    rest.orbTypes[0] = 67, rest.orbTypes[1] = 15;
    EXPECT_EQ(rest, kLevelTable[10]) << c.index;
  }
}

TEST(LevelsManager, StartsAtTheFirstLevelAndAdvances) {
  TSLevelsManager levels;
  EXPECT_EQ(levels.levelNum(), 0u);
  EXPECT_EQ(levels.levelNumber(), 1u);
  EXPECT_EQ(levels.currentLevel(), kLevelTable[0]);

  levels.setLevelNum(9);
  EXPECT_EQ(levels.currentLevel(), kLevelTable[0]);  // the index alone changes nothing
  // Advancing steps the index from 9 to 10 and only then loads the record, so record 9 is never
  // current here.
  levels.nextLevel();
  EXPECT_EQ(levels.levelNum(), 10u);
  EXPECT_EQ(levels.currentLevel(), kLevelTable[10]);
  levels.nextLevel();
  EXPECT_EQ(levels.currentLevel().orbsToNextLevel, 45u);
  EXPECT_EQ(levels.currentLevel().scoreMultiplier, 7.75f);

  // This setter takes the one-based number and, unlike setLevelNum, loads the record at once.
  levels.setLevelNumber(5);
  EXPECT_EQ(levels.levelNum(), 4u);
  EXPECT_EQ(levels.currentLevel(), kLevelTable[4]);
  levels.setLevelNumber(0);  // wraps to the largest index and still gets a sound record
  EXPECT_EQ(levels.levelNum(), 0xFFFFFFFFu);
  EXPECT_EQ(levels.currentLevel().orbsToNextLevel, 5u);
}
