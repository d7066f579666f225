// The main menu: first and later appearances, the settings fan, the sound switch, the credits,
// the sign-in report and the return from a game.
#include "app/menu_view_controller.h"

#include "app/best_games_view_controller.h"
#include "engine/random_source.h"
#include "platform/ui/focus_navigator.h"
#include "tests/app/app_fixture.h"
#include "tests/app/recording_canvas.h"

namespace {

class BlankScreen : public TSViewController {};

struct MenuFixture : TSAppFixture {
  std::shared_ptr<TSMenuViewController> menu;
  // The first appearance draws the two rise durations; the largest value gives the longest
  // rise (1.1 s), so the test checks the latest moment the buttons may land.
  std::shared_ptr<TSScriptedRandomSource> random =
      std::make_shared<TSScriptedRandomSource>(std::initializer_list<uint32_t>{~0u, ~0u});
  void SetUp() override {
    TSAppFixture::SetUp();
    TSRandomSource::setShared(random);
    TSScoresManager::sharedManager()->initialize();
    menu = TSMenuViewController::create([] { return std::make_shared<BlankScreen>(); });
    stack->setRoot(menu);
  }
  void TearDown() override {
    menu.reset();
    TSAppFixture::TearDown();
    TSRandomSource::setShared(nullptr);
  }
};

}  // namespace

TEST_F(MenuFixture, FirstAppearanceRaisesTheShareButtonsAndFadesInTheHighScore) {
  EXPECT_EQ(menu->hiScoreLabel()->text(), "HI: 000'000'000");
  const float h = menu->view()->size().height;
  EXPECT_FLOAT_EQ(menu->twitterButton()->center().y, h + 60);
  EXPECT_FLOAT_EQ(menu->hiScoreLabel()->alpha(), 0);
  EXPECT_FLOAT_EQ(menu->hiScoreLabel()->center().y, menu->hiScoreLabelPos().y + 15);

  run(1.25);
  EXPECT_FLOAT_EQ(menu->twitterButton()->center().y, h + 60);  // still waiting
  EXPECT_EQ(timesPlayed("SFX/Intro.caf"), 0);
  run(0.1);
  EXPECT_EQ(timesPlayed("SFX/Intro.caf"), 1);
  EXPECT_LT(menu->twitterButton()->center().y, h + 60);  // rising
  run(0.9);
  EXPECT_FLOAT_EQ(menu->hiScoreLabel()->alpha(), 0);  // its fade waits for 2.4 s
  EXPECT_EQ(random->pending(), 0u);                   // each button drew its own duration
  EXPECT_NE(menu->twitterButton()->center(), menu->twitterTargetPos());  // 1.1 s rises
  EXPECT_NE(menu->facebookButton()->center(), menu->facebookTargetPos());
  run(0.25);  // the longest rise (1.1 s after 1.3 s) is over
  EXPECT_EQ(menu->twitterButton()->center(), menu->twitterTargetPos());
  EXPECT_EQ(menu->facebookButton()->center(), menu->facebookTargetPos());
  run(0.3);
  EXPECT_FLOAT_EQ(menu->hiScoreLabel()->alpha(), 1);
  EXPECT_EQ(menu->hiScoreLabel()->center(), menu->hiScoreLabelPos());
  EXPECT_FLOAT_EQ(menu->challengeButton()->alpha(), 1);

  // After a game: the text is fresh, nothing animates again, no second intro.
  menu->onPlayTapped();
  ASSERT_NE(stack->topScreen(), menu);
  TSScoresManager::sharedManager()->saveScore(1234567);
  stack->unwind();
  EXPECT_EQ(menu->hiScoreLabel()->text(), "HI: 001'234'567");
  EXPECT_FLOAT_EQ(menu->hiScoreLabel()->alpha(), 1);
  EXPECT_EQ(menu->twitterButton()->center(), menu->twitterTargetPos());
  run(3);
  EXPECT_EQ(timesPlayed("SFX/Intro.caf"), 1);
}

