// Whole-number colours, the palette and the score formatters.
#include <gtest/gtest.h>

#include <array>
#include <limits>

#include "presentation/colors.h"
#include "presentation/formatters.h"

// Pins the conversion between whole-number colours and float components in both directions, then
// the score formatters. colorWithR divides by 255, and getIntegerRed multiplies back and
// truncates, so a whole value must survive the round trip although a fraction is cut. The palette
// is read through getIntegerRed too, so a failure there can come from the colour or from the
// conversion.
TEST(Colors, ComponentsAreValueOver255InSinglePrecision) {
  TSColor c = colorWithR(255, 184, 0);
  EXPECT_EQ(c.red, 1.0f);
  EXPECT_EQ(c.green, 184.0f / 255.0f);
  EXPECT_NEAR(c.green, 0.7215686, 1e-7);
  EXPECT_EQ(c.blue, 0.0f);
  EXPECT_EQ(c.alpha, 1.0f);
}

TEST(Colors, EveryWholeValueComesBackUnchanged) {
  for (uint32_t v = 0; v <= 255; ++v) {
    int32_t r = -1, g = -1, b = -1, a = -1;
    // Neighbouring channels get different values, 0, 255, 0, 255 at v = 0, so mixing up two
    // neighbours fails. The two are never equal, because 255 is odd.
    ASSERT_TRUE(getIntegerRed(colorWithR(v, 255 - v, v, 255 - v), &r, &g, &b, &a));
    EXPECT_EQ(r, static_cast<int32_t>(v));
    EXPECT_EQ(g, static_cast<int32_t>(255 - v));
    EXPECT_EQ(b, static_cast<int32_t>(v));
    EXPECT_EQ(a, static_cast<int32_t>(255 - v));
  }
}

TEST(Colors, FractionsBetweenWholeValuesAreTruncated) {
  int32_t r, g, b, a;
  ASSERT_TRUE(getIntegerRed({0.999f, 0.5f, 0.0039f, 0.99999f}, &r, &g, &b, &a));
  EXPECT_EQ(r, 254);  // 254.745, not 255
  EXPECT_EQ(g, 127);  // 127.5, not 128
  // 0.0039 * 255 is 0.9945, still under one.
  EXPECT_EQ(b, 0);
  EXPECT_EQ(a, 254);
}

TEST(Colors, UnreadableColourWritesNothing) {
  int32_t r = 7, g = 7, b = 7, a = 7;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(getIntegerRed({0.5f, nan, 0.5f, 1}, &r, &g, &b, &a));
  // Only green is NaN, yet red, which comes before it, must stay unwritten too: four untouched
  // sevens make 28.
  EXPECT_EQ(r + g + b + a, 28);
}

TEST(Colors, PaletteValues) {
  struct Case {
    TSColor color;
    int32_t r, g, b, a;
  };
  const Case cases[] = {
      {TSGrayTextColor(), 118, 118, 118, 255}, {TSFillBarBackgroundColor(), 170, 203, 221, 255},
      {TSFillBarColor(), 3, 168, 255, 255},    {TSShadeColor(), 123, 123, 123, 40},
      {TSDarkTextColor(), 48, 48, 48, 255},
  };
  for (const Case& c : cases) {
    int32_t r, g, b, a;
    ASSERT_TRUE(getIntegerRed(c.color, &r, &g, &b, &a));
    EXPECT_EQ((std::array{r, g, b, a}), (std::array{c.r, c.g, c.b, c.a}));
  }
}

TEST(Formatters, GroupByThreeWithApostrophes) {
  struct Case {
    uint32_t score;
    const char* padded;
    const char* plain;
  };
  // Padding stops at nine digits. A tenth digit opens a fourth group without leading zeros, so
  // both forms agree from 123456789 upwards.
  const Case cases[] = {
      {0, "000'000'000", "0"},
      {7, "000'000'007", "7"},
      {999, "000'000'999", "999"},
      {1000, "000'001'000", "1'000"},
      {1234567, "001'234'567", "1'234'567"},
      {123456789, "123'456'789", "123'456'789"},
      {1234567890, "1'234'567'890", "1'234'567'890"},
      {4294967295, "4'294'967'295", "4'294'967'295"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TSFormattedScorePadded(c.score), c.padded);
    EXPECT_EQ(TSFormattedScore(c.score), c.plain);
  }
}
