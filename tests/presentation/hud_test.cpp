// The heads-up display as the scene drives it: layout, score and high score, bar, level carousel.
#include "presentation/colors.h"
#include "presentation/hud_node.h"
#include "presentation_fixture.h"
#include "services/scores_manager.h"

namespace {

// Builds a HUD node in the fixture's headless scene, calls it as a game would and checks label
// texts, positions, colours and running actions at chosen moments of scene time. SetUp puts a
// scores manager on the fixture's settings store, and the HUD asks it for the best score through a
// callback. A test for another device or size calls useDevice before makeHud, because that call
// replaces the context and the scene the HUD is built from; the scores manager is not rebuilt.
// Timed tests call a HUD method, then advance the clock and compare the result with values worked
// out by hand.
class HudTest : public PresentationTest {
 protected:
  // The callback holds a plain pointer to the fixture and looks up `scores` at each call, so
  // `scores` must be set before the HUD asks for the best score.
  std::shared_ptr<TSHudNode> makeHud() {
    auto hud =
        TSHudNode::hudWithSize(context_, scene_->size(), [this] { return scores->hiScore(); });
    scene_->addChild(hud);
    return hud;
  }

  void SetUp() override {
    PresentationTest::SetUp();
    scores = std::make_shared<TSScoresManager>(store_);
  }

  std::shared_ptr<TSScoresManager> scores;
};

// Expected places in points, with y growing upwards. Distances from the top edge double on the
// tablet: the score sits at 568 - 45 = 523 on the phone and at 1024 - 90 = 934 on the tablet, the
// bar at 568 - 4 and 1024 - 8.
struct LayoutCase {
  TSDeviceClass device;
  TSSize size;
  float scoreY, hiScoreY, barY, barHeight, scoreFont, switchHeight;
};

class HudLayoutTest : public HudTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(HudLayoutTest, PlacesEveryPartAtCreation) {
  const LayoutCase& c = GetParam();
  useDevice(c.device, c.size);
  auto hud = makeHud();
  const float w = c.size.width;

  EXPECT_FLOAT_EQ(hud->zPosition(), 0.1f);
  EXPECT_EQ(hud->hudMode(), TSHudModeScore);
  EXPECT_EQ(hud->scoreLabel()->position(), TSPointMake(w / 2, c.scoreY));
  // The level label waits one full screen width to the right of the score, out of view: 160 + 320
  // = 480 on the phone.
  EXPECT_EQ(hud->levelLabel()->position(), TSPointMake(w / 2 + w, c.scoreY));
  EXPECT_EQ(hud->hiScoreLabel()->position(), TSPointMake(w / 2, c.hiScoreY));
  EXPECT_FLOAT_EQ(hud->scoreLabel()->fontSize(), c.scoreFont);
  EXPECT_FLOAT_EQ(hud->hiScoreLabel()->fontSize(), c.scoreFont / 2);
  EXPECT_EQ(hud->scoreLabel()->fontColor(), TSGrayTextColor());
  EXPECT_EQ(hud->hiScoreLabel()->text(), "HI: 000'000'000");
  EXPECT_EQ(hud->scoreLabel()->text(), "");

  EXPECT_EQ(hud->fillBarBkg()->position(), TSPointMake(0, c.barY));
  EXPECT_EQ(hud->fillBarBkg()->anchorPoint(), TSPointMake(0, 0));
  EXPECT_EQ(hud->fillBarBkg()->size(), TSSizeMake(w, c.barHeight));
  EXPECT_EQ(hud->fillBar()->position(), TSPointMake(0, c.barY));
  // With the anchor at its right end, the bar's x is the edge the player sees move. At x = 0 the
  // whole bar lies left of the screen, which is the empty state.
  EXPECT_EQ(hud->fillBar()->anchorPoint(), TSPointMake(1, 0));
  EXPECT_EQ(hud->fillBar()->color(), TSFillBarColor());
  EXPECT_FLOAT_EQ(hud->fillBar()->zPosition(), 0.8f);
  EXPECT_FLOAT_EQ(hud->minHeightForSwitchHud(), c.switchHeight);

