// Spawning: the phase size by stack height, the overlap rule, the start row, the bomb limit,
// colours in a figure and the forced spawn's bonus.
#include <gtest/gtest.h>

#include <string>

#include "model/board.h"
#include "model/figure.h"
#include "model/orb.h"
#include "play/spawning.h"
#include "scene_fixture.h"

namespace {

// A column of alternating colours in column 0, rows 0 to top: match-free.
std::string columnUpTo(uint32_t top, int column = 0) {
  std::string tokens;
  for (uint32_t row = 0; row <= top; ++row) {
    if (!tokens.empty()) tokens += ";";
    tokens += "(N:" + std::string(row % 2 ? "G" : "R") + ":?:" + std::to_string(column) + ":" +
              std::to_string(row) + ")";
  }
  return tokens;
}

}  // namespace

TEST(SpawnRules, PhaseCapFollowsTheStackHeight) {
  const uint32_t caps[] = {1, 1, 3, 3, 2, 2, 2, 1, 1, 1, 1};
  for (uint32_t row = 0; row < std::size(caps); ++row) {
    EXPECT_EQ(TSSpawnCapForMaxRow(row), caps[row]) << "max row " << row;
  }
}

TEST(SpawnRules, OverlapRuleMovesTheSecondFigure) {
  struct Case {
    uint32_t drawn;
    float width;
    int32_t lastColumn;
    float lastWidth;
    uint32_t expected;
  };
  const Case cases[] = {
      {3, 2, 2, 2, 0},  // left 0 < 1, right 4 does not fit: 3 < trunc(6 - 3) is false
      {2, 2, 3, 1, 1},  // left 1, right 4 does not fit: left
      {0, 2, 3, 1, 0},  // |3 - 0| = 3 is not less than 2: kept
      {0, 1, 0, 2, 2},  // left -1, right 2 fits (6 - 1 > 2): right
      {0, 3, 0, 3, 3},  // left -3, right 3 does not fit, 0 < trunc(6 - 0): cols - width
  };
  TSScriptedRandomSource noCoin;  // none of these cases tosses one
  noCoin.setStrict(true);
  for (const Case& c : cases) {
    EXPECT_EQ(TSAvoidLastFigure(noCoin, c.drawn, c.width, c.lastColumn, c.lastWidth, 6), c.expected)
        << "drawn " << c.drawn << " width " << c.width << " after " << c.lastColumn;
  }
}

TEST_F(SceneTest, OverlapRuleChoosesLeftOrRightByChanceWhenBothFit) {
  // Last figure at 2, width 1; new width 1 drawn at 2: left 1, right 3 < 5, so a coin decides.
  scriptRandom({0});  // fraction 0: chance 0.5 holds, left
  EXPECT_EQ(TSAvoidLastFigure(*randomSource, 2, 1, 2, 1, 6), 1u);
  scriptRandom({0xFFFFFFFFu});  // fraction 1: right
  EXPECT_EQ(TSAvoidLastFigure(*randomSource, 2, 1, 2, 1, 6), 3u);
}

TEST_F(SceneTest, PhaseSizeIsDrawnUpToTheCapOfTheStack) {
  struct Case {
    uint32_t top;
    int32_t most;
  };
  for (const Case c : {Case{1, 1}, Case{3, 3}, Case{5, 2}, Case{8, 1}}) {
    storeBoard(columnUpTo(c.top));
    TSGameScene& game = startScene();
    ASSERT_EQ(game.board()->maxCurrentRow(), c.top);
    scriptRandom({5});  // 5 mod n is n - 1 for n of 1, 2 and 3: the largest draw
    game.resetSpawn();
    EXPECT_EQ(game.spawnNumber(), c.most) << "stack up to row " << c.top;
    EXPECT_DOUBLE_EQ(game.spawnTimer(), static_cast<double>(0.4f));
    driver->dropScene();
  }
}

