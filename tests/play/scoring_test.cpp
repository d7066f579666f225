// The score arithmetic: chain values in single precision, combo words and the removal pitch.
#include <gtest/gtest.h>

#include <limits>

#include "play/scoring.h"

// Checks the scoring functions on their own, without a scene. A chain starts at a base and each
// orb adds its score times the multiplier to the running value; the values, not the base, make up
// the total. The first case runs 100, 110, 120, 130 and totals 110 + 120 + 130 = 360.
TEST(ChainScore, WorkedChains) {
  struct Case {
    const char* what;
    uint32_t base;
    std::vector<uint32_t> scores;
    float multiplier;
    std::vector<uint32_t> values;
    uint32_t total;
  };
  const Case cases[] = {
      {"first match of a move, level 1", 100, {10, 10, 10}, 1.0f, {110, 120, 130}, 360},
      {"second match of a move", 200, {10, 10, 10}, 1.0f, {210, 220, 230}, 660},
      {"level 6 with a counter in the middle", 100, {10, 50, 10}, 5.5f, {155, 430, 485}, 1070},
      {"a bomb as the second removal", 200, {10, 10, 10, 10}, 1.0f, {210, 220, 230, 240}, 900},
  };
  // In the level 6 case the steps are 55, 275 and 55: 100 becomes 155, 430 and 485, which add up
  // to 1070.
  for (const Case& c : cases) {
    const auto values = TSChainValues(c.base, c.scores, c.multiplier);
    EXPECT_EQ(values, c.values) << c.what;
    EXPECT_EQ(TSChainTotal(values), c.total) << c.what;
  }
}

TEST(ChainScore, SinglePrecisionTruncatesAndSaturates) {
  // 16777217 is not a float: the running value rounds to 16777216 before 10 × 0.25 is added.
  EXPECT_EQ(TSNextChainValue(16777217, 10, 0.25f), 16777218u);
  EXPECT_EQ(TSNextChainValue(0, 10, 0.33f), 3u) << "3.3 truncated";
  // The result exceeds 32 bits and stops at the largest value, whereas TSChainTotal below drops
  // the carry.
  EXPECT_EQ(TSNextChainValue(4294967000u, 50, 1e9f), std::numeric_limits<uint32_t>::max());
  EXPECT_EQ(TSChainTotal({4294967295u, 2}), 1u) << "the sum wraps";
}

TEST(ComboWords, ByMoveSize) {
  const std::pair<uint32_t, const char*> words[] = {
      {2, "GOOD!"},     {3, "NICE!"},         {4, "GREAT!"},      {5, "EXCELLENT!"},
      {6, "AWESOME!!"}, {7, "IMPOSSIBLE!!!"}, {8, "GODLIKE!!!!"}, {40, "GODLIKE!!!!"},
  };
  EXPECT_FALSE(TSTextForComboOfSize(0));
  EXPECT_FALSE(TSTextForComboOfSize(1));
  for (const auto& [n, word] : words) EXPECT_EQ(TSTextForComboOfSize(n), word) << n;
}

TEST(ComboWords, RemovalPitchGrowsWithTheComboUpToItsCap) {
  // Each further combo adds 0.5 to 1.2 until the fourth reaches 2.7.
  EXPECT_FLOAT_EQ(TSRemovalPitch(1), 1.2f);
  EXPECT_FLOAT_EQ(TSRemovalPitch(2), 1.7f);
  EXPECT_FLOAT_EQ(TSRemovalPitch(3), 2.2f);
  EXPECT_FLOAT_EQ(TSRemovalPitch(4), 2.7f);
  EXPECT_FLOAT_EQ(TSRemovalPitch(9), 2.7f);
}
