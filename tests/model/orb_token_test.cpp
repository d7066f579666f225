// The orb token's alphabet and reader, without building orbs.
#include <gtest/gtest.h>

#include "model/orb_token.h"
#include "model/orb_types.h"

// Pins the one-character alphabet for orb types and colours, and the five-field token text built
// from it, in both directions. The letter tables come first, then reading of good and malformed
// tokens, then writing. Slot packing, display colours and the range of bomb types are checked in
// between. Expected letters and bytes are spelled out as literals, so a reordered table or a
// changed byte order fails here.
TEST(OrbAlphabet, EveryTypeAndColourLetterReadsBack) {
  for (int32_t type = 0; type <= 9; ++type) {
    uint32_t counter = 7;
    char letter = TSLetterForOrbType(type, 4);
    // The counter starts at 7 so that a reader which leaves it untouched is caught: a plain letter
    // must reset it to 0, and the counter type, written as the digit 4, must set it to 4.
    EXPECT_EQ(TSOrbTypeForLetter(letter, &counter), type) << letter;
    EXPECT_EQ(counter, type == TSOrbTypeCounter ? 4u : 0u) << letter;
  }
  // '#' is type 9 here but colour 8 below, so a letter has a meaning only together with its field.
  EXPECT_EQ(std::string("N0D@C+|-R#"),
            std::string({TSLetterForOrbType(0), TSLetterForOrbType(1), TSLetterForOrbType(2),
                         TSLetterForOrbType(3), TSLetterForOrbType(4), TSLetterForOrbType(5),
                         TSLetterForOrbType(6), TSLetterForOrbType(7), TSLetterForOrbType(8),
                         TSLetterForOrbType(9)}));
  const std::string colours = "GYZORLBI#";
  for (int32_t color = 0; color <= 8; ++color) {
    EXPECT_EQ(TSLetterForOrbColor(color), colours[color]);
    EXPECT_EQ(TSOrbColorForLetter(colours[color]), color);
  }
}

TEST(OrbAlphabet, ValuesOutsideTheTablesWriteAndReadAsUnknown) {
  EXPECT_EQ(TSLetterForOrbType(-1), '?');
  EXPECT_EQ(TSLetterForOrbType(10), '?');
  EXPECT_EQ(TSLetterForOrbColor(-1), '?');
  EXPECT_EQ(TSLetterForOrbColor(9), '?');
  EXPECT_EQ(TSOrbTypeForLetter('X'), -1);
  EXPECT_EQ(TSOrbTypeForLetter('?'), -1);
  EXPECT_EQ(TSOrbColorForLetter('?'), TSOrbColorNone);
  EXPECT_EQ(TSOrbColorForLetter('g'), TSOrbColorNone);
  // A counter cannot write a second digit, which would look like another field.
  EXPECT_EQ(TSLetterForOrbType(TSOrbTypeCounter, 12), '9');
}

TEST(OrbAlphabet, DisplayColoursAndBombTypes) {
  EXPECT_EQ(TSOrbColorRGB(TSOrbColorRed), (TSColor{235 / 255.0f, 61 / 255.0f, 0, 1}));
  EXPECT_EQ(TSOrbColorRGB(TSOrbColorRare), (TSColor{40 / 255.0f, 43 / 255.0f, 53 / 255.0f, 1}));
  EXPECT_FALSE(TSOrbColorRGB(-1));
  EXPECT_FALSE(TSOrbColorRGB(9));
  // Type 10 counts as a bomb although it has no letter of its own; the loop runs one past each end
  // of the range.
  for (int32_t type = -1; type <= 11; ++type) {
    EXPECT_EQ(TSIsBombType(type), type >= 5 && type <= 10) << type;
  }
}

TEST(SlotData, PacksLittleEndianAndReadsBack) {
  // All eight bytes differ, so swapped bytes or swapped halves would show.
  SlotPosition slot{0x01020304u, 0xA0B0C0D0u};
  auto data = dataFromSlotPosition(slot);
  EXPECT_EQ(data, (std::array<uint8_t, 8>{4, 3, 2, 1, 0xD0, 0xC0, 0xB0, 0xA0}));
  EXPECT_EQ(slotPositionFromData(data), slot);
  // Seven bytes cannot hold two 32-bit words, so the result is kNoSlot and not a half-filled slot.
  EXPECT_EQ(slotPositionFromData(std::span<const uint8_t>(data.data(), 7)), kNoSlot);
}