TEST_F(MenuFixture, SettingsFanOutToTheRightAndFoldBack) {
  const TSPoint home = menu->settingsButton()->center();
  EXPECT_EQ(menu->infoButton()->center(), home);
  menu->onSettingsTapped();
  run(0.35);
  EXPECT_NE(menu->settingsButton()->rotation(), 0);  // spinning
  run(0.5);
  EXPECT_TRUE(menu->settingsShowed());
  EXPECT_EQ(menu->infoButton()->center(), menu->infoTargetPos());
  EXPECT_EQ(menu->soundSwitchButton()->center(), menu->soundSwitchTargetPos());
  EXPECT_GT(menu->infoTargetPos().x, home.x);
  EXPECT_LT(menu->infoTargetPos().y, home.y);  // above (y grows downwards)
  EXPECT_GT(menu->soundSwitchTargetPos().y, home.y);
  EXPECT_FLOAT_EQ(menu->settingsButton()->rotation(), 0);  // the spin leaves no lasting turn

  menu->onSettingsTapped();
  run(0.8);
  EXPECT_FALSE(menu->settingsShowed());
  EXPECT_EQ(menu->infoButton()->center(), home);
  EXPECT_EQ(menu->soundSwitchButton()->center(), home);

  // A tap in the middle of a spin starts a new half turn, but the button still ends upright.
  menu->onSettingsTapped();
  run(0.3);
  menu->onSettingsTapped();
  run(0.8);
  EXPECT_FLOAT_EQ(menu->settingsButton()->rotation(), 0);
}

TEST_F(MenuFixture, SoundSwitchStoresTheSettingAndClicksOnlyWhenSwitchedOn) {
  EXPECT_FALSE(menu->soundSwitchButton()->isSelected());
  menu->soundSwitchButton()->sendTap();  // as a finger does: touch-down, then the tap
  EXPECT_FALSE(TSSoundEnabled(*store));
  EXPECT_FALSE(store->boolForKey("SoundEnabled"));
  EXPECT_TRUE(store->objectForKey("SoundEnabled").has_value());
  EXPECT_TRUE(menu->soundSwitchButton()->isSelected());
  EXPECT_EQ(menu->soundSwitchButton()->currentImage(), "SoundButtonOffDefault");
  EXPECT_EQ(timesPlayed("SFX/Button.caf"), 0);
  menu->soundSwitchButton()->sendTap();
  EXPECT_TRUE(TSSoundEnabled(*store));
  EXPECT_FALSE(menu->soundSwitchButton()->isSelected());
  EXPECT_EQ(timesPlayed("SFX/Button.caf"), 1);

  // A later start with sound off shows the switch selected.
  TSSetSoundEnabled(*store, false);
  auto again = TSMenuViewController::create({});
  again->setViewSize({320, 568});
  again->view();
  EXPECT_TRUE(again->soundSwitchButton()->isSelected());
  EXPECT_EQ(again->soundSwitchButton()->imageForState(TSControlStateHighlightedSelected),
            "SoundButtonOffHighlight");
}

TEST_F(MenuFixture, CreditsSlideInAndOutAndIgnoreTapsMeanwhile) {
  const auto labels = {menu->proudlyLabel(), menu->byLabel(), menu->ferrinLabel()};
  for (auto& l : labels) EXPECT_TRUE(l->isHidden());
  menu->onInfoTapped();
  EXPECT_TRUE(menu->creditsCurrentlyShowing());
  EXPECT_FALSE(menu->proudlyLabel()->isHidden());
  EXPECT_LT(menu->proudlyLabel()->center().x, 0);  // entering from the left
  run(0.5);
  menu->onInfoTapped();  // ignored
  run(0.6);
  EXPECT_FALSE(menu->creditsCurrentlyShowing());
  for (auto& l : labels) {
    EXPECT_FALSE(l->isHidden());
    EXPECT_FLOAT_EQ(l->alpha(), 1);
    EXPECT_FLOAT_EQ(l->center().x, 160);
  }
  menu->onInfoTapped();
  run(1.1);
  for (auto& l : labels) EXPECT_TRUE(l->isHidden());
  EXPECT_FALSE(menu->creditsCurrentlyShowing());
}

TEST_F(MenuFixture, SignInReportsDriveTheOnlineButtons) {
  EXPECT_FALSE(menu->gameCenterButton()->isEnabled());
  EXPECT_FALSE(menu->challengeButton()->isEnabled());
  for (auto& d : TSScoresManager::sharedManager()->delegates()) d->gameCenterDidAuthenticate(true);
  EXPECT_TRUE(menu->gameCenterButton()->isEnabled());
  EXPECT_TRUE(menu->challengeButton()->isEnabled());
  for (auto& d : TSScoresManager::sharedManager()->delegates()) d->gameCenterDidAuthenticate(false);
  EXPECT_FALSE(menu->gameCenterButton()->isEnabled());
  EXPECT_FALSE(menu->challengeButton()->isEnabled());
}

TEST_F(MenuFixture, ReturningFromAGameLeavesNoSavedGame) {
  store->setObject("SavedGame", std::string("1.1.0.1..abc"));
  menu->onPlayTapped();
  const int flushes = store->synchronizeCount();
  stack->unwind([](TSViewController& below) {
    if (auto* m = dynamic_cast<TSMenuViewController*>(&below)) m->unwindToMainMenu();
  });
  EXPECT_FALSE(TSSavedGameExists(*store));
  EXPECT_GT(store->synchronizeCount(), flushes);
  EXPECT_EQ(stack->topScreen(), menu);
}

