// TSGameViewController: the screen on which a game is played. It runs the game scene in its
// scene view, forwards touches to the touch dispatcher, draws the pause menu and the game-over
// view over the scene, flashes the overlay, and implements the game-screen interface that the
// scene calls (TSGameScreen).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/daily_game.h"
#include "app/game_recording.h"
#include "app/keyboard_player.h"
#include "app/recording_library.h"
#include "app/scores_delegate_link.h"
#include "engine/finger.h"
#include "engine/random_source.h"
#include "engine/touch.h"
#include "platform/ui/button.h"
#include "platform/ui/scene_host_view.h"
#include "platform/ui/view_controller.h"
#include "play/game_scene.h"
#include "play/game_screen.h"

/// The game screen.
class TSGameViewController : public TSViewController, public TSGameScreen {
 public:
  /// A game screen; with a folder of recordings, every game it plays is recorded there.
  static std::shared_ptr<TSGameViewController> create(
      std::optional<TSRecordingLibrary> recordings = std::nullopt);
  /// A game screen that plays the day's game, recorded in `recordings`.
  static std::shared_ptr<TSGameViewController> createDaily(TSRecordingLibrary recordings,
                                                           std::shared_ptr<TSDailyGame> daily);
  /// The link the game-over view's share posts: the page playing this game when the service
  /// keeps it (the day's counted try, a new best), else the store page.
  std::string shareLink() const;
  /// The day's game the screen plays, if it plays one.
  const std::shared_ptr<TSDailyGame>& daily() const { return daily_; }

  // The game-screen interface the scene calls.
  bool isGameMenuViewHidden() const override;
  void blinkOverlayWithColor(TSColor color, double duration) override;
  void showGameMenuView(TSInGameViewType type, uint32_t score, uint32_t level) override;
  double currentAnimationTime() const override { return currentAnimationTime_; }

  /// A new scene for a new game (restoring a saved one), presented at once.
  void restartGame();
  /// The scene's `resumeGame`.
  void backToGame();
  /// Slides the menu that is up out of the screen.
  void closeGameMenuView();
  /// Shows the recording of the game just ended (the game-over view's watch button).
  void onWatchButtonTapped();
  /// The recording of the game on the screen, if any.
  const TSGameRecording* recording() const { return recording_.get(); }

  // Button actions.
  void onActionButtonTap();
  void onGameCenterButtonTapped();
  void onTwitterButtonTapped();
  void onFacebookButtonTapped();
  void onButtonTapPlaySound();
  void onBackToMenuTapped();
  /// Sign-in reports of the high score manager.
  void gameCenterDidAuthenticate(bool authenticated);

  // Application notifications.
  void applicationWillResignActive();
  void applicationDidBecomeActive();

  // Elements and state, for the application and its tests.
  const std::shared_ptr<TSSceneHostView>& skView() const { return skView_; }
  std::shared_ptr<TSGameScene> scene() const;
  const std::shared_ptr<TSView>& inGameMenuView() const { return inGameMenuView_; }
  const std::shared_ptr<TSView>& overlayView() const { return overlayView_; }
  const std::shared_ptr<TSButton>& actionButton() const { return actionButton_; }
  const std::shared_ptr<TSButton>& gameCenterButton() const { return gameCenterButton_; }
  const std::shared_ptr<TSButton>& backToMenuButton() const { return backToMenuButton_; }
  const std::shared_ptr<TSButton>& twitterButton() const { return twitterButton_; }
  const std::shared_ptr<TSButton>& facebookButton() const { return facebookButton_; }
  const std::shared_ptr<TSButton>& watchButton() const { return watchButton_; }
  const std::shared_ptr<TSLabel>& levelLabel() const { return levelLabel_; }
  TSInGameViewType inGameViewType() const { return inGameViewType_; }
  uint32_t lastScore() const { return lastScore_; }

  // The screen's life.
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void update(double dt) override;
  /// A running scene may change any frame; a paused view, a paused game at rest or none
  /// changes nothing.
  double secondsUntilChange() const override;

  // Touches go to the touch dispatcher in scene points.
  void touchBegan(const TSUITouch& t) override;
  void touchMoved(const TSUITouch& t) override;
  void touchEnded(const TSUITouch& t) override;
  void touchCancelled(const TSUITouch& t) override;

  /// Keys and gamepads: in play they move the keys' finger; over the pause menu Back and Pause
  /// return to the game; otherwise the focus among the menu's buttons takes them.
  bool controlPressed(TSControl control) override;
  /// Escape at the game-over view: back to the menu, as its menu button does.
  bool goBack() override;
  /// The player that moves a finger for the keys.
  const TSKeyboardPlayer& keyboardPlayer() const { return keys_; }

 protected:
  TSGameViewController() = default;

 private:
  std::shared_ptr<TSButton> makeButton(const std::string& image, TSPoint center, float size);
  void slideIn(TSView& element, TSPoint home, double delay, double* duration);
  std::weak_ptr<TSGameViewController> weakSelf();
  double randomSlideDuration();
  // One finger at a time, in scene points: the screen's touches and the keys' finger.
  bool fingerDown(TSPoint scenePoint);
  void fingerMoved(TSPoint scenePoint);
  void fingerUp(TSPoint scenePoint);

  std::unique_ptr<TSFinger> finger_;  // made once the view is loaded
  std::shared_ptr<TSSceneHostView> skView_;
  std::shared_ptr<TSView> inGameMenuView_, overlayView_;
  std::shared_ptr<TSButton> actionButton_, gameCenterButton_, backToMenuButton_, twitterButton_,
      facebookButton_, watchButton_;
  std::shared_ptr<TSLabel> levelLabel_;
  TSInGameViewType inGameViewType_ = TSInGameViewNone;
  uint32_t lastScore_ = 0;
  double currentAnimationTime_ = 0.8;
  TSPoint actionButtonPos_, gameCenterButtonPos_, backToMenuButtonPos_, twitterButtonPos_,
      facebookButtonPos_, levelLabelPos_, watchButtonPos_;
  std::shared_ptr<TSScoresDelegateLink> scoresLink_;
  int resignToken_ = 0, activeToken_ = 0;
  std::optional<TSRecordingLibrary> recordings_;
  std::unique_ptr<TSGameRecording> recording_;
  std::shared_ptr<TSDailyGame> daily_;
  std::filesystem::path lastRecording_;
  std::shared_ptr<TSRandomSource> menuRandom_;
  TSKeyboardPlayer keys_{{[this](TSPoint p) { return fingerDown(p); },
                          [this](TSPoint p) { fingerMoved(p); },
                          [this](TSPoint p) { fingerUp(p); }}};
};