  // Equal z draws in order of addition: the bar must come after its background.
  const std::vector<std::shared_ptr<TSNode>> order{hud->scoreLabel(),   hud->levelLabel(),
                                                   hud->hiScoreLabel(), hud->fillBarBkg(),
                                                   hud->fillBar(),      hud->debugLabel()};
  EXPECT_EQ(hud->children(), order);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, HudLayoutTest,
    ::testing::Values(LayoutCase{TSDeviceClassPhone, {320, 568}, 523, 478, 564, 4, 54, 479},
                      LayoutCase{TSDeviceClassTablet, {768, 1024}, 934, 844, 1016, 8, 108, 846}));

TEST_F(HudTest, HighScoreLineStartsWithTheStoredBest) {
  // Saved before the HUD exists, because the text is checked straight after creation with no
  // displayScore call in between.
  scores->saveScore(1234567);
  EXPECT_EQ(makeHud()->hiScoreLabel()->text(), "HI: 001'234'567");
}

TEST_F(HudTest, ScoreIsPaddedAndGrouped) {
  auto hud = makeHud();
  hud->displayScore(0);
  EXPECT_EQ(hud->scoreLabel()->text(), "000'000'000");
  // Nine digits are a minimum width, not a limit: a tenth digit opens a group of its own instead
  // of being cut off.
  hud->displayScore(1234567890);
  EXPECT_EQ(hud->scoreLabel()->text(), "1'234'567'890");
}

TEST_F(HudTest, BeatingTheHighScoreBlinksOnceThenTheLineFollowsTheScore) {
  scores->saveScore(500);
  auto hud = makeHud();
  const auto& line = hud->hiScoreLabel();
  const TSColor grey = TSGrayTextColor();
  const TSColor orange = colorWithR(221, 128, 3);
  const TSColor lightGrey = colorWithR(168, 168, 168);

  hud->displayScore(400);
  EXPECT_EQ(line->text(), "HI: 000'000'500");
  EXPECT_FALSE(line->hasActions());
  EXPECT_FALSE(hud->hiScoreBeaten());

  hud->displayScore(510);
  scores->saveScore(510);  // the scene hands the score on after showing it
  EXPECT_TRUE(hud->hiScoreBeaten());
  EXPECT_EQ(line->text(), "HI: 000'000'510");
  startActions();
  auto halfway = [](TSColor from, TSColor to) {
    return TSColor{(from.red + to.red) / 2, (from.green + to.green) / 2, (from.blue + to.blue) / 2,
                   1};
  };
  // The samples fit fades of 0.4 s each: 0.2, 0.6 and 1.0 s are the middles of the first three,
  // and by 2.0 s the blinking has ended on orange.
  advance(0.2);
  EXPECT_TRUE(ColorNear(line->fontColor(), halfway(grey, orange)));
  advance(0.4);
  EXPECT_TRUE(ColorNear(line->fontColor(), halfway(orange, lightGrey)));
  // The second orange fade reuses the first fade object, so it starts again from the grey the
  // label had at the very beginning, not from the light grey it has just reached.
  advance(0.4);
  EXPECT_TRUE(ColorNear(line->fontColor(), halfway(grey, orange)));
  advance(1.0 + kFrame);
  EXPECT_TRUE(ColorNear(line->fontColor(), orange));
  EXPECT_FALSE(line->hasActions());

  // 620 also beats the 510 just stored, yet no new blink may start, since the record already
  // counts as beaten in this game.
  hud->displayScore(620);
  EXPECT_EQ(line->text(), "HI: 000'000'620");
  EXPECT_FALSE(line->hasActions());
  advance(0.5);
  EXPECT_TRUE(ColorNear(line->fontColor(), orange));  // stays orange for the rest of the game
}

TEST_F(HudTest, FillBarRightEdgeFollowsTheFraction) {
  auto hud = makeHud();
  for (float fraction : {0.0f, 0.5f, 1.0f}) {
    hud->setFillBarTo(fraction);
    EXPECT_EQ(hud->fillBar()->position(), TSPointMake(fraction * 320, 564)) << fraction;
  }
}

TEST_F(HudTest, FillBarMovesWithEasing) {
  auto hud = makeHud();
  hud->moveFillBarTo(0.5f);
  startActions();
  advance(0.1);
  // The checks fit 160 * 2 * t * t, where t is the elapsed part of 0.4 s: t = 0.25 gives 20 and t
  // = 0.5 gives 80.
  EXPECT_NEAR(hud->fillBar()->position().x, 20, 1);  // eased: a quarter of the linear way
  advance(0.1);
  EXPECT_NEAR(hud->fillBar()->position().x, 80, 1);
  advance(0.2);
  EXPECT_TRUE(PointNear(hud->fillBar()->position(), {160, 564}));
}

TEST_F(HudTest, LevelShownForAMomentIgnoresASecondLevelUp) {
  auto hud = makeHud();
  hud->displayLevel(3);
  EXPECT_EQ(hud->levelLabel()->text(), "LEVEL 3");

  hud->showLevelForAMoment();
  EXPECT_EQ(hud->hudMode(), TSHudModeLevel);  // at once, not after the slide
  advance(1.0);
  EXPECT_EQ(hud->levelLabel()->position().x, 160);
  EXPECT_EQ(hud->scoreLabel()->position().x, 480);  // parked out of view on the right

  hud->showLevelForAMoment();  // within the two seconds: nothing
  // Now 2.05 s after the first call. Had the second call restarted the two seconds, the mode would
  // still be the level here.
  advance(1.05);
  EXPECT_EQ(hud->hudMode(), TSHudModeScore);
  advance(0.8);
  EXPECT_EQ(hud->scoreLabel()->position().x, 160);
  EXPECT_EQ(hud->levelLabel()->position().x, 480);
  // Three idle seconds would expose a second showing that had been queued rather than dropped.
  advance(3);
  EXPECT_EQ(hud->hudMode(), TSHudModeScore);
  EXPECT_EQ(hud->scoreLabel()->position().x, 160);
}

TEST_F(HudTest, TopDisplayFlashesBrighterAndBack) {
  auto hud = makeHud();
  hud->highlightTopDisplay();
  startActions();
  advance(0.125);
  EXPECT_TRUE(ColorNear(hud->scoreLabel()->fontColor(), colorWithR(218, 218, 218)));
  EXPECT_TRUE(ColorNear(hud->levelLabel()->fontColor(), colorWithR(218, 218, 218)));
  advance(0.125);
  EXPECT_TRUE(ColorNear(hud->scoreLabel()->fontColor(), TSGrayTextColor()));
}

TEST_F(HudTest, LevelBarLiftsByFourUnscaledPoints) {
  useDevice(TSDeviceClassTablet, kTablet);
  auto hud = makeHud();
  hud->setFillBarTo(0.25f);
  hud->hideLevelBar();
  // The additional frame makes up for the empty first step of a new action, as startActions is not
  // used here.
  advance(0.3 + kFrame);
  // 1016 + 4 = 1020: the lift is not doubled on the tablet, unlike the bar's height. The fill
  // keeps its x of 0.25 * 768 = 192 and moves only upwards.
  EXPECT_TRUE(PointNear(hud->fillBarBkg()->position(), {0, 1020}));
  EXPECT_TRUE(PointNear(hud->fillBar()->position(), {192, 1020}));
}

TEST_F(HudTest, DebugLineShowsNothing) {
  auto hud = makeHud();
  hud->printDebugLabel("state: Matching turn: 3 lines: 4");
  EXPECT_EQ(hud->debugLabel()->text(), "");
}

}  // namespace
