// TSGameViewController: layout, the scene, touches and the application's notifications.
// The two in-game menus and the overlay flash are in game_menu.cpp.
#include "app/game_view_controller.h"
#include "app/default_context.h"

#include <cmath>
#include <cstdio>

#include "app/build_settings.h"
#include "app/menu_view_controller.h"
#include "app/replay_view_controller.h"
#include "app/share_texts.h"
#include "engine/clock.h"
#include "engine/settings_store.h"
#include "model/helpers.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/screen_stack.h"
#include "presentation/tutorial_node.h"
#include "services/achievements_manager.h"
#include "services/scores_manager.h"
#include "services/social_manager.h"

std::shared_ptr<TSGameViewController> TSGameViewController::create(
    std::optional<TSRecordingLibrary> recordings) {
  std::shared_ptr<TSGameViewController> screen(new TSGameViewController());
  screen->recordings_ = std::move(recordings);
  return screen;
}

std::shared_ptr<TSGameViewController> TSGameViewController::createDaily(
    TSRecordingLibrary recordings, std::shared_ptr<TSDailyGame> daily) {
  auto screen = create(std::move(recordings));
  screen->daily_ = std::move(daily);
  return screen;
}

std::weak_ptr<TSGameViewController> TSGameViewController::weakSelf() {
  return std::static_pointer_cast<TSGameViewController>(shared_from_this());
}

std::shared_ptr<TSGameScene> TSGameViewController::scene() const {
  return std::dynamic_pointer_cast<TSGameScene>(skView_->sceneView().scene());
}

std::shared_ptr<TSButton> TSGameViewController::makeButton(const std::string& image, TSPoint center,
                                                           float size) {
  auto b = TSButton::create(TSViewRectCentered(center, {size, size}));
  b->setImage(image + "Default", TSControlStateNormal);
  b->setImage(image + "Highlight", TSControlStateHighlighted);
  b->setName(image);
  std::weak_ptr<TSGameViewController> self = weakSelf();
  b->setTouchDownAction([self] {
    if (auto s = self.lock()) s->onButtonTapPlaySound();
  });
  inGameMenuView_->addSubview(b);
  return b;
}

void TSGameViewController::loadView() {
  const TSSize win = viewSize();
  const float s = TSScaleFactor(TSAppDeviceClass());
  const float cx = win.width / 2;
  auto root = setWhiteRootView();

  skView_ = TSSceneHostView::create({0, 0, win.width, win.height});
  skView_->setName("SceneView");
  root->addSubview(skView_);

  inGameMenuView_ = TSView::create({0, 0, win.width, win.height});
  inGameMenuView_->setName("InGameMenu");
  root->addSubview(inGameMenuView_);

  levelLabel_ = TSLabel::create(TSViewRectCentered({cx, win.height * 0.29f}, {win.width, 64 * s}));
  levelLabel_->setFontName("HelveticaNeue-UltraLight");
  levelLabel_->setFontSize(46 * s);
  levelLabel_->setTextColor({0.19f, 0.19f, 0.19f, 1});
  levelLabel_->setName("LevelLabel");
  inGameMenuView_->addSubview(levelLabel_);

  actionButton_ = makeButton("BackToGame", {cx, win.height * 0.46f}, 96 * s);
  gameCenterButton_ = makeButton("GameCenter", {cx - 64 * s, win.height * 0.62f}, 60 * s);
  backToMenuButton_ = makeButton("BackToMenu", {cx + 64 * s, win.height * 0.62f}, 60 * s);
  twitterButton_ = makeButton("Twitter", {cx - 34 * s, win.height * 0.75f}, 50 * s);
  facebookButton_ = makeButton("Facebook", {cx + 34 * s, win.height * 0.75f}, 50 * s);
  actionButton_->setName("ActionButton");
  watchButton_ = TSButton::create(TSViewRectCentered({cx, win.height * 0.86f}, {120 * s, 36 * s}));
  watchButton_->setTitle("WATCH");
  watchButton_->setTitleFont("HelveticaNeue", 20 * s);
  watchButton_->setTitleColor({0.19f, 0.19f, 0.19f, 1});
  watchButton_->setName("WatchButton");
  watchButton_->setHidden(true);
  inGameMenuView_->addSubview(watchButton_);

  std::weak_ptr<TSGameViewController> self = weakSelf();
  auto on = [self](void (TSGameViewController::*action)()) {
    return [self, action] {
      if (auto screen = self.lock()) (screen.get()->*action)();
    };
  };
  actionButton_->setTapAction(on(&TSGameViewController::onActionButtonTap));
  gameCenterButton_->setTapAction(on(&TSGameViewController::onGameCenterButtonTapped));
  backToMenuButton_->setTapAction(on(&TSGameViewController::onBackToMenuTapped));
  twitterButton_->setTapAction(on(&TSGameViewController::onTwitterButtonTapped));
  facebookButton_->setTapAction(on(&TSGameViewController::onFacebookButtonTapped));
  watchButton_->setTapAction(on(&TSGameViewController::onWatchButtonTapped));

  overlayView_ = TSView::create({0, 0, win.width, win.height});
  overlayView_->setBackgroundColor(TSColor::white());
  overlayView_->setUserInteractionEnabled(false);
  overlayView_->setName("Overlay");
  root->addSubview(overlayView_);

  // The scene's game-over handling waits for both to be hidden.
  inGameMenuView_->setHidden(true);
  overlayView_->setHidden(true);
}

