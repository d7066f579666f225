// The turn machine through the real scene: the first settle, restores, time steps, pausing, and
// the hand-over from a settled board with a match.
#include <gtest/gtest.h>

#include <cmath>

#include "model/board.h"
#include "model/orb.h"
#include "model/slot_geometry.h"
#include "play/headless_bot.h"
#include "presentation/tutorial_node.h"
#include "scene_fixture.h"
#include "services/stats_manager.h"

namespace {

// Two columns of alternating colours: a settled, match-free stack four rows high.
const char* kQuietBoard =
    "(N:R:?:0:0);(N:G:?:0:1);(N:R:?:0:2);(N:G:?:0:3);"
    "(N:Y:?:1:0);(N:O:?:1:1);(N:Y:?:1:2);(N:O:?:1:3)";

}  // namespace

// Physics stands still until the first frame runs. From then on the board goes straight to rest:
// the log must hold one state change, so a detour through Mutating or Removing on a new board
// fails the test.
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
  // Coming to rest for the first time books turn 1 without any input, and the combo size stays 0
  // as nothing was matched.
  EXPECT_EQ(context.stats->numberOfTurns(), 1u);
  EXPECT_EQ(context.stats->maxComboSize(), 0u);
  EXPECT_EQ(game.combos(), 0u);
  EXPECT_TRUE(game.board()->currentMatches().empty());
  // Settled like a stack: every orb sits in its slot, none between two.
  for (const auto& orb : game.board()->orbs()) {
    // The margins of 1 and 3 points are far below half a slot (rows lie 53 points apart on a
    // phone), so an orb resting between two slots fails.
    const TSPoint centre = positionOfSlot(context.deviceClass, orb->slotPosition());
    EXPECT_NEAR(orb->position().x, centre.x, 1.0) << orb->description();
    EXPECT_NEAR(orb->position().y, centre.y, 3.0) << orb->description();
  }
}

TEST_F(SceneTest, RestoredGameRunsPhysicsAtOnceAndRestsWhenCalm) {
  // Score, turn, destroyed orbs and level get four different numbers, so a field restored into
  // another's place shows up below.
  storeBoard(kQuietBoard, 520, 7, 12, 2);
  TSGameScene& game = startScene();
  EXPECT_FLOAT_EQ(game.physicsWorld().speed(), 1.0f);
  EXPECT_DOUBLE_EQ(game.initialDelayTimer(), 0.0);
  EXPECT_EQ(game.score(), 520u);
  EXPECT_EQ(game.turn(), 7u);
  EXPECT_EQ(game.orbsDestroyed(), 12u);
  EXPECT_EQ(game.levelsManager()->levelNumber(), 2u);
  runUntilState(TSGameStateMatching, 2);
  EXPECT_LT(elapsed(), 1.0);
  // The stored board has two columns of four orbs. The count is unchanged, so settling neither
  // matched any away nor brought a figure.
  EXPECT_EQ(game.board()->orbs().size(), 8u);
}

TEST_F(SceneTest, TimeStepIsTheStandardFrameAfterALongGap) {
  TSGameScene& game = startScene();
  struct Frame {
    double time;
    double step;
  };
  // The gaps are 1000 s, 1.5 s and 0.9 s, so the limit for taking a gap as it is lies between 0.9
  // and 1.5 s. The standard step has to be a float: 1.0f / 60.0f is about 8.7e-10 above the double
  // value, and two such frames would differ by 1.7e-9, more than the 1e-9 allowed.
  const Frame frames[] = {
      {1000.0, 1.0f / 60.0f},  // first frame: the previous time is 0
      {1001.5, 1.0f / 60.0f},  // a stall of 1.5 s
      {1002.4, 0.9},           // 0.9 s is taken as it is
  };
  double timer = game.initialDelayTimer();
  for (const Frame& frame : frames) {
    game.update(frame.time);
    timer -= frame.step;
    EXPECT_NEAR(game.initialDelayTimer(), timer, 1e-9) << "frame at " << frame.time;
  }
}

TEST_F(SceneTest, PausedSceneFollowsThePlatformTimeWithoutAdvancing) {
  TSGameScene& game = startScene();
  game.update(1000.0);
  const double timer = game.initialDelayTimer();
  game.setGamePaused(true);
  game.update(1010.0);
  // Though paused, the frame at 1010 still moves the scene's last time. The next frame then spans
  // 1010.5 - 1010 = 0.5 s; measured from 1000 it would span 10.5 s, count as a long gap and
  // advance the timer by 1/60 s instead.
  EXPECT_DOUBLE_EQ(game.lastTimeInterval(), 1010.0);
  EXPECT_DOUBLE_EQ(game.initialDelayTimer(), timer);
  EXPECT_EQ(game.state(), TSGameStateBeginning);
  game.setGamePaused(false);
  game.update(1010.5);
  EXPECT_NEAR(game.initialDelayTimer(), timer - 0.5, 1e-9) << "no ten-second step on resume";
}

