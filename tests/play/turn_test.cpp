// The turn machine through the real scene: the first settle, restores, time steps and pausing.
#include <gtest/gtest.h>

#include "model/board.h"
#include "model/orb.h"
#include "scene_fixture.h"
#include "services/stats_manager.h"

TEST_F(SceneTest, NewGameStartsFrozenSettlesAndBooksTheFirstMoveOnce) {
  TSGameScene& game = startScene();
  EXPECT_EQ(game.state(), TSGameStateBeginning);
  EXPECT_FLOAT_EQ(game.physicsWorld().speed(), 0.0f);
  EXPECT_TRUE(game.boardLocked());
  ASSERT_FALSE(game.board()->orbs().empty());

  driver->step();
  EXPECT_FLOAT_EQ(game.physicsWorld().speed(), 1.0f);
  EXPECT_TRUE(game.orbsInitiallySpawned());

  runUntilState(TSGameStateMatching, 4);
  EXPECT_LT(elapsed(), 2.5) << "a new board should be calm within about two seconds";
  ASSERT_EQ(log->states.size(), 1u);
  EXPECT_EQ(log->states[0].from, TSGameStateBeginning);
  EXPECT_FALSE(game.boardLocked());
  EXPECT_FLOAT_EQ(game.physicsWorld().speed(), 0.0f);
  EXPECT_EQ(TSStatsManager::sharedManager()->numberOfTurns(), 1u);
  EXPECT_EQ(TSStatsManager::sharedManager()->maxComboSize(), 0u);
  EXPECT_EQ(game.combos(), 0u);
  EXPECT_TRUE(game.board()->currentMatches().empty());
}
