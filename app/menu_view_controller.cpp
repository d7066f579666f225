// TSMenuViewController: layout in code, loading, and the plain button actions. The animations
// (first appearance, settings fan, credits) are in menu_animations.cpp.
#include "app/menu_view_controller.h"
#include "app/default_context.h"

#include "app/best_games_view_controller.h"
#include "app/build_settings.h"
#include "app/game_view_controller.h"
#include "app/share_texts.h"
#include "model/helpers.h"
#include "model/orb_types.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/screen_stack.h"
#include "platform/ui/style.h"
#include "presentation/formatters.h"
#include "presentation/seeing_aids.h"
#include "services/achievements_manager.h"
#include "services/scores_manager.h"
#include "services/social_manager.h"

// The menu screen lays out its buttons and labels, links them to settings, scores, sharing and the
// game screens, and keeps their look in step with stored state. Building the views comes first;
// loading then records their centres as animation targets and registers for sign-in news, which
// decides whether the two score buttons can be used. Button actions reach the controller through
// weak pointers, so the controller must already be owned by a shared pointer when its views are
// built. The game screen comes from a function given at creation, called anew for each tap on
// play.
std::shared_ptr<TSMenuViewController> TSMenuViewController::create(
    std::function<std::shared_ptr<TSViewController>()> makeGameScreen) {
  std::shared_ptr<TSMenuViewController> m(new TSMenuViewController());
  m->makeGameScreen_ = std::move(makeGameScreen);
  return m;
}

TSMenuViewController::~TSMenuViewController() {
  // The link exists only once the view has loaded, so a menu that was never shown has nothing to
  // remove.
  if (scoresLink_) TSScoresManager::sharedManager()->removeDelegate(scoresLink_);
}

// Makes a picture button whose images are found by adding "Default" and "Highlight" to the given
// name, which also becomes the view's name. The click plays on touch down, before the action,
// which waits for the tap. The controller owns its buttons, so a strong pointer in these closures
// would form a cycle and keep the screen alive for good.
std::shared_ptr<TSButton> TSMenuViewController::makeButton(const std::string& image, TSPoint center,
                                                           float size,
                                                           void (TSMenuViewController::*action)()) {
  auto b = TSButton::create(TSViewRectCentered(center, {size, size}));
  b->setImage(image + "Default", TSControlStateNormal);
  b->setImage(image + "Highlight", TSControlStateHighlighted);
  b->setName(image);
  std::weak_ptr<TSViewController> self = weak_from_this();
  b->setTouchDownAction([self] {
    if (auto s = std::static_pointer_cast<TSMenuViewController>(self.lock()))
      s->onButtonTapPlaySound();
  });
  b->setTapAction([self, action] {
    if (auto s = std::static_pointer_cast<TSMenuViewController>(self.lock())) (s.get()->*action)();
  });
  return b;
}

// The box spans the whole screen width, so the text needs no measuring. Its height is 1.6 times
// the font size: a size of 15 at scale 1 gives 24.
std::shared_ptr<TSLabel> TSMenuViewController::makeCredit(const std::string& text, TSPoint center,
                                                          float fontSize) {
  const float s = TSScaleFactor(TSAppDeviceClass());
  auto l =
      TSLabel::create(TSViewRectCentered(center, {viewSize().width, fontSize * 1.6f * s}), text);
  l->setFontName("HelveticaNeue-UltraLight");
  l->setFontSize(fontSize * s);
  l->setTextColor({0.3f, 0.3f, 0.3f, 1});
  l->setName(text);
  return l;
}

// A row of orbs in the game's colours under the title.
void TSMenuViewController::addDecoration(TSView& root) {
  const float s = TSScaleFactor(TSAppDeviceClass());
  const float w = viewSize().width, h = viewSize().height;
  const TSOrbColor colors[] = {TSOrbColorRed, TSOrbColorOrange, TSOrbColorYellow, TSOrbColorGreen,
                               TSOrbColorLightBlue};
  const float size = 30 * s, gap = 8 * s;
  // This is the centre of the first orb, not the row's edge. At scale 1 the row is 5 * 30 + 4 * 8
  // = 182 wide; on a screen 320 wide the first centre is 160 - 91 + 15 = 84 and the last 236, both
  // 76 from the middle.
  const float left = w / 2 - (5 * size + 4 * gap) / 2 + size / 2;
  for (int i = 0; i < 5; ++i) {
    // Every second orb hangs 6 scaled units lower, which gives the row its wave.
    const float bob = (i % 2 == 0 ? 0.0f : 6.0f) * s;
    auto orb = TSImageView::create(
        TSViewRectCentered({left + static_cast<float>(i) * (size + gap), h * 0.275f + bob},
                           {size, size}),
        "Orb");
    orb->setTint(TSOrbColorRGB(colors[i]).value_or(TSColor::white()));
    orb->setName("MenuOrb");
    root.addSubview(orb);
  }
}

