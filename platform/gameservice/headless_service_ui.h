// A screenless stand-in for the screens of the online and posting services. It keeps what was
// shown and answers as a player would, a moment later on the queue it is given: it signs in with a
// chosen name, sends challenges and posts, and closes the leaderboard when told to.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/social_service.h"
#include "online/online_service.h"

/// The headless presenter that the simulator and the tests use.
class TSHeadlessServiceUI : public TSGameServiceUI,
                            public std::enable_shared_from_this<TSHeadlessServiceUI> {
 public:
  /// A presenter whose player answers on `answers`.
  explicit TSHeadlessServiceUI(std::shared_ptr<TSMainQueue> answers)
      : answers_(std::move(answers)) {}

  void presentSignInScreen(std::shared_ptr<TSSignInScreen> screen) override;
  void presentLeaderboardScreen(std::shared_ptr<TSLeaderboardScreen> screen) override;
  void dismissLeaderboardScreen(std::shared_ptr<TSLeaderboardScreen> screen) override;
  void presentChallengeScreen(std::shared_ptr<TSChallengeScreen> screen) override;
  void dismissChallengeScreen(std::shared_ptr<TSChallengeScreen> screen) override;
  void presentComposeSheet(std::shared_ptr<TSComposeSheet> sheet) override;
  void showAlert(const TSAlert& alert) override;

  /// The name the player types on a sign-in screen; nothing makes the player cancel.
  void setSignInName(std::optional<std::string> name) { signInName_ = std::move(name); }
  /// Whether the player sends the challenges and posts shown (else closes them unsent).
  void setSendsWhatIsShown(bool sends) { sends_ = sends; }
  /// The player switches the open leaderboard screen to a tab and closes it.
  void closeLeaderboard(int32_t viewState);

  /// Everything shown so far, in order.
  const std::vector<std::shared_ptr<TSSignInScreen>>& signInScreens() const { return signIns_; }
  const std::vector<std::shared_ptr<TSLeaderboardScreen>>& leaderboardScreens() const {
    return leaderboards_;
  }
  const std::vector<std::shared_ptr<TSChallengeScreen>>& challengeScreens() const {
    return challenges_;
  }
  const std::vector<std::shared_ptr<TSComposeSheet>>& composeSheets() const { return sheets_; }
  const std::vector<TSAlert>& alerts() const { return alerts_; }
  /// The leaderboard screen showing now, if any.
  std::shared_ptr<TSLeaderboardScreen> openLeaderboard() const { return openLeaderboard_; }
  /// How many challenge screens were dismissed.
  int dismissedChallenges() const { return dismissedChallenges_; }

 private:
  std::shared_ptr<TSMainQueue> answers_;
  std::optional<std::string> signInName_ = std::string("Player");
  bool sends_ = true;
  std::vector<std::shared_ptr<TSSignInScreen>> signIns_;
  std::vector<std::shared_ptr<TSLeaderboardScreen>> leaderboards_;
  std::vector<std::shared_ptr<TSChallengeScreen>> challenges_;
  std::vector<std::shared_ptr<TSComposeSheet>> sheets_;
  std::vector<TSAlert> alerts_;
  std::shared_ptr<TSLeaderboardScreen> openLeaderboard_;
  int dismissedChallenges_ = 0;
};