TEST_F(SceneTest, FiguresStartFourRowsAboveTheTopAndAvoidEachOther) {
  storeBoard(columnUpTo(3));
  TSGameScene& game = startScene();
  runUntilState(TSGameStateMatching, 2);
  // Two figures; both single orbs drawn at column 1: the second moves off the first.
  scriptRandom({1,        // phase of two: 1 + (1 mod 3)
                0, 1,     // figure: single; column 1
                0, 0, 0,  // its orb: colour G, plain, second colour G...
                1,        //   ...drawn again, as it equals the colour: Y
                0,        // the orb's bounciness
                0, 1});   // second figure: single; column 1, where the rule moves it
  game.resetSpawn();
  ASSERT_EQ(game.spawnNumber(), 2);
  game.changeStateTo(TSGameStateSpawning);
  driver->runUntil([&] { return log->spawns.size() == 2; }, 2);
  ASSERT_EQ(log->spawns.size(), 2u);
  EXPECT_EQ(log->spawns[0].start, SlotPositionMake(1, 14)) << "max(0, 10) + 4";
  EXPECT_EQ(log->spawns[1].start.x, 2u);
  EXPECT_GE(log->spawns[1].start.y, 14u);
  EXPECT_NEAR(log->spawns[1].time - log->spawns[0].time, 0.4, 1.0 / 60 + 1e-9);
}

TEST_F(SceneTest, TwoBombsOnTheBoardTurnDrawnBombsIntoPlainOrbs) {
  // Level 7 draws a bomb for about one orb in twenty.
  for (const bool secondBomb : {true, false}) {
    storeBoard(secondBomb ? "(+:R:?:0:0);(|:G:?:1:0)" : "(+:R:?:0:0)", 0, 1, 0, 7);
    TSGameScene& game = startScene();
    runUntilState(TSGameStateMatching, 2);
    const size_t kept = game.board()->orbs().size();
    int figuresWithBombs = 0;
    for (int i = 0; i < 100; ++i) {
      game.nextSpawn();
      figuresWithBombs += game.board()->bombsNum() > kept;
      while (game.board()->orbs().size() > kept) {
        game.board()->removeOrbAt(game.board()->orbs().back()->slotPosition());
      }
    }
    if (secondBomb) {
      EXPECT_EQ(figuresWithBombs, 0) << "no new bomb while two are on the board";
    } else {
      EXPECT_GT(figuresWithBombs, 0) << "one bomb on the board does not stop new ones";
    }
    driver->dropScene();
  }
}

TEST_F(SceneTest, NoThreeOrbsInARowOfAFigureShareAColour) {
  storeBoard("");
  TSGameScene& game = startScene();
  runUntilState(TSGameStateMatching, 2);
  for (int i = 0; i < 200; ++i) {
    log->spawns.clear();
    game.nextSpawn();
    ASSERT_EQ(log->spawns.size(), 1u);
    const auto& tokens = log->spawns[0].tokens;
    for (size_t k = 2; k < tokens.size(); ++k) {
      const bool same = tokens[k][3] == tokens[k - 1][3] && tokens[k][3] == tokens[k - 2][3];
      EXPECT_FALSE(same) << tokens[k - 2] << tokens[k - 1] << tokens[k];
    }
    for (const auto& orb : std::vector<TSOrbRef>(game.board()->orbs())) {
      game.board()->removeOrbAt(orb->slotPosition());
    }
  }
}

TEST_F(SceneTest, DoubleTapForcesAFigureWithItsBonus) {
  storeBoard(columnUpTo(5));
  TSGameScene& game = startScene();
  runUntilState(TSGameStateMatching, 2);
  ASSERT_EQ(game.board()->maxCurrentRow(), 5u);
  scriptRandom({0,    // phase size (the forced phase keeps one figure)
                60,   // figure: the plus (running weights reach 63 at index 6)
                0});  // column 0
  const TSPoint aboveTheStack{160, 400};
  tap(aboveTheStack);
  driver->run(0.1);
  tap(aboveTheStack);
  EXPECT_EQ(game.state(), TSGameStateSpawning);
  EXPECT_EQ(game.turn(), 2u);
  EXPECT_DOUBLE_EQ(game.lastTapTime(), 0.0);
  driver->runUntil([&] { return !log->spawns.empty(); }, 1);
  ASSERT_EQ(log->spawns.size(), 1u);
  EXPECT_EQ(log->spawns[0].figureType, 6);
  EXPECT_EQ(game.score(), 360u) << "1.5 × 12 × 20 × 1.0";
  ASSERT_FALSE(audio->played().empty());
  bool extraSpawnSound = false;
  for (const auto& effect : audio->played()) extraSpawnSound |= effect.file == "SFX/ExtraSpawn.caf";
  EXPECT_TRUE(extraSpawnSound);
}
