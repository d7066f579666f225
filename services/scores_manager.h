// The player's best score: kept in memory, stored in a form that detects editing, reported to
// the online leaderboard, with the leaderboard screen and challenges to friends.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/settings_store.h"
#include "online/online_service.h"

/// Observer of the high score manager; both notifications are optional.
class TSScoresManagerDelegate {
 public:
  virtual ~TSScoresManagerDelegate() = default;
  /// The high score was raised, or reset to 0.
  virtual void hiscoreDidChange(uint32_t hiScore) { (void)hiScore; }
  /// The online service reported on sign-in; true when the player is signed in.
  virtual void gameCenterDidAuthenticate(bool authenticated) { (void)authenticated; }
};

/// The leaderboard the high score goes to.
inline constexpr const char* kHighScoreLeaderboardID = "TS_HIGHSCORE";

/// Keeps, protects and reports the best score.
class TSScoresManager : public TSLeaderboardScreenDelegate,
                        public std::enable_shared_from_this<TSScoresManager> {
 public:
  /// The screens' instance, made on first use on the store the program installed.
  static std::shared_ptr<TSScoresManager> sharedManager();
  /// Drops the instance so the next `sharedManager` starts fresh (tests).
  static void resetSharedManager();
  /// A high score kept in `store` (in memory only when null).
  explicit TSScoresManager(std::shared_ptr<TSSettingsStore> store);

  /// The online service to sign in to and report to; without one the service is unavailable.
  void setOnlineService(std::shared_ptr<TSOnlineService> service);
  /// The service set, if any.
  const std::shared_ptr<TSOnlineService>& onlineService() const { return service_; }
  /// The seed of a new game that the service counts as the local player's; nothing without
  /// such a service or account (the game then seeds itself).
  std::optional<uint64_t> nextGameSeed();
  /// Where the service's screens and the alerts are shown.
  void setServiceUI(std::shared_ptr<TSGameServiceUI> ui);

  /// Starts sign-in and loads the stored high score.
  void initialize();
  /// Whether `initialize` has run.
  bool initialized() const { return initialized_; }

  /// The best score known in memory.
  uint32_t hiScore() const { return cachedHiScore_; }
  /// Same as `hiScore`.
  uint32_t cachedHiScore() const { return cachedHiScore_; }
  /// True when the score is strictly greater than the high score.
  bool isHiscore(uint32_t score) const;
  /// Raises the high score in memory when the score beats it.
  void saveScore(uint32_t score);
  /// Stores the high score and reports it to the leaderboard.
  void synchronize();
  /// Sets the high score to 0 and stores it.
  void reset();

  /// Stores a score in the protected form and flushes the store.
  void writeScoreToDefaults(uint32_t score);
  /// Reads and checks the stored score; a missing or edited one is rewritten as 0.
  uint32_t readScoreFromDefaults();

  /// Initialized and the local player is signed in.
  bool isGameCenterAvailable() const;
  /// The player declined to sign in, or the service did not answer, and it can be asked again:
  /// the online buttons stay tappable, and a tap on one asks (then opens what was tapped once
  /// signed in).
  bool canAskToSignIn() const;
  /// The friends' leaderboard scores, without the local player's; waits for the service.
  std::vector<TSLeaderboardScore> friendScores();
  /// Presents the leaderboard screen on the tab last shown.
  void showGameCenter();
  /// Offers the player's friends a challenge to beat the best score.
  void challengeForBestScore();
  /// The player closed the leaderboard screen: remember its tab and dismiss it.
  void gameCenterViewControllerDidFinish(std::shared_ptr<TSLeaderboardScreen> screen) override;
  /// The tab the leaderboard screen showed when last closed.
  int32_t gcViewState() const { return gcViewState_; }

  /// Adds a receiver of the notifications, unless already there; it is held strongly.
  void addDelegate(std::shared_ptr<TSScoresManagerDelegate> delegate);
  /// Removes a receiver.
  void removeDelegate(const std::shared_ptr<TSScoresManagerDelegate>& delegate);
  /// The receivers, in the order added.
  const std::vector<std::shared_ptr<TSScoresManagerDelegate>>& delegates() const {
    return delegates_;
  }

  /// Longest time `friendScores` waits for an answer by default, in seconds.
  static constexpr double kFriendScoresTimeout = 30.0;
  /// Changes how long `friendScores` waits before it gives up with an empty list.
  void setFriendScoresTimeout(double seconds) { friendScoresTimeout_ = seconds; }

 private:
  /// What a tap before signing in asked for.
  enum class OnlineRequest { None, Leaderboard, Challenge };
  void onAuthenticate(const std::shared_ptr<TSSignInScreen>& screen,
                      const std::optional<TSServiceError>& error);
  /// Asks the player to sign in when that can be done; `then` runs once signed in.
  void askToSignIn(OnlineRequest then);
  void notifyHiscoreChanged();
  void presentChallenge(const std::optional<TSLeaderboardScore>& ownScore,
                        const std::vector<std::string>& friendIDs);

  TSSettingsStore& store() const;

  std::shared_ptr<TSSettingsStore> store_;
  bool initialized_ = false;
  uint32_t cachedHiScore_ = 0;
  int32_t gcViewState_ = TSLeaderboardViewStateDefault;
  std::vector<std::shared_ptr<TSScoresManagerDelegate>> delegates_;
  std::shared_ptr<TSOnlineService> service_;
  std::shared_ptr<TSGameServiceUI> ui_;
  double friendScoresTimeout_ = kFriendScoresTimeout;
  bool signInDeclined_ = false;
  bool signInFailed_ = false;   ///< the last sign-in found no service (or one that refused)
  bool playerWaiting_ = false;  ///< a player who answered the sign-in sheet awaits its outcome
  OnlineRequest afterSignIn_ = OnlineRequest::None;
};
