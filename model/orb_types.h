// The orb's kinds, colours and bomb kinds, the board slot type and the one-letter alphabet of the
// orb's text token. Plain values shared by the whole game.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "engine/color.h"

/// Orb kind. Stored as a signed 32-bit number; values outside 0 to 9 are carried unchanged.
enum TSOrbType : int32_t {
  TSOrbTypeNormal = 0,
  TSOrbTypeCounter = 1,
  TSOrbTypeDualColor = 2,
  TSOrbTypeMulticolor = 3,
  TSOrbTypeChameleon = 4,
  TSOrbTypePlusBomb = 5,
  TSOrbTypeVerticalBomb = 6,
  TSOrbTypeHorizontalBomb = 7,
  TSOrbTypeRectBomb = 8,
  TSOrbTypeRemoveColorBomb = 9,
};

/// Orb colour; also the index of a level's colour flags and of the per-colour statistics.
enum TSOrbColor : int32_t {
  TSOrbColorNone = -1,
  TSOrbColorGreen = 0,
  TSOrbColorYellow = 1,
  TSOrbColorBronze = 2,
  TSOrbColorOrange = 3,
  TSOrbColorRed = 4,
  TSOrbColorLightBlue = 5,
  TSOrbColorNavyBlue = 6,
  TSOrbColorPink = 7,
  TSOrbColorRare = 8,  // drawn black; never matches
};

/// Bomb kind of an orb: its type for the five bomb types, none otherwise.
enum TSBombType : int32_t {
  TSBombTypeNone = -1,
  TSBombTypePlus = 5,
  TSBombTypeVertical = 6,
  TSBombTypeHorizontal = 7,
  TSBombTypeRect = 8,
  TSBombTypeRemoveColor = 9,
};

/// Column x and row y of a board slot, row 0 at the bottom. Arithmetic wraps as unsigned.
struct SlotPosition {
  uint32_t x = 0;
  uint32_t y = 0;
  friend bool operator==(const SlotPosition&, const SlotPosition&) = default;
};

/// No slot at all (both fields 0xFFFFFFFF).
inline constexpr SlotPosition kNoSlot{0xFFFFFFFFu, 0xFFFFFFFFu};

/// Builds a slot.
inline constexpr SlotPosition SlotPositionMake(uint32_t x, uint32_t y) {
  return {x, y};
}

/// True when both columns and both rows are equal.
inline constexpr bool SlotPositionEqualToSlotPosition(SlotPosition a, SlotPosition b) {
  return a == b;
}

/// The slot packed as 8 bytes: x then y, each little-endian 32-bit.
std::array<uint8_t, 8> dataFromSlotPosition(SlotPosition slot);

/// Reads a slot back from its first 8 bytes; kNoSlot when fewer than 8 bytes are given.
SlotPosition slotPositionFromData(std::span<const uint8_t> data);

/// Token letter of a type: the table letter, the counter digit for a counter orb, '?' otherwise.
char TSLetterForOrbType(int32_t type, uint32_t counter = 0);

/// Type of a token letter, -1 for an unknown letter; a digit is a counter orb and sets *counter
/// (0 for every other letter).
int32_t TSOrbTypeForLetter(char letter, uint32_t* counter = nullptr);

/// Token letter of a colour; '?' for any value outside 0 to 8.
char TSLetterForOrbColor(int32_t color);

/// Colour of a token letter; -1 for anything unknown (including '?').
int32_t TSOrbColorForLetter(char letter);

/// Display colour of a colour number; none outside 0 to 8.
std::optional<TSColor> TSOrbColorRGB(int32_t color);

/// True for the bomb types (5 <= type <= 10).
inline constexpr bool TSIsBombType(int32_t type) {
  return type >= 5 && type <= 10;
}
