// The token alphabet of orb types and colours, their display colours and slot packing.
#include "model/orb_types.h"

namespace {

// Type letters indexed by type; the counter's entry is replaced by its digit.
constexpr char kTypeLetters[10] = {'N', '0', 'D', '@', 'C', '+', '|', '-', 'R', '#'};
// Some letters occur in both tables: 'R' is red here but a rect bomb as a type, and '#' is the
// rare colour or the remove-colour bomb. The field's place in the token decides.
constexpr char kColorLetters[9] = {'G', 'Y', 'Z', 'O', 'R', 'L', 'B', 'I', '#'};
constexpr uint8_t kColorRGB[9][3] = {
    {63, 184, 120}, {255, 250, 79}, {176, 88, 15},  {255, 184, 0}, {235, 61, 0},
    {5, 209, 251},  {0, 64, 141},   {249, 63, 203}, {40, 43, 53},
};

}  // namespace

std::array<uint8_t, 8> dataFromSlotPosition(SlotPosition slot) {
  std::array<uint8_t, 8> data{};
  for (int i = 0; i < 4; ++i) {
    // Shifting fixes the byte order on any machine: x = 0x01020304 is stored as 04 03 02 01.
    data[i] = static_cast<uint8_t>(slot.x >> (8 * i));
    data[4 + i] = static_cast<uint8_t>(slot.y >> (8 * i));
  }
  return data;
}

SlotPosition slotPositionFromData(std::span<const uint8_t> data) {
  if (data.size() < 8) return kNoSlot;
  SlotPosition slot;
  for (int i = 0; i < 4; ++i) {
    // The OR relies on both fields starting at 0. The cast comes before the shift because a byte
    // would otherwise be promoted to signed int, and 0x80 or more shifted by 24 would reach the
    // sign bit.
    slot.x |= static_cast<uint32_t>(data[i]) << (8 * i);
    slot.y |= static_cast<uint32_t>(data[4 + i]) << (8 * i);
  }
  return slot;
}

char TSLetterForOrbType(int32_t type, uint32_t counter) {
  // '?' reads back as -1, so a type outside the table, such as 12, does not survive a round trip
  // through the token.
  if (type < 0 || type > 9) return '?';
  // One digit only: a larger counter would write a separator into the token.
  if (type == TSOrbTypeCounter) return static_cast<char>('0' + (counter > 9 ? 9 : counter));
  return kTypeLetters[type];
}

int32_t TSOrbTypeForLetter(char letter, uint32_t* counter) {
  // Cleared before any return, so the caller's counter is 0 for unknown letters too.
  if (counter) *counter = 0;
  if (letter >= '0' && letter <= '9') {
    if (counter) *counter = static_cast<uint32_t>(letter - '0');
    return TSOrbTypeCounter;
  }
  for (int32_t type = 0; type < 10; ++type) {
    if (type != TSOrbTypeCounter && kTypeLetters[type] == letter) return type;
  }
  return -1;
}

char TSLetterForOrbColor(int32_t color) {
  // The check also guards the table index. TSOrbColorNone becomes '?', which TSOrbColorForLetter
  // turns back into -1.
  if (color < 0 || color > 8) return '?';
  return kColorLetters[color];
}

int32_t TSOrbColorForLetter(char letter) {
  for (int32_t color = 0; color < 9; ++color) {
    if (kColorLetters[color] == letter) return color;
  }
  return TSOrbColorNone;
}

std::optional<TSColor> TSOrbColorRGB(int32_t color) {
  if (color < 0 || color > 8) return std::nullopt;
  const uint8_t* rgb = kColorRGB[color];
  // Bytes become fractions of 1 with full alpha: green's 63, 184, 120 give about 0.25, 0.72, 0.47.
  return TSColor{rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 1.0f};
}
