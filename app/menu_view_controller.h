// TSMenuViewController: the first screen. Title, high score, play, the leaderboard and
// challenge buttons, the share buttons, the settings fan with the sound switch and the info
// button, and the credits that slide in and out.
#pragma once

#include <functional>
#include <memory>

#include "app/scores_delegate_link.h"
#include "platform/ui/button.h"
#include "platform/ui/view_controller.h"

/// The main menu.
class TSMenuViewController : public TSViewController {
 public:
  /// `makeGameScreen` builds the screen the play button opens.
  static std::shared_ptr<TSMenuViewController> create(
      std::function<std::shared_ptr<TSViewController>()> makeGameScreen);
  ~TSMenuViewController() override;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  // Actions.
  void onPlayTapped();
  /// Opens the list of the best recorded games.
  void onBestGamesTapped();
  /// Asks the service for the day's board and starts the day's game; offline, says it needs
  /// the service.
  void onDailyTapped();
  void onSettingsTapped();
  void onInfoTapped();
  void onSoundTapped();
  /// The two seeing aids of the settings fan: each flips its switch and shows it.
  void onColorMarksTapped();
  void onCalmFlashesTapped();
  void onGameCenterTapped();
  void onChallengeTapped();
  void onTwitterTapped();
  void onFacebookTapped();
  void onButtonTapPlaySound();
  void playIntroSound();
  /// Sign-in report: the online buttons follow it.
  void gameCenterDidAuthenticate(bool authenticated);
  /// The return from a game: the saved game is removed.
  void unwindToMainMenu();

  // Elements and state, for the application and its tests.
  const std::shared_ptr<TSLabel>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<TSLabel>& hiScoreLabel() const { return hiScoreLabel_; }
  const std::shared_ptr<TSButton>& playButton() const { return playButton_; }
  const std::shared_ptr<TSButton>& bestGamesButton() const { return bestGamesButton_; }
  const std::shared_ptr<TSButton>& dailyButton() const { return dailyButton_; }
  const std::shared_ptr<TSButton>& challengeButton() const { return challengeButton_; }
  const std::shared_ptr<TSButton>& gameCenterButton() const { return gameCenterButton_; }
  const std::shared_ptr<TSButton>& settingsButton() const { return settingsButton_; }
  const std::shared_ptr<TSButton>& infoButton() const { return infoButton_; }
  const std::shared_ptr<TSButton>& soundSwitchButton() const { return soundSwitchButton_; }
  const std::shared_ptr<TSButton>& colorMarksButton() const { return colorMarksButton_; }
  const std::shared_ptr<TSButton>& calmFlashesButton() const { return calmFlashesButton_; }
  const std::shared_ptr<TSButton>& twitterButton() const { return twitterButton_; }
  const std::shared_ptr<TSButton>& facebookButton() const { return facebookButton_; }
  const std::shared_ptr<TSLabel>& proudlyLabel() const { return proudlyLabel_; }
  const std::shared_ptr<TSLabel>& byLabel() const { return byLabel_; }
  const std::shared_ptr<TSLabel>& ferrinLabel() const { return ferrinLabel_; }
  bool socialsShowed() const { return socialsShowed_; }
  bool settingsShowed() const { return settingsShowed_; }
  bool creditsCurrentlyShowing() const { return creditsCurrentlyShowing_; }
  TSPoint infoTargetPos() const { return infoTargetPos_; }
  TSPoint soundSwitchTargetPos() const { return soundSwitchTargetPos_; }
  TSPoint colorMarksTargetPos() const { return colorMarksTargetPos_; }
  TSPoint calmFlashesTargetPos() const { return calmFlashesTargetPos_; }
  TSPoint twitterTargetPos() const { return twitterTargetPos_; }
  TSPoint facebookTargetPos() const { return facebookTargetPos_; }
  TSPoint hiScoreLabelPos() const { return hiScoreLabelPos_; }

 protected:
  TSMenuViewController() = default;

 private:
  std::shared_ptr<TSButton> makeButton(const std::string& image, TSPoint center, float size,
                                       void (TSMenuViewController::*action)());
  std::shared_ptr<TSButton> makeTextButton(const std::string& title, const std::string& name,
                                           TSViewRect frame,
                                           void (TSMenuViewController::*action)());
  std::shared_ptr<TSLabel> makeCredit(const std::string& text, TSPoint center, float fontSize);
  void addDecoration(TSView& root);

  std::function<std::shared_ptr<TSViewController>()> makeGameScreen_;
  std::shared_ptr<TSLabel> titleLabel_, hiScoreLabel_, proudlyLabel_, byLabel_, ferrinLabel_;
  std::shared_ptr<TSButton> playButton_, bestGamesButton_, dailyButton_, challengeButton_,
      gameCenterButton_, settingsButton_, infoButton_, soundSwitchButton_, colorMarksButton_,
      calmFlashesButton_, twitterButton_, facebookButton_;
  bool socialsShowed_ = false;
  bool settingsShowed_ = false;
  bool creditsCurrentlyShowing_ = false;
  float settingsRestRotation_ = 0;  ///< the settings button's lasting turn; spins end on it
  TSPoint twitterTargetPos_, facebookTargetPos_, infoTargetPos_, soundSwitchTargetPos_,
      colorMarksTargetPos_, calmFlashesTargetPos_, hiScoreLabelPos_, challengeButtonPos_,
      proudlyLabelPos_, byLabelPos_, ferrinLabelPos_;
  std::shared_ptr<TSScoresDelegateLink> scoresLink_;
};
