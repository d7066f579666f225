// Bombs: the firing list with its chains, and each bomb's range with its repeats.
#include <gtest/gtest.h>

#include "model_fixtures.h"

namespace {

// Checks which orbs a bomb reaches and which bombs a set of matches sets off. A range is a plain
// list built in two parts, the bomb's own area and then the match's orbs without the bomb, so an
// orb in both appears twice and callers must cope with repeats. bombsInMatches takes the bombs in
// the matches first, then other bombs inside their ranges. Lists are compared in order, so a
// changed scan order fails here even when the same orbs are found.
class Bombs : public BoardTest {
 protected:
  std::vector<SlotPosition> slotsOf(const std::vector<TSOrbRef>& orbs) {
    std::vector<SlotPosition> slots;
    for (const TSOrbRef& orb : orbs) slots.push_back(orb->slotPosition());
    return slots;
  }
  std::vector<SlotPosition> range(int32_t type, const TSMatch& match, SlotPosition slot) {
    return slotsOf(board_->orbsInRangeOfBomb(type, match, slot));
  }
  /// A full row y of colour c from column 0 to 5.
  void fillRow(uint32_t y, int32_t c) {
    for (uint32_t x = 0; x < 6; ++x) put(x, y, c);
  }
  using Slots = std::vector<SlotPosition>;
  static constexpr int32_t Red = TSOrbColorRed, Blue = TSOrbColorNavyBlue;
};

}  // namespace

TEST_F(Bombs, MatchesWithoutBombsFireNothing) {
  TSMatch match{put(0, 0, Red), put(1, 0, Red), put(2, 0, Red)};
  EXPECT_TRUE(board_->bombsInMatches({match}).empty());
  EXPECT_TRUE(board_->bombsInMatches({}).empty());
}

