// The orb's one-token text form, "(T:C:S:X:Y)": type letter or counter digit, colour letter,
// second colour letter, column and row. Reading and writing without building an orb.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/orb_types.h"

/// The fields a token carries.
struct TSOrbToken {
  int32_t type = TSOrbTypeNormal;
  int32_t color = TSOrbColorNone;
  int32_t secondColor = TSOrbColorNone;  ///< -1 unless the type read is dual colour
  uint32_t counter = 0;                  ///< the digit of a counter orb, else 0
  SlotPosition slot;
  friend bool operator==(const TSOrbToken&, const TSOrbToken&) = default;
};

/// Reads a token; none when it has fewer than five fields or an empty type or colour field.
std::optional<TSOrbToken> TSParseOrbToken(std::string_view text);

/// Writes a token: "(%c:%c:%c:%lu:%lu)".
std::string TSFormatOrbToken(int32_t type, uint32_t counter, int32_t color, int32_t secondColor,
                             SlotPosition slot);