TEST_F(MenuFixture, SeeingAidSwitchesFanOutAndStoreTheirSettings) {
  menu->onSettingsTapped();
  run(0.8);
  EXPECT_EQ(menu->colorMarksButton()->center(), menu->colorMarksTargetPos());
  EXPECT_EQ(menu->calmFlashesButton()->center(), menu->calmFlashesTargetPos());
  // A column above the settings button, left of the info button and so of the credits.
  EXPECT_LT(menu->colorMarksTargetPos().x, menu->infoTargetPos().x);
  EXPECT_LT(menu->calmFlashesTargetPos().y, menu->colorMarksTargetPos().y);
  for (auto [button, key] : {std::pair{menu->colorMarksButton(), "ColorMarks"},
                             std::pair{menu->calmFlashesButton(), "CalmFlashes"}}) {
    EXPECT_FALSE(button->isSelected()) << key;
    button->sendTap();
    EXPECT_TRUE(store->boolForKey(key)) << key;
    EXPECT_TRUE(button->isSelected()) << key;
    EXPECT_EQ(button->currentImage(), std::string(key) + "ButtonOnDefault");
    button->sendTap();
    EXPECT_FALSE(store->boolForKey(key)) << key;
    EXPECT_TRUE(store->objectForKey(key).has_value()) << key;
  }
  // A later start shows a switch that is on as selected.
  store->setObject("CalmFlashes", true);
  auto again = TSMenuViewController::create({});
  again->setViewSize({320, 568});
  again->view();
  EXPECT_TRUE(again->calmFlashesButton()->isSelected());
  EXPECT_FALSE(again->colorMarksButton()->isSelected());
}

TEST_F(MenuFixture, ArrowsMoveAVisibleFocusAndEnterPressesIt) {
  run(3);  // the first appearance has settled
  EXPECT_FALSE(stack->focusedButton());
  // The first arrow only shows the focus, on the first button: play.
  EXPECT_TRUE(stack->controlPressed(TSControlDown));
  EXPECT_EQ(stack->focusedButton(), menu->playButton());
  // An arrow goes to the nearest button that way, in line before merely near; the settings
  // fan's folded buttons hide behind the settings button and are never chosen.
  menu->gameCenterDidAuthenticate(true);
  stack->controlPressed(TSControlDown);
  stack->controlPressed(TSControlLeft);
  EXPECT_EQ(stack->focusedButton(), menu->gameCenterButton());
  stack->controlPressed(TSControlRight);
  EXPECT_EQ(stack->focusedButton(), menu->challengeButton());
  stack->controlPressed(TSControlDown);
  EXPECT_EQ(stack->focusedButton(), menu->twitterButton());
  stack->controlPressed(TSControlLeft);
  EXPECT_EQ(stack->focusedButton(), menu->settingsButton());
  stack->controlPressed(TSControlConfirm);  // opens the fan
  run(0.8);
  EXPECT_TRUE(menu->settingsShowed());
  stack->controlPressed(TSControlRight);
  EXPECT_TRUE(stack->focusedButton() == menu->infoButton() ||
              stack->focusedButton() == menu->soundSwitchButton());
  // The ring is drawn around the focused button; a touch takes the focus away.
  TSRecordingCanvas canvas;
  stack->draw(canvas);
  const TSDrawnItem* ring = canvas.find(TSDrawnItem::Image, "FocusRing");
  ASSERT_TRUE(ring);
  EXPECT_EQ(ring->placement.center, TSWindowCenter(*stack->focusedButton()));
  stack->tapAt({5, 5});
  EXPECT_FALSE(stack->focusedButton());
  // Escape means nothing to the menu (the program closes); Pause neither.
  EXPECT_FALSE(stack->controlPressed(TSControlBack));
  EXPECT_FALSE(stack->controlPressed(TSControlPause));
}

// BEST GAMES is 32 points tall and takes touches over 40 (44 CSS pixels on the narrowest phone
// page) without drawing any bigger.
TEST_F(MenuFixture, BestGamesTakesTouchesOverFortyPoints) {
  run(3);
  auto button = menu->view()->viewWithName("BestGamesButton");
  ASSERT_TRUE(button);
  EXPECT_LT(button->size().height, 39);
  const TSPoint middle = TSWindowCenter(*button);
  stack->tapAt({middle.x, middle.y + 19.5f});
  EXPECT_TRUE(std::dynamic_pointer_cast<TSBestGamesViewController>(stack->topScreen()));
}
