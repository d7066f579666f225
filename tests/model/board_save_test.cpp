// The board text of the saved game: writing, reading back, and damaged texts.
#include <gtest/gtest.h>

#include "model_fixtures.h"

namespace {
// Round-trips a board through its text form. Orbs placed by the fixture are saved and compared
// with literal tokens, and literal texts are loaded and saved again, which checks list order and
// slots together. Bad or duplicate tokens are expected to drop out without stopping the ones after
// them.
class BoardText : public BoardTest {};
}  // namespace

TEST_F(BoardText, WritesTokensInListOrderWithoutOrbsBeingRemoved) {
  EXPECT_EQ(board_->save(), "");
  put(1, 0, TSOrbColorRed);
  put(0, 0, TSOrbColorGreen);
  EXPECT_EQ(board_->save(), "(N:R:?:1:0);(N:G:?:0:0)");
  put(3, 0, TSOrbColorPink, TSOrbTypeDualColor, TSOrbColorYellow)->setIsBeingRemoved(true);
  EXPECT_EQ(board_->save(), "(N:R:?:1:0);(N:G:?:0:0)");
  board_->getOrbAt({1, 0})->setIsBeingRemoved(true);
  board_->getOrbAt({0, 0})->setIsBeingRemoved(true);
  EXPECT_EQ(board_->save(), "");
}

TEST_F(BoardText, LoadsEveryOrbAsJustSpawnedAtItsSlot) {
  const std::string text = "(N:G:?:0:0);(3:R:?:5:3);(D:Y:I:0:1);(#:B:?:4:7);(|:L:?:3:0)";
  board_->loadSavedBoard(text);
  ASSERT_EQ(board_->orbs().size(), 5u);
  EXPECT_EQ(board_->save(), text);
  for (const TSOrbRef& orb : board_->orbs()) {
    EXPECT_TRUE(orb->justSpawned());
    EXPECT_TRUE(orb->physicsBody()->isDynamic());
    EXPECT_EQ(orb->parent().get(), board_.get());
    EXPECT_EQ(orb->position(), positionOfSlot(device(), orb->slotPosition()));
  }
  // The digit that opens the token (3:R:?:5:3) comes back as the orb's turn count, so the first
  // field can carry a number as well as a type letter or sign.
  EXPECT_EQ(board_->getOrbAt({5, 3})->turnsToRareColor(), 3u);
}

TEST_F(BoardText, DamagedTokensAreSkippedAndTheRestLoads) {
  board_->loadSavedBoard(";(N:G:?:0:0);;(N:G);garbage;(N::?:1:0);(:R:?:2:0);(N:R:?:1:0);");
  EXPECT_EQ(board_->save(), "(N:G:?:0:0);(N:R:?:1:0)");
}

TEST_F(BoardText, ASecondTokenForATakenSlotIsDropped) {
  board_->loadSavedBoard("(N:G:?:2:2);(N:R:?:2:2);(N:B:?:2:3)");
  EXPECT_EQ(board_->save(), "(N:G:?:2:2);(N:B:?:2:3)");
}

TEST_F(BoardText, EmptyTextLeavesTheBoardEmpty) {
  board_->loadSavedBoard("");
  EXPECT_TRUE(board_->orbs().empty());
}