TEST_F(Bombs, HorizontalTakesItsRowThenTheMatchAgain) {
  auto a = put(0, 3, Red);
  auto bomb = put(2, 3, Red, TSOrbTypeHorizontalBomb);
  auto b = put(1, 3, Red);
  for (uint32_t x : {3u, 4u, 5u}) put(x, 3, Blue);
  // The bomb is put before b, yet the row comes out by column, not by list order. The repeats at
  // the end are a and b; the bomb at (2, 3) is left out of them.
  EXPECT_EQ(range(TSBombTypeHorizontal, {a, b, bomb}, {2, 3}),
            (Slots{{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {0, 3}, {1, 3}}));
}

TEST_F(Bombs, PlusTakesItsRowAndColumnWithItselfTwice) {
  fillRow(0, Blue);
  auto bomb = board_->getOrbAt({1, 0});
  for (uint32_t y : {1u, 2u, 3u}) put(1, y, Red);
  put(3, 4, Blue);  // in neither line
  TSMatch match{board_->getOrbAt({0, 0}), bomb, board_->getOrbAt({2, 0})};
  // The bomb at (1, 0) comes up once in the row pass and once in the column pass, and the match
  // part skips it, so it appears twice, not three times.
  EXPECT_EQ(range(TSBombTypePlus, match, {1, 0}), (Slots{{0, 0},
                                                         {1, 0},
                                                         {2, 0},
                                                         {3, 0},
                                                         {4, 0},
                                                         {5, 0},  // row
                                                         {1, 0},
                                                         {1, 1},
                                                         {1, 2},
                                                         {1, 3},  // column
                                                         {0, 0},
                                                         {2, 0}}));  // the match
}

TEST_F(Bombs, ColumnStopsBelowItsTopWhenTheStackOverflows) {
  for (uint32_t y = 0; y <= 11; ++y) put(4, y, y == 0 ? Red : Blue);
  Slots column = range(TSBombTypeVertical, {}, {4, 0});
  // With the top orb in row 11, past rowsNumber, that row becomes the exclusive end: rows 0 to 10
  // are taken, 11 orbs.
  ASSERT_EQ(column.size(), 11u);
  EXPECT_EQ(column.front(), (SlotPosition{4, 0}));
  EXPECT_EQ(column.back(), (SlotPosition{4, 10}));
  // Below the visible top the column reaches rowsNumber, with gaps skipped.
  board_->removeOrbAt({4, 11});
  board_->removeOrbAt({4, 10});
  board_->removeOrbAt({4, 5});
  // Rows 0 to 4 and 6 to 9 remain. Row 9 holds the top orb and is still taken, because the end is
  // now rowsNumber, 10, not the highest orb's row.
  EXPECT_EQ(range(TSBombTypeVertical, {}, {4, 0}).size(), 9u);
}

TEST_F(Bombs, ColumnOfAnEditedBoardWithARowNearTheTopOfTheRange) {
  put(2, 0, Red, TSOrbTypeVerticalBomb);
  put(2, 3, Blue);
  // Rows this far up stretch the column to over four billion rows, so a search that tried every
  // row number in turn would be extremely slow.
  put(2, 0xFFFFFFF0u, Blue);
  put(2, 0xFFFFFFFFu, Blue);  // the top: not taken
  // Two orbs claim (2, 3): only the first in the list is the orb of that row.
  auto second = TSOrbNode::orbWithType(context_, 0, Red, -1, {0, 0});
  board_->setOrb(second, {5, 5});
  second->setSlotPosition({2, 3});
  EXPECT_EQ(range(TSBombTypeVertical, {}, {2, 0}), (Slots{{2, 0}, {2, 3}, {2, 0xFFFFFFF0u}}));
  // Both orbs report slot (2, 3), so a list of slots can't tell them apart; this compares the orbs
  // themselves.
  EXPECT_NE(board_->orbsInRangeOfBomb(TSBombTypeVertical, {}, {2, 0})[1], second);
}

TEST_F(Bombs, RectTakesThreeRowsTopFirstAndNothingBelowRowZero) {
  fillRow(0, Red);
  fillRow(1, Blue);
  fillRow(2, Red);
  Slots rows = range(TSBombTypeRect, {}, {3, 1});
  ASSERT_EQ(rows.size(), 18u);
  EXPECT_EQ(rows[0], (SlotPosition{0, 2}));
  EXPECT_EQ(rows[6], (SlotPosition{0, 1}));
  EXPECT_EQ(rows[17], (SlotPosition{5, 0}));
  Slots bottom = range(TSBombTypeRect, {}, {3, 0});
  ASSERT_EQ(bottom.size(), 12u);
  EXPECT_EQ(bottom[0], (SlotPosition{0, 1}));
}

TEST_F(Bombs, RemoveColourTakesItsColourEverywhereInListOrder) {
  auto far = put(5, 6, Red);
  auto a = put(0, 0, Red);
  auto bomb = put(1, 0, Red, TSOrbTypeRemoveColorBomb);
  auto b = put(2, 0, Red);
  put(3, 0, Blue);
  EXPECT_EQ(board_->orbsInRangeOfBomb(TSBombTypeRemoveColor, {a, bomb, b}, {1, 0}),
            (std::vector<TSOrbRef>{far, a, bomb, b, a, b}));
  // No orb at the slot: no colour to take.
  EXPECT_EQ(range(TSBombTypeRemoveColor, {}, {4, 4}), Slots{});
  EXPECT_EQ(range(TSBombTypeNone, {a, bomb, b}, {1, 0}), (Slots{{0, 0}, {2, 0}}));
}

TEST_F(Bombs, MatchOrbsAlreadyClaimedAreNotTakenAgain) {
  fillRow(0, Red);
  auto first = board_->getOrbAt({1, 0});
  auto second = board_->getOrbAt({4, 0});
  first->setType(TSOrbTypeHorizontalBomb);
  second->setType(TSOrbTypeVerticalBomb);
  put(4, 1, Blue);
  TSMatch match = board_->getRowNum(0);
  // The first bomb's orbs are being removed when the second asks: the match's orbs drop out
  // (wherever they appear), the column's other orbs stay.
  for (const TSOrbRef& orb : board_->orbsInRangeOfBomb(TSBombTypeHorizontal, match, {1, 0})) {
    orb->setIsBeingRemoved(true);
  }
  // Row 0 is both the match and the first bomb's range, so all six orbs are flagged, the second
  // bomb at (4, 0) included. The blue orb at (4, 1) is in neither.
  EXPECT_EQ(range(TSBombTypeVertical, match, {4, 0}), (Slots{{4, 1}}));
}

TEST_F(Bombs, DirectBombsInMatchOrderThenChainsOneStepDeep) {
  // A vertical bomb in a match, a horizontal bomb up its column, and a plus bomb in that row.
  auto a = put(0, 0, Red);
  auto vertical = put(1, 0, Red, TSOrbTypeVerticalBomb);
  auto b = put(2, 0, Red);
  put(1, 1, Blue);
  auto horizontal = put(1, 2, Blue, TSOrbTypeHorizontalBomb);
  put(4, 2, Blue, TSOrbTypePlusBomb);
  TSMatch match{a, vertical, b};
  auto entries = board_->bombsInMatches({match});
  // The vertical bomb reaches (1, 2) and adds the horizontal one. The plus bomb at (4, 2) lies
  // only in the horizontal bomb's row, a second step away, and gets no entry.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].orb, vertical);
  EXPECT_EQ(entries[0].match, match);
  EXPECT_EQ(entries[1].orb, horizontal);
  EXPECT_TRUE(entries[1].match.empty());
}

TEST_F(Bombs, ABombInAMatchFiresOnceAndAChainReachedTwiceFiresTwice) {
  auto a = put(0, 0, Red, TSOrbTypeHorizontalBomb);
  auto b = put(1, 0, Red);
  auto c = put(2, 0, Red, TSOrbTypeHorizontalBomb);  // in a's row and in the match
  auto chained = put(4, 0, Blue, TSOrbTypeRectBomb);
  TSMatch match{a, b, c};
  auto entries = board_->bombsInMatches({match});
  // c lies in a's row but already fires as part of the match, so it is not added as a chain. The
  // rect bomb is in the range of both a and c and gets an entry from each: 2 + 2 = 4.
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].orb, a);
  EXPECT_EQ(entries[1].orb, c);
  EXPECT_EQ(entries[2].orb, chained);
  EXPECT_EQ(entries[3].orb, chained);
}

TEST_F(Bombs, BombsOfSeveralMatchesKeepTheMatchOrder) {
  TSMatch left{put(0, 0, Red), put(0, 1, Red), put(0, 2, Red, TSOrbTypePlusBomb)};
  TSMatch right{put(5, 5, Blue, TSOrbTypeRectBomb), put(5, 6, Blue), put(5, 7, Blue)};
  // left is put on the board first but passed second, so the expected order can come from the
  // argument alone, not from the orb list.
  auto entries = board_->bombsInMatches({right, left});
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].orb, right[0]);
  EXPECT_EQ(entries[0].match, right);
  EXPECT_EQ(entries[1].orb, left[2]);
}
