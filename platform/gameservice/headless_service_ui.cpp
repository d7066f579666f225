// The headless presenter: records each screen and answers it later on its answer queue.
#include "platform/gameservice/headless_service_ui.h"

#include "engine/main_queue.h"

// The name is copied now, so a later setSignInName changes only screens presented after it. The
// answer is posted rather than given here, so the caller returns before the screen is answered.
void TSHeadlessServiceUI::presentSignInScreen(std::shared_ptr<TSSignInScreen> screen) {
  signIns_.push_back(screen);
  std::optional<std::string> name = signInName_;
  answers_->post([screen, name] {
    if (name) {
      screen->submit(*name);
    } else {
      screen->cancel();
    }
  });
}

// Posts no answer, unlike the other screens: it stays open until closeLeaderboard is called.
void TSHeadlessServiceUI::presentLeaderboardScreen(std::shared_ptr<TSLeaderboardScreen> screen) {
  leaderboards_.push_back(screen);
  openLeaderboard_ = std::move(screen);
}

void TSHeadlessServiceUI::dismissLeaderboardScreen(std::shared_ptr<TSLeaderboardScreen> screen) {
  // A late dismissal of an earlier screen must not close the one that has since opened.
  if (openLeaderboard_ == screen) openLeaderboard_.reset();
}

void TSHeadlessServiceUI::closeLeaderboard(int32_t viewState) {
  if (!openLeaderboard_) return;
  // This copy keeps the screen alive through finish(), even if that leads to
  // dismissLeaderboardScreen, which drops openLeaderboard_. The tab is set first so that the
  // screen finishes with it.
  auto screen = openLeaderboard_;
  screen->setViewState(viewState);
  screen->finish();
}

void TSHeadlessServiceUI::presentChallengeScreen(std::shared_ptr<TSChallengeScreen> screen) {
  challenges_.push_back(screen);
  bool sends = sends_;
  // The queued answer does not keep the screen alive by itself; if the screen is gone by then, the
  // answer does nothing.
  std::weak_ptr<TSChallengeScreen> weakScreen = screen;
  answers_->post([weakScreen, sends] {
    auto shown = weakScreen.lock();
    if (!shown) return;
    if (sends) {
      shown->send();
    } else {
      shown->cancel();
    }
  });
}

void TSHeadlessServiceUI::dismissChallengeScreen(std::shared_ptr<TSChallengeScreen>) {
  ++dismissedChallenges_;
}

void TSHeadlessServiceUI::presentComposeSheet(std::shared_ptr<TSComposeSheet> sheet) {
  sheets_.push_back(sheet);
  bool sends = sends_;
  std::weak_ptr<TSComposeSheet> weakSheet = sheet;
  answers_->post([weakSheet, sends] {
    auto shown = weakSheet.lock();
    if (!shown) return;
    if (sends) {
      shown->send();
    } else {
      shown->cancel();
    }
  });
}

void TSHeadlessServiceUI::showAlert(const TSAlert& alert) {
  alerts_.push_back(alert);
}