// Heights on the screen are mostly fractions of its height, while sizes and small offsets use the
// device scale. The centres set here are read back by viewDidLoad as resting places for the
// animations, so moving one of those views here moves its animation too.
void TSMenuViewController::loadView() {
  const TSSize win = viewSize();
  const float s = TSScaleFactor(TSAppDeviceClass());
  const float w = win.width, h = win.height, cx = w / 2;
  auto root = setWhiteRootView();

  titleLabel_ = TSLabel::create(TSViewRectCentered({cx, h * 0.17f}, {w, 80 * s}), "TESSILO");
  titleLabel_->setFontName("HelveticaNeue-UltraLight");
  titleLabel_->setFontSize(58 * s);
  titleLabel_->setTextColor({0.16f, 0.16f, 0.18f, 1});
  titleLabel_->setName("Title");
  root->addSubview(titleLabel_);
  addDecoration(*root);

  hiScoreLabel_ = TSLabel::create(TSViewRectCentered({cx, h * 0.37f}, {w, 30 * s}));
  hiScoreLabel_->setFontName("HelveticaNeue-UltraLight");
  hiScoreLabel_->setFontSize(22 * s);
  hiScoreLabel_->setTextColor({0.46f, 0.46f, 0.46f, 1});
  hiScoreLabel_->setName("HiScore");
  root->addSubview(hiScoreLabel_);

  playButton_ = makeButton("Play", {cx, h * 0.54f}, 116 * s, &TSMenuViewController::onPlayTapped);
  gameCenterButton_ = makeButton("GameCenter", {cx - 50 * s, h * 0.71f}, 60 * s,
                                 &TSMenuViewController::onGameCenterTapped);
  challengeButton_ = makeButton("Challenge", {cx + 50 * s, h * 0.71f}, 60 * s,
                                &TSMenuViewController::onChallengeTapped);

  // The settings button and the four that fan out from it share this centre, so the fan starts
  // closed.
  const TSPoint settingsCenter{34 * s, h - 60 * s};
  infoButton_ = makeButton("Info", settingsCenter, 40 * s, &TSMenuViewController::onInfoTapped);
  soundSwitchButton_ =
      makeButton("SoundButton", settingsCenter, 40 * s, &TSMenuViewController::onSoundTapped);
  soundSwitchButton_->setImage("SoundButtonOffDefault", TSControlStateSelected);
  soundSwitchButton_->setTouchDownAction({});  // it clicks only when it switches sound on
  colorMarksButton_ = makeButton("ColorMarksButton", settingsCenter, 40 * s,
                                 &TSMenuViewController::onColorMarksTapped);
  calmFlashesButton_ = makeButton("CalmFlashesButton", settingsCenter, 40 * s,
                                  &TSMenuViewController::onCalmFlashesTapped);
  // These two switches have a full second set of pictures for the selected state. Without the
  // highlighted one, a press on a switched-on button would have no picture of its own.
  for (const auto& [button, image] : {std::pair{colorMarksButton_, "ColorMarksButtonOn"},
                                      std::pair{calmFlashesButton_, "CalmFlashesButtonOn"}}) {
    button->setImage(std::string(image) + "Default", TSControlStateSelected);
    button->setImage(std::string(image) + "Highlight", TSControlStateHighlightedSelected);
  }
  settingsButton_ =
      makeButton("Settings", settingsCenter, 46 * s, &TSMenuViewController::onSettingsTapped);
  twitterButton_ = makeButton("Twitter", {w - 84 * s, h - 46 * s}, 48 * s,
                              &TSMenuViewController::onTwitterTapped);
  facebookButton_ = makeButton("Facebook", {w - 32 * s, h - 46 * s}, 48 * s,
                               &TSMenuViewController::onFacebookTapped);

  bestGamesButton_ = makeTextButton("BEST GAMES", "BestGamesButton",
                                    TSViewRectCentered({cx, 24 * s}, {140 * s, 32 * s}),
                                    &TSMenuViewController::onBestGamesTapped);
  dailyButton_ = makeTextButton("DAILY", "DailyButton",
                                TSViewRectCentered({cx + 112 * s, 24 * s}, {76 * s, 32 * s}),
                                &TSMenuViewController::onDailyTapped);

  proudlyLabel_ = makeCredit("Proudly made", {cx, h * 0.805f}, 15);
  byLabel_ = makeCredit("by", {cx, h * 0.838f}, 13);
  ferrinLabel_ = makeCredit("Tallowbyte", {cx, h * 0.875f}, 20);

  // The fanned-out pair sits behind the settings button until it opens.
  for (auto& v : std::initializer_list<std::shared_ptr<TSView>>{
           playButton_, gameCenterButton_, challengeButton_, infoButton_, soundSwitchButton_,
           colorMarksButton_, calmFlashesButton_, settingsButton_, twitterButton_, facebookButton_,
           proudlyLabel_, byLabel_, ferrinLabel_})
    root->addSubview(v);
  // After the play button, which the keys' first press should find first.
  root->addSubview(bestGamesButton_);
  root->addSubview(dailyButton_);
}

