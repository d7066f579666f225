// The draws that read a level record.
#include "model/generation.h"

#include <vector>

#include "model/helpers.h"

namespace {
constexpr float kRareColorAcceptance = 0.12f;
}

int32_t weightedRandomIndex(TSRandomSource& random, std::span<const uint32_t> weights) {
  uint32_t r = TSRandomBelow(random, 100);
  uint32_t running = 0;
  for (size_t i = 0; i < weights.size(); ++i) {
    running += weights[i];
    if (r <= running) return static_cast<int32_t>(i);
  }
  return -1;
}

uint32_t randomEnabledIndex(TSRandomSource& random, std::span<const uint32_t> flags) {
  std::vector<uint32_t> enabled;
  for (size_t i = 0; i < flags.size(); ++i) {
    if (flags[i] == 1) enabled.push_back(static_cast<uint32_t>(i));
  }
  uint32_t pick = TSRandomBelow(random, static_cast<uint32_t>(enabled.size()));
  // No flag set is bad level data; answer the first colour rather than read past the list.
  return enabled.empty() ? 0 : enabled[pick];
}

TSOrbColor randomOrbColor(TSRandomSource& random, const std::array<uint32_t, 9>& colorFlags) {
  while (true) {
    uint32_t c = randomEnabledIndex(random, colorFlags);
    if (c != TSOrbColorRare) return static_cast<TSOrbColor>(c);
    if (TSRandomChance(random, kRareColorAcceptance)) return TSOrbColorRare;
  }
}

TSOrbColor randomOrbColorOtherThan(TSRandomSource& random,
                                   const std::array<uint32_t, 9>& colorFlags, TSOrbColor c) {
  bool otherEnabled = false;
  for (size_t i = 0; i < colorFlags.size(); ++i) {
    if (colorFlags[i] == 1 && static_cast<int32_t>(i) != c) otherEnabled = true;
  }
  // With no other colour the draw could never end.
  if (!otherEnabled) return randomOrbColor(random, colorFlags);
  while (true) {
    TSOrbColor drawn = randomOrbColor(random, colorFlags);
    if (drawn != c) return drawn;
  }
}
