// TSMenuViewController: the first appearance, the settings fan and the credits.
#include <cmath>

#include "app/menu_view_controller.h"
#include "engine/random_source.h"
#include "model/helpers.h"
#include "platform/ui/screen_stack.h"
#include "presentation/formatters.h"
#include "services/scores_manager.h"

// The menu's motion runs here: a one-time entrance, a fan of settings buttons that opens and
// closes, and credits that slide in and out. Each part moves views between positions recorded when
// the view loaded, so those must be set before the first appearance. Flags on the controller
// remember which state each part is in. Delayed and finishing callbacks hold weak pointers, so a
// screen that has gone away is left alone.
void TSMenuViewController::viewWillAppear(bool) {
  hiScoreLabel_->setText("HI: " +
                         TSFormattedScorePadded(TSScoresManager::sharedManager()->hiScore()));
  // The high score above is refreshed on every appearance; the entrance below runs once per loaded
  // view.
  if (socialsShowed_) return;

  const float h = viewSize().height;
  // Both buttons start with their centres 60 below the bottom edge, then rise after 1.3 seconds at
  // slightly different random speeds.
  twitterButton_->setCenter({twitterButton_->center().x, h + 60});
  facebookButton_->setCenter({facebookButton_->center().x, h + 60});
  twitterButton_->animateCenter(
      twitterTargetPos_, TSAnimation(TSRandomFloatInRange(TSRandomSource::shared(), 0.6f, 1.1f),
                                     1.3, TSViewAnimationCurveEaseOut));
  facebookButton_->animateCenter(
      facebookTargetPos_, TSAnimation(TSRandomFloatInRange(TSRandomSource::shared(), 0.6f, 1.1f),
                                      1.3, TSViewAnimationCurveEaseOut));

  for (auto* v :
       {static_cast<TSView*>(hiScoreLabel_.get()), static_cast<TSView*>(challengeButton_.get())}) {
    // The label and button start 15 lower and transparent. Their fade begins at 2.4 seconds, just
    // when the slowest social button can land: 1.3 of delay plus at most 1.1 of movement.
    v->setCenter({v->center().x, v->center().y + 15});
    v->setAlpha(0);
  }
  hiScoreLabel_->animateCenter(hiScoreLabelPos_, TSAnimation(0.3, 2.4));
  hiScoreLabel_->animateAlpha(1, TSAnimation(0.3, 2.4));
  challengeButton_->animateCenter(challengeButtonPos_, TSAnimation(0.3, 2.4));
  challengeButton_->animateAlpha(1, TSAnimation(0.3, 2.4));

  std::weak_ptr<TSViewController> self = weak_from_this();
  if (auto* stack = screenStack()) {
    // The same 1.3 second delay as the social buttons, so the sound starts as they begin to rise.
    stack->performAfterDelay(1.3, [self] {
      if (auto s = std::static_pointer_cast<TSMenuViewController>(self.lock())) s->playIntroSound();
    });
  }
  socialsShowed_ = true;
}

void TSMenuViewController::onSettingsTapped() {
  // The spin is for show: the button ends on its lasting turn, even when a tap comes mid-spin.
  const float rest = settingsRestRotation_;
  std::weak_ptr<TSView> settings = settingsButton_;
  settingsButton_->animateRotationBy(static_cast<float>(M_PI),
                                     TSAnimation(0.7, 0, TSViewAnimationCurveEaseOut),
                                     [settings, rest](bool finished) {
                                       if (auto b = settings.lock(); b && finished)
                                         b->setRotation(rest);
                                     });
  const auto spring = TSSpringAnimation(0.7, 0, 0.7f, 0.7f);
  // Closing gathers the four buttons on the settings button's centre; opening sends each to its
  // recorded place.
  if (settingsShowed_) {
    for (auto* b : {&infoButton_, &soundSwitchButton_, &colorMarksButton_, &calmFlashesButton_})
      (*b)->animateCenter(settingsButton_->center(), spring);
  } else {
    infoButton_->animateCenter(infoTargetPos_, spring);
    soundSwitchButton_->animateCenter(soundSwitchTargetPos_, spring);
    colorMarksButton_->animateCenter(colorMarksTargetPos_, spring);
    calmFlashesButton_->animateCenter(calmFlashesTargetPos_, spring);
  }
  // Flipped at once, not when the springs settle, so a tap during the movement turns the fan back.
  settingsShowed_ = !settingsShowed_;
}

// One tap brings the credits in and the next sends them out. Taps are ignored while a run is under
// way, since a second run would read the hidden state halfway through.
void TSMenuViewController::onInfoTapped() {
  if (creditsCurrentlyShowing_) return;
  creditsCurrentlyShowing_ = true;
  // The direction comes from the first label, as the three are shown and hidden together.
  const bool showing = proudlyLabel_->isHidden();
  const float w = viewSize().width;
  const std::pair<TSLabel*, TSPoint> credits[] = {
      {proudlyLabel_.get(), proudlyLabelPos_},
      {byLabel_.get(), byLabelPos_},
      {ferrinLabel_.get(), ferrinLabelPos_},
  };
  if (showing) {
    for (const auto& [label, home] : credits) {
      label->setHidden(false);
      label->setAlpha(0);
      // Labels enter from one screen width to the left and leave to the right. With a width of 320
      // and a home at 160, they start at -160 and end at 480.
      label->setCenter({home.x - w, home.y});
    }
  }
  std::weak_ptr<TSViewController> self = weak_from_this();
  for (const auto& [label, home] : credits) {
    const double delay = TSRandomFloatInRange(TSRandomSource::shared(), 0.0f, 0.25f);
    const bool last = label == ferrinLabel_.get();
    std::weak_ptr<TSView> weakLabel = label->shared_from_this();
    // Hiding waits for the fade to finish, otherwise the label would vanish before it had slid
    // away. One label alone reopens the credits to taps.
    auto done = [self, weakLabel, showing, last](bool finished) {
      if (!finished) return;
      if (!showing)
        if (auto l = weakLabel.lock()) l->setHidden(true);
      if (last)
        if (auto s = std::static_pointer_cast<TSMenuViewController>(self.lock()))
          s->creditsCurrentlyShowing_ = false;
    };
    const TSPoint to = showing ? home : TSPoint{home.x + w, home.y};
    label->animateCenter(to, TSAnimation(0.8, delay));
    label->animateAlpha(showing ? 1.0f : 0.0f, TSAnimation(0.8, delay), done);
  }
}