// Needs the views from loadView and must run before the first appearance, which moves some of them
// away from their places. It puts the flags, switches and credits in their starting state, then
// records the positions.
void TSMenuViewController::viewDidLoad() {
  settingsShowed_ = socialsShowed_ = creditsCurrentlyShowing_ = false;
  proudlyLabel_->setHidden(true);
  byLabel_->setHidden(true);
  ferrinLabel_->setHidden(true);
  soundSwitchButton_->setImage("SoundButtonOffHighlight", TSControlStateHighlightedSelected);
  // Selected means off for sound, hence the negation, but on for the two seeing aids below.
  soundSwitchButton_->setSelected(!TSSoundEnabled(TSSettingsStore::standard()));
  colorMarksButton_->setSelected(TSColorMarksEnabled(TSSettingsStore::standard()));
  calmFlashesButton_->setSelected(TSCalmFlashesEnabled(TSSettingsStore::standard()));
  // Both stay disabled until the sign-in callback reports that they can be used.
  gameCenterButton_->setEnabled(false);
  challengeButton_->setEnabled(false);

  scoresLink_ = std::make_shared<TSScoresDelegateLink>();
  std::weak_ptr<TSViewController> self = weak_from_this();
  // The callback is in place before the link is registered. The link is kept as a member so the
  // destructor can remove the same one.
  scoresLink_->onAuthenticate = [self](bool f) {
    if (auto s = std::static_pointer_cast<TSMenuViewController>(self.lock()))
      s->gameCenterDidAuthenticate(f);
  };
  TSScoresManager::sharedManager()->addDelegate(scoresLink_);

  const float s = TSScaleFactor(TSAppDeviceClass());
  // Taken while the buttons still stand where the layout put them; once the entrance has pushed
  // them below the screen, these centres would be wrong.
  twitterTargetPos_ = twitterButton_->center();
  facebookTargetPos_ = facebookButton_->center();
  const TSPoint settings = settingsButton_->center();
  // Info and sound open to the right, one above and one below the settings button. At scale 1 on a
  // screen 568 high, settings is at (34, 508), info goes to (82, 482) and sound to (82, 534).
  infoTargetPos_ = {settings.x + 48 * s, settings.y - 26 * s};
  soundSwitchTargetPos_ = {settings.x + 48 * s, settings.y + 26 * s};
  // The seeing aids rise above the settings button, clear of the credits in the middle.
  colorMarksTargetPos_ = {settings.x, settings.y - 52 * s};
  // Two steps of 52 up, so this button clears the colour marks button, which is one step up.
  calmFlashesTargetPos_ = {settings.x, settings.y - 104 * s};
  settingsRestRotation_ = settingsButton_->rotation();
  hiScoreLabelPos_ = hiScoreLabel_->center();
  challengeButtonPos_ = challengeButton_->center();
  proudlyLabelPos_ = proudlyLabel_->center();
  byLabelPos_ = byLabel_->center();
  ferrinLabelPos_ = ferrinLabel_->center();
}

void TSMenuViewController::onBestGamesTapped() {
  if (auto* stack = screenStack())
    stack->present(TSBestGamesViewController::create(TSRecordingLibrary::inDataFolder()));
}

// The text counterpart of makeButton, with the same weak link to the controller. It sets no
// touch-down action, so these buttons do not click. The minimum touch height lets a low button
// still take a finger.
std::shared_ptr<TSButton> TSMenuViewController::makeTextButton(
    const std::string& title, const std::string& name, TSViewRect frame,
    void (TSMenuViewController::*action)()) {
  auto button = TSButton::create(frame);
  button->setTitle(title);
  button->setTitleFont("HelveticaNeue", 15 * TSScaleFactor(TSAppDeviceClass()));
  button->setTitleColor({0.46f, 0.46f, 0.46f, 1});
  button->setName(name);
  button->setMinimumTouchSize(
      {0, TSUIStyle::minimumTouchHeight() * TSScaleFactor(TSAppDeviceClass())});
  std::weak_ptr<TSViewController> self = weak_from_this();
  button->setTapAction([self, action] {
    if (auto screen = std::static_pointer_cast<TSMenuViewController>(self.lock()))
      (screen.get()->*action)();
  });
  return button;
}

