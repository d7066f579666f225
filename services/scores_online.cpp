// The high score's side of the online service: friends' scores, challenges and the leaderboard
// screen.
#include <algorithm>

#include "engine/main_queue.h"
#include "services/scores_manager.h"

namespace {

const char* const kChallengeMessage = "Can you beat my score?";
// The main loop turns in slices of this length while friends' scores are awaited.
const double kFriendScoresSlice = 10.0;

TSAlert noFriendsAlert() {
  return {"Challenge", "You need friends on Game Center to send challenges!", {"OK"}};
}

}  // namespace

bool TSScoresManager::isGameCenterAvailable() const {
  return initialized_ && service_ && service_->isAuthenticated();
}

std::vector<TSLeaderboardScore> TSScoresManager::friendScores() {
  if (!isGameCenterAvailable()) return {};
  // Shared with the completion, which may still arrive after the wait gave up.
  struct Answer {
    bool arrived = false;
    std::vector<TSLeaderboardScore> scores;
  };
  auto answer = std::make_shared<Answer>();
  std::string localPlayerID = service_->localPlayer().playerID;
  service_->loadFriendScores(
      kHighScoreLeaderboardID,
      [answer, localPlayerID](TSLeaderboardPage page, const std::optional<TSServiceError>& error) {
        if (!error) {
          answer->scores = std::move(page.scores);
          auto own = std::find_if(answer->scores.begin(), answer->scores.end(),
                                  [&](const auto& s) { return s.playerID == localPlayerID; });
          if (own != answer->scores.end()) answer->scores.erase(own);
        }
        answer->arrived = true;
      });
  // Keep the service's queue turning while waiting; a service that never answers would hang the
  // game, so the wait ends after friendScoresTimeout with an empty list.
  TSMainQueue& answers = service_->answerQueue();
  double waited = 0;
  while (!answer->arrived && waited < friendScoresTimeout_) {
    double slice = std::min(kFriendScoresSlice, friendScoresTimeout_ - waited);
    answers.runUntil([&] { return answer->arrived; }, slice);
    waited += slice;
  }
  if (!answer->arrived) return {};
  return answer->scores;
}

void TSScoresManager::challengeForBestScore() {
  if (!isGameCenterAvailable()) {
    askToSignIn(OnlineRequest::Challenge);
    return;
  }
  std::vector<std::string> friendIDs;
  for (const auto& score : friendScores()) friendIDs.push_back(score.playerID);
  if (friendIDs.empty()) {
    if (ui_) ui_->showAlert(noFriendsAlert());
    return;
  }
  std::weak_ptr<TSScoresManager> weakSelf = weak_from_this();
  service_->loadFriendScores(
      kHighScoreLeaderboardID,
      [weakSelf, friendIDs](const TSLeaderboardPage& page, const std::optional<TSServiceError>&) {
        auto self = weakSelf.lock();
        if (self) self->presentChallenge(page.localPlayerScore, friendIDs);
      });
}

void TSScoresManager::presentChallenge(const std::optional<TSLeaderboardScore>& ownScore,
                                       const std::vector<std::string>& friendIDs) {
  // Without a score of the player on the service there is nothing to challenge with.
  if (!ownScore || !service_ || !ui_) return;
  auto screen = service_->challengeComposeScreen(*ownScore, friendIDs, kChallengeMessage);
  if (!screen) return;
  std::weak_ptr<TSGameServiceUI> weakUI = ui_;
  std::weak_ptr<TSChallengeScreen> weakScreen = screen;
  screen->setCompletionHandler([weakUI, weakScreen](bool) {
    auto ui = weakUI.lock();
    auto closed = weakScreen.lock();
    if (ui && closed) ui->dismissChallengeScreen(closed);
  });
  ui_->presentChallengeScreen(screen);
}

void TSScoresManager::showGameCenter() {
  if (!isGameCenterAvailable()) {
    askToSignIn(OnlineRequest::Leaderboard);
    return;
  }
  if (!ui_) return;
  auto screen = service_->leaderboardScreen(kHighScoreLeaderboardID);
  if (!screen) return;
  screen->setDelegate(weak_from_this());
  screen->setViewState(gcViewState_);
  ui_->presentLeaderboardScreen(screen);
}

void TSScoresManager::gameCenterViewControllerDidFinish(
    std::shared_ptr<TSLeaderboardScreen> screen) {
  if (!screen) return;
  gcViewState_ = screen->viewState();
  if (ui_) ui_->dismissLeaderboardScreen(screen);
}
