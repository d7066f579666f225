// The first board of a new game.
#include <gtest/gtest.h>

#include "model_fixtures.h"

namespace {

class FirstBoard : public BoardTest {
 protected:
  explicit FirstBoard(TSDeviceClass device = TSDeviceClassPhone) : BoardTest(device) {}

  // Every property a first board must have, for any random stream.
  void expectSoundFirstBoard(const LevelSpec& level) {
    uint32_t columns = static_cast<uint32_t>(columnsNumber(device()));
    float lift = 1.3f * game_->size_.height;
    for (uint32_t x = 0; x < columns; ++x) {
      auto column = board_->getColumnNum(x);
      ASSERT_GE(column.size(), 1u) << x;
      ASSERT_LE(column.size(), 5u) << x;
      float columnLift =
          column[0]->position().y - positionOfSlot(device(), column[0]->slotPosition()).y;
      EXPECT_GE(columnLift, lift - 15.0f - 0.01f) << x;
      EXPECT_LE(columnLift, lift + 50.0f + 0.01f) << x;
      for (uint32_t y = 0; y < column.size(); ++y) {
        EXPECT_TRUE(board_->getOrbAt({x, y})) << x << ", " << y;  // no gaps
        const TSOrbRef& orb = column[y];
        EXPECT_EQ(orb->type(), TSOrbTypeNormal);
        EXPECT_EQ(orb->secondOrbColor(), TSOrbColorNone);
        EXPECT_EQ(level.orbColors[orb->orbColor()], 1u);
        EXPECT_EQ(orb->position().x, positionOfSlot(device(), orb->slotPosition()).x);
        EXPECT_NEAR(orb->position().y - positionOfSlot(device(), orb->slotPosition()).y, columnLift,
                    0.01f);
      }
    }
    // Matches are found by slot, so they must be gone even before the orbs drop.
    EXPECT_TRUE(board_->currentMatches().empty());
  }
};

class TabletFirstBoard : public FirstBoard {
 protected:
  TabletFirstBoard() : FirstBoard(TSDeviceClassTablet) {}
};

}  // namespace

TEST_F(FirstBoard, ScriptedColumnsAndLift) {
  ScriptedRandom random(context());
  // Height limit 3 (3 + R mod 3), then per column its count (1 + R mod H) and colours.
  random->enqueue(0);
  const uint32_t counts[6] = {3, 1, 2, 3, 1, 2};
  const uint32_t colours[6][3] = {{0, 1, 0}, {2}, {3, 4}, {1, 0, 1}, {3}, {2, 4}};
  for (int x = 0; x < 6; ++x) {
    random->enqueue(counts[x] - 1);
    for (uint32_t y = 0; y < counts[x]; ++y) {
      random->enqueue(colours[x][y]);  // colour: R mod 5 enabled colours
      random->enqueue(0);              // the orb's bounce
    }
  }
  for (int x = 0; x < 6; ++x) random->enqueue(0);  // jitter -15 for every column
  board_->generateNewForLevel(kLevelTable[0]);
  EXPECT_EQ(random->pending(), 0u);

  ASSERT_EQ(board_->orbs().size(), 12u);
  EXPECT_EQ(board_->getOrbAt({2, 1})->orbColor(), TSOrbColorRed);
  EXPECT_FALSE(board_->getOrbAt({1, 1}));
  auto orb = board_->getOrbAt({3, 2});
  EXPECT_EQ(orb->position().x, 186.5f);
  EXPECT_FLOAT_EQ(orb->position().y, static_cast<float>(-15.0 + 133.5 + 1.3 * 568));
  expectSoundFirstBoard(kLevelTable[0]);
}

TEST_F(FirstBoard, AccidentalMatchesAreRecoloured) {
  ScriptedRandom random(context());
  random->enqueue({0, 2});              // limit 3, first column of three
  random->enqueue({4, 0, 4, 0, 4, 0});  // three reds: a match
  for (uint32_t colour : {0, 2, 0, 2, 0}) random->enqueue({0, colour, 0});  // one orb each
  random->enqueue({4, 1, 4});  // the recolouring: red, yellow, red
  board_->generateNewForLevel(kLevelTable[0]);
  EXPECT_EQ(board_->getOrbAt({0, 0})->orbColor(), TSOrbColorRed);
  EXPECT_EQ(board_->getOrbAt({0, 1})->orbColor(), TSOrbColorYellow);
  EXPECT_EQ(board_->getOrbAt({0, 2})->orbColor(), TSOrbColorRed);
  expectSoundFirstBoard(kLevelTable[0]);
}

TEST_F(FirstBoard, SeededBoardsAreSoundOnEveryLevel) {
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    context().random = std::make_shared<TSSeededRandomSource>(seed);
    board_ = TSGameBoard::boardWithGame(context_, game_);
    LevelSpec level = TSLevelSpecForIndex(static_cast<uint32_t>(seed % 12));
    board_->generateNewForLevel(level);
    expectSoundFirstBoard(level);
  }
}

TEST_F(TabletFirstBoard, SevenColumns) {
  context().random = std::make_shared<TSSeededRandomSource>(7);
  board_->generateNewForLevel(kLevelTable[10]);
  expectSoundFirstBoard(kLevelTable[10]);
  EXPECT_FALSE(board_->getOrbAt({7, 0}));
}