// Opens the day's game once the service has sent its board. Without a service, without a sign-in
// or after a failed load, the player gets the same alert instead, so no game starts without a
// board.
void TSMenuViewController::onDailyTapped() {
  auto service = TSScoresManager::sharedManager()->onlineService();
  std::weak_ptr<TSViewController> self = weak_from_this();
  // Shared by the early exit and the load's callback. It looks up the screen and its stack when it
  // runs, and shows nothing if either is gone by then.
  auto offline = [self] {
    auto screen = self.lock();
    if (auto* stack = screen ? screen->screenStack() : nullptr)
      TSAlertView::show(*stack, "Daily game",
                        "The daily board needs the online service: it gives the day's game.",
                        {{"OK", nullptr, true}});
  };
  if (!service || !service->isAuthenticated()) {
    offline();
    return;
  }
  // The callback holds the service as well, because the daily game made from the answer needs it.
  service->loadDailyBoard("", [self, service, offline](TSDailyBoardInfo board,
                                                       const std::optional<TSServiceError>& error) {
    auto screen = self.lock();
    auto* stack = screen ? screen->screenStack() : nullptr;
    // The menu may have left the stack while the board was loading; the answer is then dropped,
    // error or not.
    if (!stack) return;
    if (error) {
      offline();
      return;
    }
    // The board is moved into the daily game and must not be read after this.
    stack->present(TSGameViewController::createDaily(
        TSRecordingLibrary::inDataFolder(),
        std::make_shared<TSDailyGame>(std::move(board), service)));
  });
}

void TSMenuViewController::onPlayTapped() {
  // Does nothing without a stack or a function to make the game screen.
  if (auto* stack = screenStack(); stack && makeGameScreen_) stack->present(makeGameScreen_());
}

void TSMenuViewController::onSoundTapped() {
  const bool wasOn = TSSoundEnabled(TSSettingsStore::standard());
  TSSetSoundEnabled(TSSettingsStore::standard(), !wasOn);
  // The old value is the right one here: if sound was on it is now off, and selected shows the off
  // picture.
  soundSwitchButton_->setSelected(wasOn);
  // The new setting is stored before the click plays. Switching off stays silent, which is why
  // loadView takes this button's touch-down click away.
  if (!wasOn) TSPlayEffect(TSProcessGameContext(), "SFX/Button.caf");
}

void TSMenuViewController::onColorMarksTapped() {
  TSSetColorMarksEnabled(TSSettingsStore::standard(),
                         !TSColorMarksEnabled(TSSettingsStore::standard()));
  // The setting is read back after the write, so the button shows what the store holds rather than
  // what was asked for.
  colorMarksButton_->setSelected(TSColorMarksEnabled(TSSettingsStore::standard()));
}

void TSMenuViewController::onCalmFlashesTapped() {
  TSSetCalmFlashesEnabled(TSSettingsStore::standard(),
                          !TSCalmFlashesEnabled(TSSettingsStore::standard()));
  // Read back from the store, as with the colour marks.
  calmFlashesButton_->setSelected(TSCalmFlashesEnabled(TSSettingsStore::standard()));
}

void TSMenuViewController::onGameCenterTapped() {
  TSScoresManager::sharedManager()->showGameCenter();
}

void TSMenuViewController::onChallengeTapped() {
  TSScoresManager::sharedManager()->challengeForBestScore();
}

void TSMenuViewController::onTwitterTapped() {
  TSSocialManager::sharedManager()->postOnTwitter(TSMenuTwitterText(),
                                                  std::string(kTSStorePageURL));
}

void TSMenuViewController::onFacebookTapped() {
  TSSocialManager::sharedManager()->postOnFacebook(TSMenuFacebookText(),
                                                   std::string(kTSStorePageURL));
}

// Run on touch down by the buttons from makeButton, apart from the sound switch.
void TSMenuViewController::onButtonTapPlaySound() {
  TSPlayEffect(TSProcessGameContext(), "SFX/Button.caf");
}

// Started by the delayed call in the first appearance, so it plays once per loaded view.
void TSMenuViewController::playIntroSound() {
  TSPlayEffect(TSProcessGameContext(), "SFX/Intro.caf");
}

// A player who declined to sign in keeps the buttons: a tap asks again.
void TSMenuViewController::gameCenterDidAuthenticate(bool authenticated) {
  // Signed in, or still able to ask, is enough. Only a player who is neither finds both buttons
  // disabled.
  const bool usable = authenticated || TSScoresManager::sharedManager()->canAskToSignIn();
  gameCenterButton_->setEnabled(usable);
  challengeButton_->setEnabled(usable);
  // Progress is fetched only after a real sign-in; being able to ask is not enough for that.
  if (authenticated)
    TSAchievementsManager::sharedManager()->loadProgressFromGameCenterIfAvailable(true);
}

// Drops the saved game from the settings store and does not touch the screen stack.
void TSMenuViewController::unwindToMainMenu() {
  TSRemoveSavedGame(TSSettingsStore::standard());
}
