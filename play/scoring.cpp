// Chain values, combo words and the removal pitch.
#include "play/scoring.h"

#include <algorithm>
#include <array>
#include <limits>

// Turns orb scores into running chain values, each result feeding the next, and derives the combo
// word and sound pitch from counts.
uint32_t TSNextChainValue(uint32_t running, uint32_t orbScore, float multiplier) {
  const float next = static_cast<float>(running) + static_cast<float>(orbScore) * multiplier;
  // 4294967296 is the first float past the unsigned range.
  if (!(next < 4294967296.0f)) return std::numeric_limits<uint32_t>::max();
  // Converting a negative float to unsigned is undefined, so it becomes 0; NaN has already left
  // through the negated test above.
  if (next <= 0.0f) return 0;
  return static_cast<uint32_t>(next);
}

std::vector<uint32_t> TSChainValues(uint32_t base, const std::vector<uint32_t>& orbScores,
                                    float multiplier) {
  std::vector<uint32_t> values;
  values.reserve(orbScores.size());
  uint32_t running = base;
  // Base 10 with scores 5 and 5 at multiplier 2 gives 20 and 30, which TSChainTotal adds to 50.
  for (uint32_t score : orbScores) {
    running = TSNextChainValue(running, score, multiplier);
    values.push_back(running);
  }
  return values;
}

uint32_t TSChainTotal(const std::vector<uint32_t>& values) {
  uint32_t total = 0;
  for (uint32_t v : values) total += v;
  return total;
}

std::optional<std::string> TSTextForComboOfSize(uint32_t n) {
  static constexpr std::array<const char*, 7> kWords{
      "GOOD!", "NICE!", "GREAT!", "EXCELLENT!", "AWESOME!!", "IMPOSSIBLE!!!", "GODLIKE!!!!"};
  if (n < 2) return std::nullopt;
  // Sizes 2 to 8 map to indexes 0 to 6; larger ones reuse the last word.
  return std::string(kWords[std::min<uint32_t>(n, 8) - 2]);
}

float TSRemovalPitch(uint32_t combos) {
  // One combo gives 1.2; from four on the pitch stays at 2.7.
  return 0.7f + std::clamp(static_cast<float>(combos) * 0.5f, 0.0f, 2.0f);
}
