// Score texts with an apostrophe between groups of three digits.
#pragma once

#include <cstdint>
#include <string>

/// At least nine digits, zero-padded and grouped: 1234567 gives "001'234'567".
std::string TSFormattedScorePadded(uint32_t score);
/// Grouped without padding: 1234567 gives "1'234'567", 0 gives "0".
std::string TSFormattedScore(uint32_t score);
