// TSServiceScreens: the screens of the local online service and of the posting service, drawn
// as sheets over the application's window: sign-in (display name), the leaderboard with its
// tabs and the player's rank, the challenge sheet, the compose sheet, and the services' alerts.
#pragma once

#include <memory>

#include "engine/social_service.h"
#include "online/online_service.h"
#include "platform/ui/sheet_view.h"

class TSScreenStack;

/// Presents the services' screens on a screen stack.
class TSServiceScreens : public TSGameServiceUI,
                         public std::enable_shared_from_this<TSServiceScreens> {
 public:
  explicit TSServiceScreens(std::weak_ptr<TSScreenStack> window);

  void presentSignInScreen(std::shared_ptr<TSSignInScreen> screen) override;
  void presentLeaderboardScreen(std::shared_ptr<TSLeaderboardScreen> screen) override;
  void dismissLeaderboardScreen(std::shared_ptr<TSLeaderboardScreen> screen) override;
  void presentChallengeScreen(std::shared_ptr<TSChallengeScreen> screen) override;
  void dismissChallengeScreen(std::shared_ptr<TSChallengeScreen> screen) override;
  void presentComposeSheet(std::shared_ptr<TSComposeSheet> sheet) override;
  void showAlert(const TSAlert& alert) override;

  /// The sheet on screen, or null.
  std::shared_ptr<TSSheetView> currentSheet() const { return sheet_.lock(); }

 private:
  void show(const std::shared_ptr<TSSheetView>& sheet);
  void presentSignInWhenStill(const std::shared_ptr<TSSignInScreen>& screen, int checksLeft);
  void showSignIn(const std::shared_ptr<TSSignInScreen>& screen);
  void fillLeaderboard(const std::shared_ptr<TSSheetView>& sheet,
                       const std::shared_ptr<TSLeaderboardScreen>& screen);

  std::weak_ptr<TSScreenStack> window_;
  std::weak_ptr<TSSheetView> sheet_;
  std::shared_ptr<TSLeaderboardScreen> leaderboard_;
  std::shared_ptr<TSSheetView> leaderboardSheet_;
  std::shared_ptr<TSSheetView> challengeSheet_;
};
