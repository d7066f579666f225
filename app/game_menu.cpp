// TSGameViewController: the pause menu and the game-over view sliding in and out, the action
// button, and the overlay flash.
#include <algorithm>
#include <cstdio>

#include "app/game_view_controller.h"
#include "model/helpers.h"
#include "platform/ui/screen_stack.h"
#include "presentation/seeing_aids.h"
#include "services/scores_manager.h"

namespace {

// With calm flashes the overlay's colour never goes past a faint wash.
constexpr float kCalmOverlayPeak = 0.3f;

}  // namespace

// The menus draw from a source of their own: the game's belongs to the recorded scene.
double TSGameViewController::randomSlideDuration() {
  // The source is made on first use and kept, so each later slide takes the next draw from it.
  if (!menuRandom_) menuRandom_ = TSSeededRandomSource::fromEntropy();
  // Scaling by 2^-32 turns a 32-bit draw into a fraction, which the next line maps onto 0.8 to 1.0
  // seconds: a draw of 0x80000000 gives 0.5, hence 0.9 s.
  const auto u = static_cast<float>(static_cast<double>(menuRandom_->next()) * 0x1p-32);
  return static_cast<double>((1.0f - 0.8f) * u + 0.8f);
}

// Both views count: closing the game-over menu hides it at once, but the overlay stays unhidden
// until its flash completes, so this remains false until then.
bool TSGameViewController::isGameMenuViewHidden() const {
  return inGameMenuView_->isHidden() && overlayView_->isHidden();
}

// Drops the element by the window's height, then eases it back home.
void TSGameViewController::slideIn(TSView& element, TSPoint home, double delay, double* duration) {
  const float h = viewSize().height;
  element.setCenter({element.center().x, element.center().y + h});
  const double d = randomSlideDuration();
  if (duration) *duration = d;
  element.animateCenter(home, TSAnimation(d, delay, TSViewAnimationCurveEaseOut));
}

// Fills in and slides in the menu for a pause or a finished game. The type is stored first because
// closing the menu and the action button both choose their behaviour by it.
void TSGameViewController::showGameMenuView(TSInGameViewType type, uint32_t score, uint32_t level) {
  inGameViewType_ = type;
  inGameMenuView_->setHidden(false);
  lastScore_ = score;
  auto scores = TSScoresManager::sharedManager();
  gameCenterButton_->setEnabled(scores->isGameCenterAvailable() || scores->canAskToSignIn());

  const bool pause = type == TSInGameViewPause;
  // Only a finished game closes its recording here; a paused one goes on being recorded. The path
  // must be stored before the watch button's visibility is decided below.
  if (!pause && recording_) {
    recording_->finish();
    lastRecording_ = recording_->path();
  }
  if (!pause && daily_) daily_->finishTry(score);
  twitterButton_->setHidden(pause);
  facebookButton_->setHidden(pause);
  watchButton_->setHidden(pause || lastRecording_.empty());
  const std::string image = pause ? "BackToGame" : "PlayAgain";
  actionButton_->setImage(image + "Default", TSControlStateNormal);
  actionButton_->setImage(image + "Highlight", TSControlStateHighlighted);

  const double base = pause ? 0.1 : 0.0;
  double d1 = 0, d2 = 0, d3 = 0;
  slideIn(*actionButton_, actionButtonPos_, base, &d1);
  slideIn(*gameCenterButton_, gameCenterButtonPos_, base, &d2);
  slideIn(*backToMenuButton_, backToMenuButtonPos_, base, &d3);

  char text[32];
  std::snprintf(text, sizeof text, "LEVEL %lu", static_cast<unsigned long>(level));
  levelLabel_->setText(text);
  // After a game the second group waits for the quickest of the three buttons: slides of 0.85,
  // 0.92 and 0.97 s start it at 0.85 s. In a pause the label starts with the buttons, at 0.1 s.
  const double second = pause ? base : base + std::min({d1, d2, d3});
  slideIn(*levelLabel_, levelLabelPos_, second, nullptr);
  if (!pause) {
    slideIn(*twitterButton_, twitterButtonPos_, second, nullptr);
    slideIn(*facebookButton_, facebookButtonPos_, second, nullptr);
    slideIn(*watchButton_, watchButtonPos_, second, nullptr);
  }
}

