// Match detection: the flood fill's joins, blocks and order.
#include <gtest/gtest.h>

#include "model_fixtures.h"

namespace {

class Matches : public BoardTest {
 protected:
  /// Each match as its slots, in order.
  std::vector<std::vector<SlotPosition>> matchSlots() {
    std::vector<std::vector<SlotPosition>> result;
    for (const TSMatch& match : board_->currentMatches()) {
      std::vector<SlotPosition> slots;
      for (const TSOrbRef& orb : match) slots.push_back(orb->slotPosition());
      result.push_back(slots);
    }
    for (const TSOrbRef& orb : board_->orbs()) EXPECT_FALSE(orb->markForMatch());
    return result;
  }
  using Slots = std::vector<std::vector<SlotPosition>>;
  static constexpr int32_t Red = TSOrbColorRed, Blue = TSOrbColorNavyBlue;
};

}  // namespace

TEST_F(Matches, ThreeInARowAndTwoAreNot) {
  EXPECT_EQ(matchSlots(), Slots{});
  put(0, 0, Red);
  put(1, 0, Red);
  EXPECT_EQ(matchSlots(), Slots{});
  put(2, 0, Red);
  EXPECT_EQ(matchSlots(), (Slots{{{0, 0}, {1, 0}, {2, 0}}}));
}

TEST_F(Matches, MulticolourJoinsAndCountsTowardTheSize) {
  put(0, 0, Red);
  put(0, 1, Red);
  put(1, 0, TSOrbColorGreen, TSOrbTypeMulticolor);
  EXPECT_EQ(matchSlots(), (Slots{{{0, 0}, {1, 0}, {0, 1}}}));
}

TEST_F(Matches, MulticolourSeedsAGroupOfItsOwnColour) {
  put(0, 0, TSOrbColorGreen, TSOrbTypeMulticolor);
  put(1, 0, Red);
  put(2, 0, Red);
  // The multicolour orb seeds green and fails; red seeded at (1, 0) takes it back in.
  EXPECT_EQ(matchSlots(), (Slots{{{0, 0}, {1, 0}, {2, 0}}}));
}

TEST_F(Matches, DualColourBelongsToTheFirstGroupThatKeepsIt) {
  put(0, 0, Red);
  auto dual = put(1, 0, Red, TSOrbTypeDualColor, Blue);
  auto right = put(2, 0, Red);
  put(1, 1, Blue);
  put(1, 2, Blue);
  EXPECT_EQ(matchSlots(), (Slots{{{0, 0}, {1, 0}, {2, 0}}}));

  board_->removeOrbAt({2, 0});  // red too small now: the dual orb goes to the blue group
  EXPECT_EQ(matchSlots(), (Slots{{{1, 0}, {1, 1}, {1, 2}}}));
}

TEST_F(Matches, RareColourNeverJoinsAndBlocksTheFill) {
  put(0, 0, Red);
  put(1, 0, Red);
  put(2, 0, TSOrbColorRare);
  put(3, 0, Red);
  put(4, 0, Red);
  EXPECT_EQ(matchSlots(), Slots{});
  // Nor does a second colour of the rare colour, set after construction.
  put(2, 1, Red, TSOrbTypeDualColor, Blue)->setSecondOrbColor(TSOrbColorRare);
  put(1, 1, Red);
  EXPECT_EQ(matchSlots(), (Slots{{{0, 0}, {1, 0}, {1, 1}}}));
  // A counter turned rare blocks as well.
  auto counter = put(3, 1, Red, TSOrbTypeCounter);
  EXPECT_EQ(matchSlots().size(), 2u);
  counter->setOrbColor(TSOrbColorRare);
  EXPECT_EQ(matchSlots().size(), 1u);
}

TEST_F(Matches, NoWrapAroundBetweenTheEdgeColumns) {
  put(5, 0, Red);
  put(0, 0, Red);
  put(1, 0, Red);
  EXPECT_EQ(matchSlots(), Slots{});
}

TEST_F(Matches, AnLIsOneMatchBottomRowFirst) {
  put(0, 2, Red);
  put(0, 1, Red);
  put(2, 0, Red);
  put(0, 0, Red);
  put(1, 0, Red);
  EXPECT_EQ(matchSlots(), (Slots{{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}}}));
}

TEST_F(Matches, SortedByLeftmostSceneX) {
  put(3, 0, Red);
  put(4, 0, Red);
  put(5, 0, Red);
  put(1, 2, Blue);
  put(1, 3, Blue);
  put(1, 4, Blue);
  EXPECT_EQ(matchSlots(), (Slots{{{1, 2}, {1, 3}, {1, 4}}, {{3, 0}, {4, 0}, {5, 0}}}));
  // The key is the scene position, not the slot.
  board_->getOrbAt({1, 2})->setPosition({300, 100});
  board_->getOrbAt({1, 3})->setPosition({300, 150});
  board_->getOrbAt({1, 4})->setPosition({300, 200});
  EXPECT_EQ(matchSlots(), (Slots{{{3, 0}, {4, 0}, {5, 0}}, {{1, 2}, {1, 3}, {1, 4}}}));
}

TEST_F(Matches, OrbsBeingRemovedAreLeftOutAndBreakGroups) {
  put(0, 0, Red);
  auto middle = put(1, 0, Red);
  put(2, 0, Red);
  put(3, 0, Red);
  middle->setIsBeingRemoved(true);
  EXPECT_EQ(matchSlots(), Slots{});
  put(4, 0, Red);
  EXPECT_EQ(matchSlots(), (Slots{{{2, 0}, {3, 0}, {4, 0}}}));
}

TEST_F(Matches, SeedsComeFromVisibleRowsButTheFillReachesAbove) {
  put(0, 9, Red);
  put(0, 10, Red);
  put(0, 11, Red);
  EXPECT_EQ(matchSlots(), (Slots{{{0, 9}, {0, 10}, {0, 11}}}));
  board_->removeOrbAt({0, 9});
  put(1, 10, Red);
  EXPECT_EQ(matchSlots(), Slots{});
}

TEST_F(Matches, OfTwoOrbsOnOneSlotTheFirstListedIsTheOneSeen) {
  put(0, 0, Red);
  auto first = put(1, 0, Red);
  put(2, 0, Red);
  auto second = put(3, 0, Blue);
  second->setSlotPosition({1, 0});  // mid-drag, an orb can pass over another's slot
  EXPECT_EQ(matchSlots(), (Slots{{{0, 0}, {1, 0}, {2, 0}}}));
  EXPECT_EQ(board_->currentMatches()[0][1], first);
}
