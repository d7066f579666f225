// The board's reactions to the turn machine: chameleons at the end of a turn, counters, the idle
// highlight and the danger warning.
#include <gtest/gtest.h>

#include <string>

#include "model/board.h"
#include "model/orb.h"
#include "scene_fixture.h"

namespace {

// Starts the scene on a small stored board, lets it come to rest in Matching, and then calls the
// board's stateChangedTo or update by hand, so that one reaction can be checked without playing a
// turn. Orbs are looked up by slot once the board has settled, and the pointer is kept to see how
// that same orb changes. Where a colour choice matters, the random source is replaced by a script
// before the call, and the number of values drawn shows how many colours were tried.
TSOrbRef orbAt(TSGameScene& game, uint32_t x, uint32_t y) {
  return game.board()->getOrbAt(SlotPositionMake(x, y));
}

// Values that make TSRandomBelow(5) give these level-1 colour numbers, in turn.
std::initializer_list<uint32_t> kGreenYellowPairs = {0, 1, 0, 1};

}  // namespace

TEST_F(SceneTest, ChameleonTakesTheFirstColourThatLeavesNoMatch) {
  // A chameleon (red) beside two greens: green would match, yellow does not.
  storeBoard("(C:R:?:0:0);(N:G:?:1:0);(N:G:?:2:0)");
  TSGameScene& game = startScene();
  runUntilState(TSGameStateMatching, 2);
  const TSOrbRef chameleon = orbAt(game, 0, 0);
  auto random = scriptRandom(kGreenYellowPairs);
  // The script holds four values: 0 gives green, which would complete three greens in row 0, and 1
  // gives yellow, which is kept. Two values drawn therefore means one rejected try and one
  // accepted.
  random->setStrict(true);
  game.board()->stateChangedTo(TSGameStateMatching, TSGameStateFalling);
  EXPECT_EQ(chameleon->orbColor(), TSOrbColorYellow);
  EXPECT_EQ(random->drawn(), 2u);
}

TEST_F(SceneTest, ChameleonGivesUpAfterAHundredColours) {
  // Three different colours let the stored board come to rest without a match. The neighbours turn
  // multicolour only after that, or the row would match before the chameleon is asked to change.
  storeBoard("(C:R:?:0:0);(N:G:?:1:0);(N:Y:?:2:0)");
  TSGameScene& game = startScene();
  runUntilState(TSGameStateMatching, 2);
  const TSOrbRef chameleon = orbAt(game, 0, 0);
  // Two multicolour orbs beside it complete a match for any colour it takes.
  orbAt(game, 1, 0)->setType(TSOrbTypeMulticolor);
  orbAt(game, 2, 0)->setType(TSOrbTypeMulticolor);
  auto random = scriptRandom({});
  random->setStrict(true);
  // Fifty rounds of four values queue 200, twice what the search may draw. The hundredth value has
  // index 99, which is odd, so it is a 1 and gives yellow.
  for (int i = 0; i < 50; ++i) random->enqueue(kGreenYellowPairs);  // G, Y, G, Y, ...
  game.board()->stateChangedTo(TSGameStateMatching, TSGameStateFalling);
  EXPECT_EQ(random->drawn(), 100u);
  EXPECT_EQ(chameleon->orbColor(), TSOrbColorYellow) << "the hundredth colour tried";
}

TEST_F(SceneTest, ChameleonsAndCountersWaitForTheEndOfAFullTurn) {
  storeBoard("(C:R:?:0:0);(3:G:?:1:0);(N:Y:?:2:0)");
  TSGameScene& game = startScene();
  runUntilState(TSGameStateMatching, 2);
  const TSOrbRef chameleon = orbAt(game, 0, 0);
  const TSOrbRef counter = orbAt(game, 1, 0);
  EXPECT_EQ(chameleon->orbColor(), TSOrbColorRed) << "the first settle changes nothing";
  EXPECT_EQ(counter->turnsToRareColor(), 3u);

  game.board()->stateChangedTo(TSGameStateMatching, TSGameStateMatching);
  EXPECT_EQ(counter->turnsToRareColor(), 3u) << "a change to the same state does nothing";

  // The forced figure takes the scene out of Matching, so the wait that follows spans one whole
  // turn and the counter drops once, from 3 to 2. No colours are scripted here, so the chameleon
  // is only required not to be red.
  game.forceSpawn();
  runUntilState(TSGameStateMatching, 10);
  EXPECT_NE(chameleon->orbColor(), TSOrbColorRed);
  EXPECT_EQ(counter->turnsToRareColor(), 2u);
  EXPECT_TRUE(game.board()->recentlySpawnedOrbs().empty()) << "the new orbs are settled in";
}