// Leaves the type untouched, so the caller must reset it afterwards. With no menu type set, it
// does nothing.
void TSGameViewController::closeGameMenuView() {
  if (inGameViewType_ == TSInGameViewGameOver) {
    inGameMenuView_->setHidden(true);
    blinkOverlayWithColor(TSColor::white(), 1.6);
    return;
  }
  if (inGameViewType_ != TSInGameViewPause) return;
  const float h = viewSize().height;
  double longest = 0;
  auto slideOut = [&](TSView& element) {
    const double e = randomSlideDuration();
    longest = std::max(longest, e);
    element.animateCenter({element.center().x, element.center().y + h},
                          TSAnimation(e, 0, TSViewAnimationCurveEaseOut));
  };
  slideOut(*actionButton_);
  slideOut(*gameCenterButton_);
  slideOut(*backToMenuButton_);
  // The label leaves from its home position, even if its own slide in had not ended; the buttons
  // leave from their current centres.
  levelLabel_->setCenter(levelLabelPos_);
  slideOut(*levelLabel_);
  // The slowest slide plus a margin: 0.93 s gives 0.98 s.
  currentAnimationTime_ = longest + 0.05;
  // A menu opened again within that second must stay up, or a paused game would show nothing.
  std::weak_ptr<TSGameViewController> self = weakSelf();
  // The one-second wait covers the longest slide out. Without a stack there is no timer, so the
  // menu is hidden at once.
  if (auto* stack = screenStack()) {
    stack->performAfterDelay(1.0, [self] {
      if (auto s = self.lock(); s && s->inGameViewType_ == TSInGameViewNone)
        s->inGameMenuView_->setHidden(true);
    });
  } else {
    inGameMenuView_->setHidden(true);
  }
}

void TSGameViewController::onActionButtonTap() {
  // Copied up front, since the type is cleared at the end while the choice between restart and
  // resume depends on it.
  const TSInGameViewType was = inGameViewType_;
  closeGameMenuView();
  std::weak_ptr<TSGameViewController> self =
      std::static_pointer_cast<TSGameViewController>(shared_from_this());
  if (auto* stack = screenStack()) {
    if (was == TSInGameViewGameOver) {
      stack->performAfterDelay(0.01, [self] {
        if (auto s = self.lock()) s->restartGame();
      });
    } else if (was == TSInGameViewPause) {
      stack->performAfterDelay(0.01, [self] {
        if (auto s = self.lock()) s->backToGame();
      });
    }
  }
  // Cleared only after closeGameMenuView has read it. The delayed hiding of the pause menu
  // requires this value, as does handing the keys back to the game in update.
  inGameViewType_ = TSInGameViewNone;
}

void TSGameViewController::blinkOverlayWithColor(TSColor color, double duration) {
  overlayView_->setBackgroundColor(color);
  overlayView_->setHidden(false);
  std::weak_ptr<TSView> overlay = overlayView_;
  // Restores white and full opacity for the next use and hides the overlay, but only if the
  // animation finished. The weak pointer lets the view go away in the meantime.
  auto done = [overlay](bool finished) {
    auto o = overlay.lock();
    if (!o || !finished) return;
    o->setBackgroundColor(TSColor::white());
    o->setAlpha(1);
    o->setHidden(true);
  };
  if (!TSCalmFlashesEnabled(TSSettingsStore::standard())) {
    overlayView_->setAlpha(1);
    overlayView_->animateAlpha(0, TSAnimation(duration), done);
    return;
  }
  // Calm: the colour rises to a faint wash and ebbs again within the same time, one flash.
  overlayView_->setAlpha(0);
  // The two parts add up to the full duration: 1.6 s becomes a rise of 0.48 s and a fall of 1.12
  // s. Only the fall carries the final clean-up, so the overlay is not hidden at its peak.
  overlayView_->animateAlpha(
      kCalmOverlayPeak, TSAnimation(duration * 0.3, 0, TSViewAnimationCurveEaseOut),
      [overlay, duration, done](bool finished) {
        auto o = overlay.lock();
        if (!o || !finished) return;
        o->animateAlpha(0, TSAnimation(duration * 0.7, 0, TSViewAnimationCurveEaseIn), done);
      });
}