void TSGameViewController::viewDidLoad() {
  inGameViewType_ = TSInGameViewNone;
  currentAnimationTime_ = 0.8;
  finger_ = std::make_unique<TSFinger>(TSTouchDispatcher::sharedDispatcher());
  gameCenterButton_->setEnabled(false);
  actionButtonPos_ = actionButton_->center();
  gameCenterButtonPos_ = gameCenterButton_->center();
  backToMenuButtonPos_ = backToMenuButton_->center();
  twitterButtonPos_ = twitterButton_->center();
  facebookButtonPos_ = facebookButton_->center();
  levelLabelPos_ = levelLabel_->center();
  watchButtonPos_ = watchButton_->center();
  std::weak_ptr<TSGameViewController> self = weakSelf();
  skView_->setBeforeFrame([self](int64_t ticks) {
    if (auto s = self.lock(); s && s->recording_) s->recording_->recorder().frame(ticks);
  });
  restartGame();
}

// Every game is recorded: its own seeded random source, and the scene's screen and tap clock
// go through the recorder, which also hears the scene's events. A signed-in player's game takes
// the seed its service counts as that player's next game, so its recording proves whose it is.
void TSGameViewController::restartGame() {
  if (recording_) recording_->finish();
  recording_.reset();
  lastRecording_.clear();
  if (daily_) daily_->beginTry();
  TSGameContext game = daily_ ? daily_->gameContext() : TSProcessGameContext();
  // The day's game is every player's seed of that day; any other is the player's own.
  const std::optional<uint64_t> playerSeed =
      daily_ ? std::optional<uint64_t>(daily_->board().seed)
             : (game.scores ? game.scores->nextGameSeed() : std::nullopt);
  auto random = playerSeed ? std::make_shared<TSSeededRandomSource>(*playerSeed)
                           : TSSeededRandomSource::fromEntropy();
  game.random = random;
  const auto context = std::make_shared<const TSGameContext>(std::move(game));
  std::shared_ptr<TSGameScene> scene;
  if (recordings_) {
    // The store the game saves in (the day's game has one of its own, holding none).
    TSSettingsStore& store = *context->settings;
    const std::string saved =
        TSSavedGameExists(store) ? store.stringForKey(kTSSavedGameKey).value_or("") : std::string();
    recording_ =
        std::make_unique<TSGameRecording>(*recordings_, random->seed(), saved,
                                          static_cast<uint32_t>(TSSceneHostView::kTicksPerSecond));
    TSGameRecorder& recorder = recording_->recorder();
    scene = TSGameScene::sceneWithSize(context, skView_->size(), recorder.screen(weakSelf()));
    recorder.setScene(scene);
    scene->setObserver(recording_->sharedRecorder());
    // The process's clock: a counted run's follows its frames, so its double taps are the
    // script's on any machine.
    scene->setTapClock(
        recorder.tapClock(context->clock ? context->clock : std::make_shared<TSSystemClock>()));
  } else {
    scene = TSGameScene::sceneWithSize(context, skView_->size(), weakSelf());
  }
  TSAchievementsManager::sharedManager()->onGameStart();
  skView_->sceneView().presentScene(scene);
  if (!scene->notice().empty()) {
    std::fprintf(stderr, "tessilo: %s\n", scene->notice().c_str());
    if (auto* stack = screenStack()) {
      TSAlertView::show(*stack, "New game", scene->notice(), {{"OK", nullptr, true}});
    }
  }
  if (daily_ && !daily_->counts()) {
    if (auto* stack = screenStack())
      TSAlertView::show(*stack, "Daily game",
                        "Your first game of the day is the one that counts: this one is practice.",
                        {{"OK", nullptr, true}});
  }
}

