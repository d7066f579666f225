// Figure shapes, their mirrors, sizes, prices and board slots.
#include <gtest/gtest.h>

#include "model/figure.h"
#include "model_fixtures.h"

namespace {

// Checks figures as grids of four cells per row, where a cell's column and row become a slot
// offset. Slots are listed bottom row first, left to right. Size is measured from the grid's first
// cell to the furthest orb, so a mirrored figure also counts the empty cells before it. The
// expected complexities equal the number of orbs plus five times the height: shape 10 has 6 orbs
// and height 2, giving 6 + 10 = 16.
std::vector<SlotPosition> cells(const TSOrbsFigure& figure) {
  return figure.orbsPositionsFrom({0, 0});
}

}  // namespace

TEST(Figures, UnmirroredShapes) {
  struct Case {
    TSFigureType type;
    std::vector<SlotPosition> cells;
    TSSize size;
    uint32_t complexity;
  };
  const Case cases[] = {
      {0, {{0, 0}}, {1, 1}, 6},
      {1, {{0, 0}, {1, 0}}, {2, 1}, 7},
      {2, {{0, 0}, {0, 1}}, {1, 2}, 12},
      {3, {{0, 0}, {1, 0}, {2, 0}}, {3, 1}, 8},
      {4, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {4, 1}, 9},
      {5, {{0, 0}, {1, 0}, {1, 1}, {1, 2}}, {2, 3}, 19},
      {6, {{1, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 2}}, {3, 3}, 20},
      {7, {{0, 0}, {1, 0}, {2, 0}, {1, 1}, {1, 2}}, {3, 3}, 20},
      {8, {{0, 0}, {1, 0}, {1, 1}}, {2, 2}, 13},
      {9, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, {2, 2}, 14},
      {10, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}, {3, 2}, 16},
  };
  for (const Case& c : cases) {
    TSOrbsFigure figure(kFigureShapes[c.type]);
    EXPECT_EQ(cells(figure), c.cells) << c.type;
    EXPECT_EQ(figure.size(), c.size) << c.type;
    EXPECT_EQ(figure.complexity(), c.complexity) << c.type;
  }
}

TEST(Figures, OnlyShapesFiveSevenAndEightDrawMirrors) {
  ScriptedRandom random;
  random->setStrict(true);
  for (TSFigureType type : {0, 1, 2, 3, 4, 6, 9, 10}) {
    auto figure = TSOrbsFigure::figureOfType(*random, type);
    ASSERT_TRUE(figure);
    EXPECT_EQ(figure->places(), kFigureShapes[type]) << type;
  }
  EXPECT_FALSE(TSOrbsFigure::figureOfType(*random, 11));
  EXPECT_FALSE(TSOrbsFigure::figureOfType(*random, -1));
  // The count also covers types 11 and -1, which are turned down before a draw is made.
  EXPECT_EQ(random->drawn(), 0u);
}

TEST(Figures, MirrorsFlipTheWholeGrid) {
  ScriptedRandom random;
  random->setStrict(true);
  const uint32_t yes = ScriptedRandom::kChanceYes, no = ScriptedRandom::kChanceNo;

  random->enqueue({yes, yes});
  auto corner = TSOrbsFigure::figureOfType(*random, 8);
  // The first draw flips left to right and the second top to bottom, each as 3 minus the
  // coordinate: (0, 0) goes to (3, 3) and (1, 1) to (2, 2).
  EXPECT_EQ(cells(*corner), (std::vector<SlotPosition>{{2, 2}, {2, 3}, {3, 3}}));
  EXPECT_EQ(corner->size(), (TSSize{4, 4}));
  EXPECT_EQ(corner->complexity(), 23u);

  random->enqueue({yes, no});
  auto ell = TSOrbsFigure::figureOfType(*random, 5);
  EXPECT_EQ(cells(*ell), (std::vector<SlotPosition>{{2, 0}, {3, 0}, {2, 1}, {2, 2}}));
  EXPECT_EQ(ell->size(), (TSSize{4, 3}));

  random->enqueue({no, yes});
  // The flipped shape reaches row 3, so its height is 4 and its complexity 4 + 5 * 4 = 24.
  EXPECT_EQ(TSOrbsFigure::figureOfType(*random, 5)->complexity(), 24u);

  random->enqueue(yes);  // shape 7 only mirrors top-bottom
  auto tee = TSOrbsFigure::figureOfType(*random, 7);
  EXPECT_EQ(cells(*tee), (std::vector<SlotPosition>{{1, 1}, {1, 2}, {0, 3}, {1, 3}, {2, 3}}));
  EXPECT_EQ(tee->complexity(), 25u);
  EXPECT_EQ(random->pending(), 0u);
}

TEST(Figures, SlotsFromAnOriginAndEmptyGrids) {
  TSOrbsFigure block(kFigureShapes[10]);
  EXPECT_EQ(block.orbsPositionsFrom({2, 14}),
            (std::vector<SlotPosition>{{2, 14}, {3, 14}, {4, 14}, {2, 15}, {3, 15}, {4, 15}}));
  // Slot arithmetic wraps as unsigned.
  EXPECT_EQ(TSOrbsFigure(kFigureShapes[1]).orbsPositionsFrom({0xFFFFFFFFu, 0}),
            (std::vector<SlotPosition>{{0xFFFFFFFFu, 0}, {0, 0}}));
  // Only cells holding exactly 1 are orbs.
  TSOrbsFigure odd({2, 0, 0, 0, 0, 1});
  // The 1 at index 5 is column 1, row 1, hence 2 by 2. The 2 at index 0 adds no orb, so the
  // complexity is 1 + 5 * 2 = 11.
  EXPECT_EQ(odd.size(), (TSSize{2, 2}));
  EXPECT_EQ(odd.complexity(), 11u);
  TSOrbsFigure empty(TSFigureGrid{});
  EXPECT_EQ(empty.size(), (TSSize{0, 0}));
  EXPECT_TRUE(empty.orbsPositionsFrom({1, 1}).empty());
}
