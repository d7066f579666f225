// The score arithmetic of a move: chain values in single precision, combo words and the
// removal sound's pitch.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// The next value of a chain: (running + orbScore × multiplier) in single precision, truncated
/// to unsigned 32-bit and saturating at its largest value.
uint32_t TSNextChainValue(uint32_t running, uint32_t orbScore, float multiplier);

/// The running values of a chain over the orbs' scores, starting from a base.
std::vector<uint32_t> TSChainValues(uint32_t base, const std::vector<uint32_t>& orbScores,
                                    float multiplier);

/// The sum of a chain's values, unsigned 32-bit with wrap-around.
uint32_t TSChainTotal(const std::vector<uint32_t>& values);

/// The word shown for a move of n matches and bombs; none below 2.
std::optional<std::string> TSTextForComboOfSize(uint32_t n);

/// Pitch of the removal sound: 0.7 + clamp(combos × 0.5, 0, 2).
float TSRemovalPitch(uint32_t combos);