void TSGameViewController::backToGame() {
  if (recording_) recording_->recorder().lifecycle(TSRecordingEvent::Resume);
  if (auto s = scene()) s->resumeGame();
}

void TSGameViewController::onWatchButtonTapped() {
  auto* stack = screenStack();
  if (!stack || lastRecording_.empty()) return;
  stack->present(TSReplayViewController::create(lastRecording_));
}

void TSGameViewController::viewWillAppear(bool) {
  auto* stack = screenStack();
  if (stack && !resignToken_) {
    std::weak_ptr<TSGameViewController> self = weakSelf();
    resignToken_ = stack->notifications().addObserver(kTSApplicationWillResignActive, [self] {
      if (auto s = self.lock()) s->applicationWillResignActive();
    });
    activeToken_ = stack->notifications().addObserver(kTSApplicationDidBecomeActive, [self] {
      if (auto s = self.lock()) s->applicationDidBecomeActive();
    });
  }
  if (!scoresLink_) {
    scoresLink_ = std::make_shared<TSScoresDelegateLink>();
    std::weak_ptr<TSGameViewController> self = weakSelf();
    scoresLink_->onAuthenticate = [self](bool f) {
      if (auto s = self.lock()) s->gameCenterDidAuthenticate(f);
    };
  }
  TSScoresManager::sharedManager()->addDelegate(scoresLink_);
}

void TSGameViewController::viewWillDisappear(bool) {
  TSScoresManager::sharedManager()->removeDelegate(scoresLink_);
  if (auto* stack = screenStack()) {
    stack->notifications().removeObserver(resignToken_);
    stack->notifications().removeObserver(activeToken_);
  }
  resignToken_ = activeToken_ = 0;
  if (finger_ && finger_->isDown()) touchCancelled({});
  if (recording_) recording_->finish();
}

void TSGameViewController::update(double dt) {
  skView_->advance(dt);
  if (auto s = scene()) {
    if (inGameViewType_ == TSInGameViewNone) {
      keys_.update(dt, *s);
    } else {
      keys_.letGo();
      keys_.hideChoice(*s);
    }
  }
}

double TSGameViewController::secondsUntilChange() const {
  const TSSceneView& view = skView_->sceneView();
  const auto game = scene();
  if (view.scene() && !view.isPaused() && !(game && game->isStill())) return 0;
  return TSViewController::secondsUntilChange();
}

// Closing the window resigns first, so this also covers the end of the application.
void TSGameViewController::applicationWillResignActive() {
  if (recording_) recording_->recorder().lifecycle(TSRecordingEvent::ResignActive);
  skView_->sceneView().setPaused(true);
  if (auto s = scene()) {
    // A card already seen must not come back when the player leaves before ever pausing.
    if (auto tutorial = s->tutorial()) tutorial->synchronize();
    // The recording takes the line first: killed between the two writes, the folder holds a
    // line the recording has, so the next start continues it.
    if (recording_) recording_->recorder().saved();
    s->save();
  }
}

void TSGameViewController::applicationDidBecomeActive() {
  if (recording_) recording_->recorder().lifecycle(TSRecordingEvent::BecomeActive);
  skView_->sceneView().setPaused(false);
}

// A player who declined to sign in keeps the button: a tap asks again.
void TSGameViewController::gameCenterDidAuthenticate(bool authenticated) {
  gameCenterButton_->setEnabled(authenticated ||
                                TSScoresManager::sharedManager()->canAskToSignIn());
}

// The day's game shows the day's board, where its try goes.
void TSGameViewController::onGameCenterButtonTapped() {
  TSScoresManager::sharedManager()->showGameCenter(daily_ ? daily_->board().leaderboardID
                                                          : kHighScoreLeaderboardID);
}

// A game the service keeps to watch is shared as the page that plays it; any other as the
// store page.
std::string TSGameViewController::shareLink() const {
  if (daily_) {
    std::string link = daily_->watchLink();
    if (!link.empty()) return link;
  }
  auto scores = TSScoresManager::sharedManager();
  auto service = scores->onlineService();
  if (!daily_ && service && service->isAuthenticated() && lastScore_ > 0 &&
      lastScore_ >= scores->hiScore()) {
    std::string link = service->watchLink("TS_HIGHSCORE", service->localPlayer().playerID);
    if (!link.empty()) return link;
  }
  return kTSStorePageURL;
}

