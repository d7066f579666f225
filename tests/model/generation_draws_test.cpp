// The weighted, enabled-colour and different-colour draws.
#include <gtest/gtest.h>

#include "model/generation.h"
#include "model_fixtures.h"

TEST(WeightedRandomIndex, RunningSumMustReachTheDraw) {
  const std::vector<uint32_t> first{90, 9, 0, 0, 1, 0, 0, 0, 0, 0};
  const std::vector<uint32_t> zeroFirst{0, 100};
  const std::vector<uint32_t> short90{50, 40};
  struct Case {
    const std::vector<uint32_t>* weights;
    uint32_t r;
    int32_t index;
  };
  const Case cases[] = {
      {&first, 0, 0},    {&first, 90, 0},    {&first, 91, 1},
      {&first, 99, 1},   {&zeroFirst, 0, 0}, {&zeroFirst, 1, 1},
      {&short90, 50, 0}, {&short90, 90, 1},  {&short90, 95, -1},
  };
  ScriptedRandom random;
  for (const Case& c : cases) {
    random->enqueue(c.r + 100 * 7);  // R mod 100 is the draw
    EXPECT_EQ(weightedRandomIndex(*random, *c.weights), c.index) << c.r;
  }
  // The weight-1 entry at index 4 is never reached: r = 100 would be needed.
  for (uint32_t r = 0; r < 100; ++r) {
    random->enqueue(r);
    EXPECT_NE(weightedRandomIndex(*random, first), 4) << r;
  }
}

TEST(RandomEnabledIndex, PicksAmongFlagsThatAreExactlyOne) {
  ScriptedRandom random;
  const std::vector<uint32_t> flags{0, 1, 2, 1, 1};  // 2 is not "enabled"
  random->enqueue({0, 1, 2, 3});
  EXPECT_EQ(randomEnabledIndex(*random, flags), 1u);
  EXPECT_EQ(randomEnabledIndex(*random, flags), 3u);
  EXPECT_EQ(randomEnabledIndex(*random, flags), 4u);
  EXPECT_EQ(randomEnabledIndex(*random, flags), 1u);
  // No flag at all is bad data: no draw, no read past the list.
  random->setStrict(true);
  EXPECT_EQ(randomEnabledIndex(*random, std::vector<uint32_t>{0, 0}), 0u);
}

TEST(RandomOrbColor, RareColourIsHeldBack) {
  ScriptedRandom random;
  random->setStrict(true);
  std::array<uint32_t, 9> all{1, 1, 1, 1, 1, 1, 1, 1, 1};
  // Draw 8 (rare), refused; draw 8 again, accepted.
  random->enqueue({8, ScriptedRandom::kChanceNo, 8, ScriptedRandom::kChanceYes});
  EXPECT_EQ(randomOrbColor(*random, all), TSOrbColorRare);
  // The chance is u <= 0.12: a fraction just above refuses, just at accepts.
  // (515396080 is the first draw whose fraction rounds above 0.12f.)
  random->enqueue({8, 515396080u, 8, 515396079u});
  EXPECT_EQ(randomOrbColor(*random, all), TSOrbColorRare);
  EXPECT_EQ(random->pending(), 0u);

  std::array<uint32_t, 9> rareOnly{0, 0, 0, 0, 0, 0, 0, 0, 1};
  random->enqueue(
      {0, ScriptedRandom::kChanceNo, 0, ScriptedRandom::kChanceNo, 0, ScriptedRandom::kChanceYes});
  EXPECT_EQ(randomOrbColor(*random, rareOnly), TSOrbColorRare);
}

TEST(RandomOrbColor, OtherThanRedrawsUntilDifferent) {
  ScriptedRandom random;
  random->setStrict(true);
  std::array<uint32_t, 9> five{1, 1, 1, 1, 1, 0, 0, 0, 0};
  random->enqueue({3, 3, 8, 4});
  EXPECT_EQ(randomOrbColorOtherThan(*random, five, TSOrbColorOrange), TSOrbColorRed);
  random->enqueue({3, 2});
  EXPECT_EQ(randomOrbColorOtherThan(*random, five, TSOrbColorOrange), TSOrbColorBronze);
  // With no other colour to give, the one colour comes back instead of drawing forever.
  std::array<uint32_t, 9> one{0, 0, 0, 1, 0, 0, 0, 0, 0};
  random->enqueue(0);
  EXPECT_EQ(randomOrbColorOtherThan(*random, one, TSOrbColorOrange), TSOrbColorOrange);
}

TEST(RandomOrbColor, DistributionWithASeed) {
  TSSeededRandomSource random(42);
  std::array<uint32_t, 9> all{1, 1, 1, 1, 1, 1, 1, 1, 1};
  int rare = 0;
  const int draws = 20000;
  for (int i = 0; i < draws; ++i) rare += randomOrbColor(random, all) == TSOrbColorRare;
  // 0.12 / (9 - 0.88) is about 1.5 %.
  EXPECT_NEAR(rare / double(draws), 0.12 / 8.12, 0.005);
}
