// The simulator's number text against the C++ library's: std::to_chars writes the desktop's
// output, and the browser build (whose library lacks it) must write the same bytes.
#include "app/sim/decimal_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// Compares a number writer and a number reader with the C++ library, over chosen edge cases and
// many random values. The writer must match std::to_chars called without format or precision,
// which gives the shortest text that reads back to the same value. The generators have fixed
// seeds, so a failing value turns up again on the next run.
template <typename Real>
std::string libraryText(Real number) {
  // The longest such text of a double has 24 characters, so the buffer cannot run out. The library
  // writes no closing zero, which is why the string ends at the returned pointer.
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
  return std::string(buffer, result.ptr);
}

// Values of the game's output (times, positions), edges of the format's choice between fixed
// and scientific, powers of two (where the neighbours are unevenly far) and the extremes.
std::vector<double> chosenDoubles() {
  // 9007199254740993 is 2^53 + 1, which no double holds; the literal becomes 9007199254740992.
  std::vector<double> values = {0.1,
                                0.2,
                                0.3,
                                1.0 / 3,
                                2.0 / 3,
                                1.0 / 60,
                                100,
                                1e-4,
                                1e-5,
                                123456,
                                1234567,
                                1e15,
                                1e16,
                                1e21,
                                1e22,
                                1e23,
                                5e-324,
                                std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::min(),
                                9007199254740993.0,
                                0.30000000000000004,
                                1.2333333333333334,
                                568,
                                0.5,
                                1.5e300};
  // From the smallest subnormal double to the largest power of two a double can hold.
  for (int e = -1074; e <= 1023; ++e) values.push_back(std::ldexp(1.0, e));
  // Frame times at 60 frames a second, from 0 to about 83.3 seconds.
  for (int frame = 0; frame < 5000; ++frame) values.push_back(frame / 60.0);
  return values;
}

// Random values drawn per test: a sample in the suite, ten times as many for
// scripts/long_checks.sh (TESSILO_LONG_CHECKS=1).
int randomCount(int inTheSuite) {
  const char* longChecks = std::getenv("TESSILO_LONG_CHECKS");
  return longChecks != nullptr && std::string(longChecks) == "1" ? inTheSuite * 10 : inTheSuite;
}

}  // namespace

TEST(DecimalText, DoublesAreWrittenAsToChars) {
  std::vector<double> values = chosenDoubles();
  std::mt19937_64 random(7);
  for (int i = 0, n = randomCount(20000); i < n; ++i) {
    // Random bits reach all exponents, which a uniform range would not. Infinities and NaNs are
    // left out, so slightly fewer values than drawn are tested.
    const double value = std::bit_cast<double>(random());
    if (std::isfinite(value)) values.push_back(value);
  }
  // Adds values of ordinary size, which random bits seldom give.
  std::uniform_real_distribution<double> scene(-2000, 2000);
  for (int i = 0, n = randomCount(10000); i < n; ++i) values.push_back(scene(random));
  for (double value : values) {
    ASSERT_EQ(TSShortestDecimal(value), libraryText(value)) << std::hexfloat << value;
    ASSERT_EQ(TSShortestDecimal(-value), libraryText(-value)) << std::hexfloat << value;
  }
  // Zero is already in the list as frame 0, but here its text is fixed outright and not just
  // compared with the library's.
  EXPECT_EQ(TSShortestDecimal(0.0), "0");
  EXPECT_EQ(TSShortestDecimal(-0.0), "-0");
}

TEST(DecimalText, FloatsAreWrittenAsToChars) {
  std::vector<float> values = {0.1f, 0.4f, 1.0f / 3, 150, 9.8f, 1e-5f, 1e10f, 3.4e38f, 1e-45f};
  for (int e = -149; e <= 127; ++e) values.push_back(std::ldexp(1.0f, e));
  std::mt19937 random(11);
  for (int i = 0, n = randomCount(20000); i < n; ++i) {
    const float value = std::bit_cast<float>(static_cast<uint32_t>(random()));
    if (std::isfinite(value)) values.push_back(value);
  }
  for (float value : values) {
    // Floats need their own shortest text: widened to a double, 0.1f would be written as
    // 0.10000000149011612.
    ASSERT_EQ(TSShortestDecimal(value), libraryText(value)) << std::hexfloat << value;
  }
}

TEST(DecimalText, ReadsWhatFromCharsReads) {
  const char* accepted[] = {"0", "-1.5", "2e3", "1E-2", ".5", "5.", "86400", "1e+2", "0.016"};
  for (const char* text : accepted) {
    double expected = 0;
    const std::string s = text;
    std::from_chars(s.data(), s.data() + s.size(), expected);
    const auto value = TSParseDecimal(text);
    ASSERT_TRUE(value) << text;
    EXPECT_EQ(*value, expected) << text;
  }
  // The library's reader stops at the first character it cannot use, so it would take 1 from "1 "
  // and 0 from "0x10"; this one takes the whole text or nothing. It also refuses inf and nan,
  // which the library reads, and numbers too large or too small for a double.
  for (const char* text : {"", "-", "+1", " 1", "1 ", "1e", "e5", "0x10", "inf", "nan", "1..2",
                           "1e400", "1e-400", "--1", "."}) {
    EXPECT_FALSE(TSParseDecimal(text)) << '"' << text << '"';
  }
}