void TSGameViewController::onTwitterButtonTapped() {
  TSSocialManager::sharedManager()->postOnTwitter(TSGameOverTwitterText(lastScore_), shareLink());
}

void TSGameViewController::onFacebookButtonTapped() {
  TSSocialManager::sharedManager()->postOnFacebook(TSGameOverFacebookText(lastScore_), shareLink());
}

void TSGameViewController::onButtonTapPlaySound() {
  TSPlayEffect(TSProcessGameContext(), "SFX/Button.caf");
}

void TSGameViewController::onBackToMenuTapped() {
  auto* stack = screenStack();
  if (!stack) return;
  // The day's game saved nothing of the player's: the classic saved game stays.
  if (daily_) {
    daily_->leave();
    stack->unwind([](TSViewController&) {});
    return;
  }
  stack->unwind([](TSViewController& below) {
    if (auto* menu = dynamic_cast<TSMenuViewController*>(&below)) menu->unwindToMainMenu();
  });
}

bool TSGameViewController::goBack() {
  if (inGameViewType_ != TSInGameViewGameOver || !inGameMenuView_ || inGameMenuView_->isHidden())
    return false;
  onBackToMenuTapped();
  return true;
}

// Touches ------------------------------------------------------------------------------------

// Every finger lands on a 1/16-point grid, far finer than a finger, so a recording keeps it in
// a byte or two; the recorder hears it before the scene does.
namespace {
TSPoint onGrid(TSPoint p) {
  // The nearest sixteenth is taken: 100.3 * 16 = 1604.8 rounds to 1605, giving 100.3125. A point
  // moves by at most 1/32 on each axis, and sixteenths are exact in a float at screen sizes.
  return {std::round(p.x * 16) / 16, std::round(p.y * 16) / 16};
}
}  // namespace

bool TSGameViewController::fingerDown(TSPoint scenePoint) {
  if (!finger_ || finger_->isDown()) return false;
  const TSPoint p = onGrid(scenePoint);
  if (recording_) recording_->recorder().touch(TSRecordingEvent::TouchDown, p);
  return finger_->down(p, skView_->sceneTime());
}

void TSGameViewController::fingerMoved(TSPoint scenePoint) {
  if (!finger_ || !finger_->isDown()) return;
  const TSPoint p = onGrid(scenePoint);
  if (recording_) recording_->recorder().touch(TSRecordingEvent::TouchMove, p);
  finger_->move(p, skView_->sceneTime());
}

void TSGameViewController::fingerUp(TSPoint scenePoint) {
  if (!finger_ || !finger_->isDown()) return;
  const TSPoint p = onGrid(scenePoint);
  if (recording_) recording_->recorder().touch(TSRecordingEvent::TouchUp, p);
  finger_->up(p, skView_->sceneTime());
}

void TSGameViewController::touchBegan(const TSUITouch& t) {
  if (keys_.holding()) return;  // the keys hold a row
  if (auto s = scene()) keys_.stepAside(*s);
  fingerDown(skView_->scenePoint(t.location));
}

void TSGameViewController::touchMoved(const TSUITouch& t) {
  if (keys_.holding()) return;
  fingerMoved(skView_->scenePoint(t.location));
}

void TSGameViewController::touchEnded(const TSUITouch& t) {
  if (keys_.holding()) return;
  fingerUp(skView_->scenePoint(t.location));
}

void TSGameViewController::touchCancelled(const TSUITouch&) {
  if (!finger_ || !finger_->isDown()) return;
  keys_.letGo();
  if (!finger_->isDown()) return;
  if (recording_) recording_->recorder().touch(TSRecordingEvent::TouchCancel);
  finger_->cancel();
}

bool TSGameViewController::controlPressed(TSControl control) {
  auto s = scene();
  if (!s) return false;
  if (inGameViewType_ == TSInGameViewPause && inGameMenuView_ && !inGameMenuView_->isHidden()) {
    if (control != TSControlBack && control != TSControlPause) return false;
    onActionButtonTap();
    return true;
  }
  if (inGameViewType_ != TSInGameViewNone) return false;
  if (finger_ && finger_->isDown() && !keys_.holding()) return true;  // a finger is on the screen
  return keys_.controlPressed(control, *s);
}
