// The end of a game: what is booked, what the screen is asked for, and when the rating prompt
// hears of it.
#include <gtest/gtest.h>

#include "engine/rating_prompt.h"
#include "model/board.h"
#include "scene_fixture.h"
#include "services/scores_manager.h"
#include "services/stats_manager.h"

namespace {

struct CountingPrompt : TSRatingPrompt {
  void appLaunched(bool) override {}
  void appEnteredForeground(bool) override {}
  void userDidSignificantEvent(bool) override { ++events; }
  int events = 0;
};

}  // namespace

class GameOverTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    prompt = std::make_shared<CountingPrompt>();
    context.ratingPrompt = prompt;
    driver->setContext(context);
  }
  // Ends a game restored with this score, as an overflow would.
  TSGameScene& endGameWithScore(uint32_t score) {
    storeBoard("(N:G:?:0:0)", score, 5, 0, 3);
    TSGameScene& game = startScene();
    runUntilState(TSGameStateMatching, 2);
    game.increaseScore(0);  // the running total reaches the high score, as in play
    game.changeStateTo(TSGameStateGameOver);
    return game;
  }
  std::shared_ptr<CountingPrompt> prompt;
};

TEST_F(GameOverTest, BooksTheGameAndShowsTheGameOverView) {
  TSGameScene& game = endGameWithScore(900);
  EXPECT_EQ(context.stats->numberOfGames(), 1u);
  EXPECT_EQ(context.scores->hiScore(), 900u);
  EXPECT_FALSE(store->objectForKey("SavedGame"));
  EXPECT_TRUE(game.board()->isHidden());
  const auto& requests = screen().requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].kind, TSScreenRequest::Blink);
  EXPECT_EQ(requests[0].color, (TSColor{1, 0, 0, 1}));
  EXPECT_DOUBLE_EQ(requests[0].duration, 1.6);
  EXPECT_EQ(requests[1].view, TSInGameViewGameOver);
  EXPECT_EQ(requests[1].score, 900u);
  EXPECT_EQ(requests[1].level, 3u);
  bool endSound = false;
  for (const auto& effect : audio->played()) endSound |= effect.file == "SFX/EndGame.caf";
  EXPECT_TRUE(endSound);
}

TEST_F(GameOverTest, ANewHighScoreIsASignificantEvent) {
  endGameWithScore(900);
  EXPECT_EQ(prompt->events, 1) << "900 beat the high score of 0 the game started with";
  endGameWithScore(500);
  EXPECT_EQ(prompt->events, 1) << "500 did not beat 900";
  endGameWithScore(901);
  EXPECT_EQ(prompt->events, 2);
}

TEST_F(GameOverTest, AMenuInTheWayOnlyLocksTheBoard) {
  storeBoard("(N:G:?:0:0)");
  TSGameScene& game = startScene();
  runUntilState(TSGameStateMatching, 2);
  screen().showGameMenuView(TSInGameViewPause, 0, 1);
  game.changeStateTo(TSGameStateGameOver);
  EXPECT_TRUE(game.boardLocked());
  EXPECT_EQ(context.stats->numberOfGames(), 0u);
  EXPECT_TRUE(store->objectForKey("SavedGame"));
}

TEST_F(GameOverTest, TheEndIsBookedInOneWrite) {
  storeBoard("(N:G:?:0:0)", 700, 5, 0, 2);
  TSGameScene& game = startScene();
  runUntilState(TSGameStateMatching, 2);
  const int writesBefore = store->synchronizeCount();
  game.changeStateTo(TSGameStateGameOver);
  // Statistics, high score, achievements, tutorial and the saved line's removal together: a
  // crash cannot leave the game both booked and still there to continue.
  EXPECT_EQ(store->synchronizeCount(), writesBefore + 1);
  EXPECT_FALSE(store->objectForKey("SavedGame"));
  EXPECT_EQ(context.stats->numberOfGames(), 1u);
}
