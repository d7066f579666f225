// The random draws that read a level record: weighted index, enabled colour, different colour.
// The first board's generation is TSGameBoard::generateNewForLevel.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "model/orb_types.h"

class TSRandomSource;

/// Index i whose running weight sum first reaches a draw from 0 to 99; -1 when none does.
int32_t weightedRandomIndex(TSRandomSource& random, std::span<const uint32_t> weights);

/// A uniformly chosen index whose flag is exactly 1; 0 when no flag is set.
uint32_t randomEnabledIndex(TSRandomSource& random, std::span<const uint32_t> flags);

/// An enabled colour; the rare colour is accepted only with chance 0.12 per draw.
TSOrbColor randomOrbColor(TSRandomSource& random, const std::array<uint32_t, 9>& colorFlags);

/// An enabled colour other than c; c itself when no other colour is enabled.
TSOrbColor randomOrbColorOtherThan(TSRandomSource& random,
                                   const std::array<uint32_t, 9>& colorFlags, TSOrbColor c);
