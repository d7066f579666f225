// Reading and writing the orb's text token "(T:C:S:X:Y)".
#include "model/orb_token.h"

#include <cstdio>
#include <vector>

namespace {

// Every '(' and ')' at either end goes; characters inside stay.
std::string_view trimBrackets(std::string_view text) {
  auto isBracket = [](char c) { return c == '(' || c == ')'; };
  while (!text.empty() && isBracket(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBracket(text.back())) text.remove_suffix(1);
  return text;
}

// Empty fields are kept: "a::b" gives three fields, a trailing colon adds an empty one, and empty
// text gives one empty field. The views point into the caller's text and must not outlive it.
std::vector<std::string_view> splitFields(std::string_view text) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (true) {
    size_t colon = text.find(':', start);
    if (colon == std::string_view::npos) {
      fields.push_back(text.substr(start));
      return fields;
    }
    fields.push_back(text.substr(start, colon - start));
    start = colon + 1;
  }
}

bool isSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// Leading decimal digits after optional white space and sign, as an unsigned 32-bit number
// (a minus sign negates it modulo 2^32); 0 without digits.
uint32_t leadingUnsigned(std::string_view field) {
  size_t i = 0;
  while (i < field.size() && isSpace(field[i])) ++i;
  bool negative = false;
  // At most one sign is taken, so "--5" finds no digit and reads as 0.
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
  uint64_t value = 0;
  bool saturated = false;
  for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
    value = value * 10 + static_cast<uint64_t>(field[i] - '0');
    // Clamping after every digit keeps the 64-bit product from overflowing however long the field
    // is. The flag records the overflow, since the clamped value alone looks like a valid
    // 4294967295.
    if (value > 0xFFFFFFFFull) saturated = true, value = 0xFFFFFFFFull;
  }
  // Overflow wins over the sign: "-4294967296" gives 0xFFFFFFFF, while "-1" gets the same value by
  // negation below.
  if (saturated) return 0xFFFFFFFFu;
  uint32_t result = static_cast<uint32_t>(value);
  return negative ? 0u - result : result;
}

}  // namespace

std::optional<TSOrbToken> TSParseOrbToken(std::string_view text) {
  std::vector<std::string_view> fields = splitFields(trimBrackets(text));
  // Fields after the fifth are ignored. The second colour must be present even for types that drop
  // it, but empty slot fields pass and read as 0.
  if (fields.size() < 5 || fields[0].empty() || fields[1].empty() || fields[2].empty()) {
    return std::nullopt;
  }
  TSOrbToken token;
  // Only the first character of a letter field counts. An unknown letter does not reject the
  // token; it gives type -1 or no colour.
  token.type = TSOrbTypeForLetter(fields[0].front(), &token.counter);
  token.color = TSOrbColorForLetter(fields[1].front());
  token.secondColor =
      token.type == TSOrbTypeDualColor ? TSOrbColorForLetter(fields[2].front()) : TSOrbColorNone;
  token.slot = {leadingUnsigned(fields[3]), leadingUnsigned(fields[4])};
  return token;
}

std::string TSFormatOrbToken(int32_t type, uint32_t counter, int32_t color, int32_t secondColor,
                             SlotPosition slot) {
  char text[64];
  // The longest token, with two ten-digit numbers, takes 29 characters plus the terminator, so the
  // buffer cannot truncate it. The casts match %lu, whatever type uint32_t is.
  std::snprintf(text, sizeof text, "(%c:%c:%c:%lu:%lu)", TSLetterForOrbType(type, counter),
                TSLetterForOrbColor(color), TSLetterForOrbColor(secondColor),
                static_cast<unsigned long>(slot.x), static_cast<unsigned long>(slot.y));
  return text;
}
