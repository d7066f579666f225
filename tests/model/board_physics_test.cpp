// The orb bodies and the board's boundary together: a first board dropped from above the scene
// settles back into the slots it was generated for.
#include <gtest/gtest.h>

#include <map>

#include "model_fixtures.h"

namespace {

class SettlingBoard : public BoardTest {
 protected:
  explicit SettlingBoard(TSDeviceClass device = TSDeviceClassPhone) : BoardTest(device) {}

  // Frames of 1/60 s until the board is calm (after a first second of falling) or 20 s pass.
  bool settle() {
    for (int frame = 0; frame < 20 * 60; ++frame) {
      scene_->runActionPass(1.0 / 60);
      scene_->simulatePhysics(1.0 / 60);
      if (frame > 60 && board_->orbsCalm()) return true;
    }
    return false;
  }

  void dropFirstBoardAndSettle(uint64_t seed) {
    context().random = std::make_shared<TSSeededRandomSource>(seed);
    board_->generateNewForLevel(kLevelTable[0]);
    std::map<TSOrbNode*, SlotPosition> generated;
    for (const TSOrbRef& orb : board_->orbs()) {
      generated[orb.get()] = orb->slotPosition();
      ASSERT_GT(orb->position().y, game_->size_.height);  // all above the scene
    }
    ASSERT_TRUE(settle()) << seed;
    board_->updateOrbsSlotPositions();
    for (const TSOrbRef& orb : board_->orbs()) {
      EXPECT_EQ(orb->slotPosition(), generated[orb.get()]) << seed;
    }
    EXPECT_TRUE(board_->currentMatches().empty());
  }
};

class SettlingTabletBoard : public SettlingBoard {
 protected:
  SettlingTabletBoard() : SettlingBoard(TSDeviceClassTablet) {}
};

}  // namespace

TEST_F(SettlingBoard, FirstBoardFallsIntoItsSlots) {
  for (uint64_t seed : {3u, 11u}) {
    board_ = TSGameBoard::boardWithGame(context_, game_);
    scene_->removeAllChildren();
    scene_->addChild(board_);
    dropFirstBoardAndSettle(seed);
  }
}

TEST_F(SettlingTabletBoard, FirstBoardFallsIntoItsSlots) {
  dropFirstBoardAndSettle(5);
}

TEST_F(SettlingBoard, AnOrbStillInMidAirIsNotCalmButOneHeldUpIs) {
  auto low = put(2, 0, TSOrbColorRed);
  auto high = put(2, 4, TSOrbColorGreen);
  low->spawn();
  high->spawn();
  const auto frame = [&] {
    scene_->runActionPass(1.0 / 60);
    scene_->simulatePhysics(1.0 / 60);
  };
  frame();
  // The top of a bounce: no speed, nothing below to hold it.
  high->physicsBody()->setVelocity({0, 0});
  EXPECT_FALSE(high->isCalm());
  EXPECT_FALSE(board_->orbsCalm());

  ASSERT_TRUE(settle());
  // Held up by the floor and by the orb below, a speed within the threshold is calm, resting
  // flag or not.
  for (const auto& orb : {low, high}) {
    orb->physicsBody()->setResting(false);
    orb->physicsBody()->setVelocity({0.004f, -0.004f});
    frame();
    orb->physicsBody()->setVelocity({0.004f, -0.004f});
    EXPECT_TRUE(orb->isCalm()) << orb->description();
  }
  EXPECT_LT(high->position().y - low->position().y, 60.0f);
}