struct TokenCase {
  const char* text;
  // Filled in the order type, colour, second colour, counter, slot.
  TSOrbToken expected;
};

TEST(OrbToken, ReadsEveryField) {
  const TokenCase cases[] = {
      {"(N:G:?:2:0)", {TSOrbTypeNormal, TSOrbColorGreen, -1, 0, {2, 0}}},
      {"(3:R:?:5:3)", {TSOrbTypeCounter, TSOrbColorRed, -1, 3, {5, 3}}},
      {"(D:Y:I:0:1)", {TSOrbTypeDualColor, TSOrbColorYellow, TSOrbColorPink, 0, {0, 1}}},
      {"(#:B:?:4:7)", {TSOrbTypeRemoveColorBomb, TSOrbColorNavyBlue, -1, 0, {4, 7}}},
      {"(|:L:?:3:0)", {TSOrbTypeVerticalBomb, TSOrbColorLightBlue, -1, 0, {3, 0}}},
      // The second colour counts only for a dual-colour orb.
      {"(N:G:Y:2:0)", {TSOrbTypeNormal, TSOrbColorGreen, -1, 0, {2, 0}}},
      // Brackets are optional, any number of them at either end.
      {"N:G:?:2:0", {TSOrbTypeNormal, TSOrbColorGreen, -1, 0, {2, 0}}},
      {"((N:G:?:2:0)))", {TSOrbTypeNormal, TSOrbColorGreen, -1, 0, {2, 0}}},
      // Unknown letters give -1; only first characters count; extra fields are ignored.
      {"(X:Q:?:1:1)", {-1, -1, -1, 0, {1, 1}}},
      {"(Nx:Gy:?z:1:2:extra:9)", {TSOrbTypeNormal, TSOrbColorGreen, -1, 0, {1, 2}}},
      // Numbers: leading blanks and a sign, digits up to the first other character, none is 0.
      {"(N:G:?: +12abc:-)", {TSOrbTypeNormal, TSOrbColorGreen, -1, 0, {12, 0}}},
      {"(N:G:?:-1:4294967295)", {TSOrbTypeNormal, TSOrbColorGreen, -1, 0, kNoSlot}},
      {"(N:G:?:99999999999:7)", {TSOrbTypeNormal, TSOrbColorGreen, -1, 0, {0xFFFFFFFFu, 7}}},
      {"(N:G:?::)", {TSOrbTypeNormal, TSOrbColorGreen, -1, 0, {0, 0}}},
  };
  for (const TokenCase& c : cases) {
    // An oversized number stops at 0xFFFFFFFF: 99999999999 would give 1215752191 if it wrapped. A
    // -1 does wrap, to 4294967295.
    std::optional<TSOrbToken> token = TSParseOrbToken(c.text);
    ASSERT_TRUE(token) << c.text;
    EXPECT_EQ(*token, c.expected) << c.text;
  }
}

TEST(OrbToken, MalformedTokensMakeNothing) {
  // "::::" has five fields but empty letters, which are refused; empty numbers are not.
  for (const char* text :
       {"", "()", "(N:G:?:2)", "N:G", "(:G:?:2:0)", "(N::?:2:0)", "(N:G::2:0)", "::::", "(((("}) {
    EXPECT_FALSE(TSParseOrbToken(text)) << '"' << text << '"';
  }
}

TEST(OrbToken, WritesTheFiveFields) {
  EXPECT_EQ(TSFormatOrbToken(TSOrbTypeCounter, 3, TSOrbColorRed, -1, {5, 3}), "(3:R:?:5:3)");
  // Both halves of kNoSlot are 4294967295, so an orb without a slot still writes a token of five
  // fields.
  EXPECT_EQ(TSFormatOrbToken(-1, 0, -1, -1, kNoSlot), "(?:?:?:4294967295:4294967295)");
}