TEST_F(SceneTest, JustSpawnedChameleonKeepsItsColourThisTurn) {
  storeBoard("(N:Y:?:0:0)");
  TSGameScene& game = startScene();
  runUntilState(TSGameStateMatching, 2);
  auto orb = TSOrbNode::orbWithType(game.sharedContext(), TSOrbTypeChameleon, TSOrbColorRed,
                                    TSOrbColorNone);
  game.board()->spawnOrb(orb, SlotPositionMake(3, 0));
  ASSERT_TRUE(orb->justSpawned());
  game.board()->stateChangedTo(TSGameStateMatching, TSGameStateFalling);
  EXPECT_EQ(orb->orbColor(), TSOrbColorRed);
  EXPECT_FALSE(orb->justSpawned());
  // Leaving rest and coming back stands for the next turn. The first end of turn cleared
  // justSpawned, so the orb no longer counts as new at this one.
  game.board()->stateChangedTo(TSGameStateFalling, TSGameStateMatching);
  game.board()->stateChangedTo(TSGameStateMatching, TSGameStateFalling);
  EXPECT_NE(orb->orbColor(), TSOrbColorRed) << "it changes at the end of the next turn";
}

TEST_F(SceneTest, IdleHighlightFiresOnlyWhileWaitingAndReArms) {
  storeBoard("(N:Y:?:0:0);(N:G:?:1:0)");
  TSGameScene& game = startScene();
  runUntilState(TSGameStateMatching, 2);
  TSGameBoard& board = *game.board();

  board.setOrbsHighlightTimer(0.4);
  // Each step of 0.5 s is longer than the 0.4 s left, so a countdown that ran when it should not
  // would fire at once and show in the timer.
  board.update(0.5, TSGameStateMatching, true);
  EXPECT_DOUBLE_EQ(board.orbsHighlightTimer(), 0.4) << "a held row stops the countdown";
  board.update(0.5, TSGameStateFalling, false);
  EXPECT_DOUBLE_EQ(board.orbsHighlightTimer(), 0.4) << "only the resting state counts down";

  board.update(0.5, TSGameStateMatching, false);
  EXPECT_GE(board.orbsHighlightTimer(), 2.0);
  EXPECT_LE(board.orbsHighlightTimer(), 8.0);
  bool flashing = false;
  // The flags are joined with or because any orb may be the one that flashes.
  for (const auto& orb : board.orbs()) flashing |= orb->highlightSprite()->hasActions();
  EXPECT_TRUE(flashing);
}

TEST_F(SceneTest, IdleHighlightOnAnEmptyBoardOnlyReArms) {
  storeBoard("");
  TSGameScene& game = startScene();
  runUntilState(TSGameStateMatching, 2);
  game.board()->setOrbsHighlightTimer(0.1);
  game.board()->update(0.5, TSGameStateMatching, false);
  EXPECT_GE(game.board()->orbsHighlightTimer(), 2.0);
}

TEST_F(SceneTest, DangerWarningWhenTheStackIsTwoRowsFromTheTop) {
  for (const uint32_t top : {7u, 8u}) {
    std::string column;
    for (uint32_t row = 0; row <= top; ++row) {
      column += (row ? ";" : "") + std::string("(N:") + (row % 2 ? "G" : "R") +
                ":?:0:" + std::to_string(row) + ")";
    }
    storeBoard(column);
    TSGameScene& game = startScene();
    runUntilState(TSGameStateMatching, 3);
    // Settling the column may already have started the warning, so its actions are cleared and the
    // single update below has to start it again.
    game.board()->topGradientNode()->removeAllActions();
    game.board()->update(1.0 / 60, TSGameStateFalling, false);
    EXPECT_EQ(game.board()->topGradientNode()->hasActions(), top == 8) << "stack to row " << top;
    game.board()->topGradientNode()->removeAllActions();
    game.board()->update(1.0 / 60, TSGameStateGameOver, false);
    EXPECT_FALSE(game.board()->topGradientNode()->hasActions()) << "not after the game ended";
    driver->dropScene();
  }
}