TEST_F(SceneTest, SettledBoardWithAMatchIsClearedBeforeTheSceneRests) {
  storeBoard("(N:R:?:0:0);(N:R:?:1:0);(N:R:?:2:0);(N:G:?:3:0)");
  TSGameScene& game = startScene();
  runUntilState(TSGameStateMutating, 2);
  const double mutating = elapsed();
  EXPECT_EQ(context.stats->numberOfTurns(), 0u) << "no move booked yet";
  runUntilState(TSGameStateRemoving, 1);
  // States change on frame boundaries, so the 0.1 s spent mutating may be measured up to one frame
  // off.
  EXPECT_NEAR(elapsed() - mutating, 0.1, 1.0 / 60 + 1e-9);
  runUntilState(TSGameStateMatching, 10);
  EXPECT_TRUE(game.board()->currentMatches().empty());
  ASSERT_EQ(log->removals.size(), 1u);
  EXPECT_EQ(log->removals[0].sum, 360u);
}

TEST_F(SceneTest, OverflowingBoardEndsTheGameOnlyWhenFreeOfMatches) {
  // Column 0 reaches row 11 of 10 and row 0 holds a match: the match goes first, and the
  // column, one lower, still overflows.
  std::string tokens = "(N:Y:?:1:0);(N:Y:?:2:0)";
  // Row 0 is Y and joins the two Y orbs beside it; above it G and R alternate, which adds no
  // match. Once row 0 is cleared, rows 1 to 11 drop to 0 to 10, and row 10 is still outside rows 0
  // to 9.
  for (int row = 0; row <= 11; ++row) {
    tokens += ";(N:" + std::string(row % 2 ? "G" : (row == 0 ? "Y" : "R")) +
              ":?:0:" + std::to_string(row) + ")";
  }
  storeBoard(tokens);
  TSGameScene& game = startScene();
  runUntilState(TSGameStateGameOver, 10);
  ASSERT_FALSE(log->removals.empty()) << "the match was removed before the game ended";
  EXPECT_LT(log->removals[0].time, log->entryTime(TSGameStateGameOver));
  EXPECT_TRUE(game.board()->isHidden());
  ASSERT_FALSE(screen().requests().empty());
  EXPECT_EQ(screen().shownView(), TSInGameViewGameOver);
  EXPECT_FALSE(store->objectForKey("SavedGame")) << "a finished game is not restored";
}

TEST_F(SceneTest, TabletGravityIsScaledAndItsBoardSettlesToo) {
  TSGameScene& phone = startScene();
  EXPECT_FLOAT_EQ(phone.physicsWorld().gravity().dy, -9.8f);
  driver->dropScene();

  useTablet();
  TSGameScene& tablet = startScene();
  EXPECT_FLOAT_EQ(tablet.physicsWorld().gravity().dx, 0.0f);
  EXPECT_FLOAT_EQ(tablet.physicsWorld().gravity().dy, -20.4f);
  EXPECT_EQ(tablet.board()->rowsNumber(), 9u);
  runUntilState(TSGameStateMatching, 4);
  EXPECT_LT(elapsed(), 2.5);
  for (const auto& orb : tablet.board()->orbs()) {
    EXPECT_NEAR(orb->position().y, positionOfSlot(context.deviceClass, orb->slotPosition()).y, 5.0)
        << orb->description();
  }
}

TEST_F(SceneTest, TutorialEventPausesTheRestingSceneUntilDismissed) {
  store->removeObjectForKey("TutorialState");  // a first-time player
  TSGameScene& game = startScene();
  TSHeadlessBot bot(*driver, 3);
  // The pause is checked before the bot acts, so the bot gets no turn in the frame that finds the
  // scene paused, and its move count stands still from there.
  const bool paused = driver->runUntil(
      [&] {
        if (game.gamePaused()) return true;
        bot.advance();
        return false;
      },
      120);
  ASSERT_TRUE(paused) << "no tutorial event in two minutes of play";
  EXPECT_EQ(game.state(), TSGameStateMatching);
  EXPECT_EQ(screen().shownView(), TSInGameViewNone) << "the tutorial paused, not the menu";
  EXPECT_FALSE(game.tutorial()->isHidden());
  const uint64_t moves = bot.moves();
  driver->run(1.0);
  EXPECT_TRUE(game.gamePaused()) << "it waits for the player";
  driver->runUntil([&] { return !game.tutorial()->hasActions(); }, 2);
  tap({160, 300});
  driver->runUntil([&] { return !game.gamePaused(); }, 2);
  EXPECT_FALSE(game.gamePaused());
  EXPECT_EQ(bot.moves(), moves);
}

TEST_F(SceneTest, OrbsKeepTheirColumnsOnlyWhileFiguresArrive) {
  storeBoard(kQuietBoard);
  TSGameScene& game = startScene();
  runUntilState(TSGameStateMatching, 2);
  const TSOrbRef orb = game.board()->orbs().front();
  const TSPoint resting = orb->position();
  // The same sideways push is applied in both states, and the physics hook is called by hand.
  // While figures are spawning, x goes back to the last position and y is kept; while falling, the
  // push of 7 stays in x as well.
  for (const TSGameState state : {TSGameStateSpawning, TSGameStateFalling}) {
    game.setState(state);
    game.lockBoard();
    orb->setLastPosition(resting);
    orb->setPosition({resting.x + 7, resting.y - 3});  // pushed sideways by a collision
    game.didSimulatePhysics();
    const float expectedX = state == TSGameStateSpawning ? resting.x : resting.x + 7;
    EXPECT_FLOAT_EQ(orb->position().x, expectedX) << "state " << state;
    EXPECT_FLOAT_EQ(orb->position().y, resting.y - 3) << "the fall goes on";
  }
}
