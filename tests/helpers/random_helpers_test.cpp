// The random helpers' arithmetic, driven by chosen 32-bit values.
#include <cstdint>
#include <limits>

#include "helpers_fixture.h"

using RandomHelpers = HelpersTest;

// The result is the plain remainder, with no redraw to even out the distribution: 0xffffffff mod 6
// gives 3.
TEST_F(RandomHelpers, BelowIsRModN) {
  struct Case {
    uint32_t n, r, expected;
  };
  const Case cases[] = {
      {1, 0xffffffff, 0}, {6, 0, 0},          {6, 5, 5},
      {6, 6, 0},          {6, 0xffffffff, 3}, {0xffffffff, 0xffffffff, 0},
  };
  for (const Case& c : cases) {
    random->enqueue(c.r);
    EXPECT_EQ(TSRandomBelow(*random, c.n), c.expected) << c.n << " " << c.r;
  }
  // Each call took exactly one value: a second draw would have thrown on the strict source, and a
  // missing one would be left pending.
  EXPECT_EQ(random->pending(), 0u);
}

TEST_F(RandomHelpers, BelowZeroIsZeroWithoutDrawing) {
  EXPECT_EQ(TSRandomBelow(*random, 0), 0u);  // the strict source throws if this draws
  EXPECT_EQ(random->drawn(), 0u);
}

// The result is a + r mod (b - a + 1), computed in unsigned 32 bits. For 2..5 the count is 4, so r
// = 7 gives 2 + 3 = 5. For kMin..kMax - 1 the count is 0xffffffff, and adding 0xfffffffe to kMin
// wraps round to kMax - 1.
TEST_F(RandomHelpers, InRangeCoversBothEndsInWrappingArithmetic) {
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  struct Case {
    int32_t a, b;
    uint32_t r;
    int32_t expected;
  };
  const Case cases[] = {
      {1, 1, 0xffffffff, 1},
      {2, 5, 0, 2},
      {2, 5, 3, 5},
      {2, 5, 7, 5},
      {2, 5, 4, 2},
      {-3, 3, 0, -3},
      {-3, 3, 6, 3},
      {-3, 3, 0xffffffff, 0},
      {kMin, kMax - 1, 0xfffffffe, kMax - 1},
      {kMin + 1, kMax, 0xfffffffe, kMax},
  };
  for (const Case& c : cases) {
    random->enqueue(c.r);
    EXPECT_EQ(TSRandomInRange(*random, c.a, c.b), c.expected) << c.a << ".." << c.b << " r " << c.r;
  }
  EXPECT_EQ(random->pending(), 0u);
}

TEST_F(RandomHelpers, EmptyAndFullRangesGiveTheLowEndWithoutDrawing) {
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  // With b just below a the count b - a + 1 is 0, so the low end is returned before any remainder
  // is taken.
  EXPECT_EQ(TSRandomInRange(*random, 0, -1), 0);
  EXPECT_EQ(TSRandomInRange(*random, 7, 6), 7);
  // b + 1 wraps onto a here too, so the whole 32-bit range gives a instead of dividing by zero.
  EXPECT_EQ(TSRandomInRange(*random, kMin, kMax), kMin);
  EXPECT_EQ(random->drawn(), 0u);
}

// Singles just below 2^32 lie 256 apart, so 0xffffff7f rounds down to 0xffffff00 while 0xffffffff
// rounds up to 2^32. The fraction can therefore be exactly 1, and callers must not rely on it
// staying below.
TEST_F(RandomHelpers, FractionIsRTimesTwoToMinus32RoundedToSingle) {
  struct Case {
    uint32_t r;
    float expected;
  };
  const Case cases[] = {
      {0, 0.0f},
      {0x80000000, 0.5f},
      {0x40000000, 0.25f},
      {0xffffffff, 1.0f},  // rounds up to exactly 1
      {0xffffff7f, 0x1.fffffep-1f},
      {1, 0x1p-32f},
  };
  for (const Case& c : cases) {
    random->enqueue(c.r);
    EXPECT_EQ(TSRandomFraction(*random), c.expected) << c.r;
  }
}

TEST_F(RandomHelpers, FloatInRangeScalesTheFraction) {
  // The four values are used in order, one per call, as the fractions 0.5, 0, 1 and 0.25; the last
  // gives (0 - 10) * 0.25 + 10 = 7.5.
  random->enqueue({0x80000000, 0, 0xffffffff, 0x40000000});
  EXPECT_EQ(TSRandomFloatInRange(*random, 2, 4), 3.0f);
  EXPECT_EQ(TSRandomFloatInRange(*random, -1.5f, 1.5f), -1.5f);
  EXPECT_EQ(TSRandomFloatInRange(*random, -1.5f, 1.5f), 1.5f);
  EXPECT_EQ(TSRandomFloatInRange(*random, 10, 0),
            7.5f);  // reversed bounds still follow (b - a) * u + a
}

// The comparison is fraction <= p, after rounding to single. 0x80000000 is exactly 0.5 and passes,
// 0x80000100 is the next single above and fails, and 0x3fffffff rounds up to 0.25 and still
// passes.
TEST_F(RandomHelpers, ChanceComparesTheFractionWithP) {
  struct Case {
    float p;
    uint32_t r;
    bool expected;
  };
  const Case cases[] = {
      {1, 0xffffffff, true},     {0.5f, 0x80000000, true}, {0.5f, 0x80000100, false},
      {0.25f, 0x3fffffff, true}, {1e-9f, 0, true},         {1e-9f, 0x100, false},
  };
  for (const Case& c : cases) {
    random->enqueue(c.r);
    EXPECT_EQ(TSRandomChance(*random, c.p), c.expected) << c.p << " r " << c.r;
  }
}

// A drawn 0 would satisfy 0 <= 0, so a chance of zero has to return before the comparison; the
// queued value stays pending.
TEST_F(RandomHelpers, ChanceZeroIsFalseWithoutDrawingEvenWhenZeroIsNext) {
  random->enqueue(0);
  EXPECT_FALSE(TSRandomChance(*random, 0));
  EXPECT_EQ(random->pending(), 1u);
}
