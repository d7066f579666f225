// The online game service of this machine: a local player, friends, leaderboards, achievements
// and challenges in a JSON database of the data folder. Answers arrive on the queue it is given,
// never inside the call that asked. Tests can make it unavailable, failing or silent.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "online/online_service.h"
#include "platform/gameservice/game_service_database.h"

/// How the local service behaves (tests and the simulator choose).
enum TSLocalGameServiceMode : int32_t {
  TSLocalGameServiceOnline = 0,        ///< works
  TSLocalGameServiceUnavailable = 1,   ///< sign-in fails; nothing works
  TSLocalGameServiceFailing = 2,       ///< signs in, but every request fails
  TSLocalGameServiceUnresponsive = 3,  ///< signs in, but requests are never answered
};

/// A game service kept on this machine.
class TSLocalGameService : public TSOnlineService,
                           public std::enable_shared_from_this<TSLocalGameService> {
 public:
  /// A service over the database file (created on first write), answering on `answers`.
  static std::shared_ptr<TSLocalGameService> create(std::filesystem::path databaseFile,
                                                    std::shared_ptr<TSMainQueue> answers);
  /// The database file of the data folder.
  static std::filesystem::path defaultDatabaseFile();
  TSLocalGameService(std::filesystem::path databaseFile, std::shared_ptr<TSMainQueue> answers);
  /// Writes what is still unwritten.
  ~TSLocalGameService() override;

  TSMainQueue& answerQueue() const override { return *answers_; }
  void setAuthenticateHandler(AuthenticateHandler handler) override;
  TSPlayer localPlayer() const override;
  bool isAuthenticated() const override { return authenticated_; }
  /// Shows the sign-in screen again after the player declined it.
  void requestSignIn() override;
  /// A daily board keeps each player's first score of the day, the others each best.
  void reportScore(const TSLeaderboardScore& score, Completion completion) override;
  /// This machine's daily board: the day's seed from a secret of this machine's database.
  void loadDailyBoard(const std::string& day, DailyCompletion completion) override;
  void loadFriendScores(const std::string& leaderboardID, ScoresCompletion completion) override;
  /// Every player this machine knows makes the whole board; ties share a rank.
  void loadScores(const std::string& leaderboardID, TSLeaderboardScope scope,
                  ScoresCompletion completion) override;
  /// The players of this machine have no friend codes: adding by code is not supported (the
  /// base's answer), but friends made here list and remove.
  void loadFriends(FriendsCompletion completion) override;
  void removeFriend(const TSFriend& player, Completion completion) override;
  void reportAchievements(const std::vector<TSServiceAchievement>& achievements,
                          Completion completion) override;
  void loadAchievements(AchievementsCompletion completion) override;
  /// The catalogue's titles and descriptions.
  void loadAchievementDescriptions(DescriptionsCompletion completion) override;
  std::shared_ptr<TSChallengeScreen> challengeComposeScreen(
      const TSLeaderboardScore& score, const std::vector<std::string>& playerIDs,
      const std::string& message) override;
  std::shared_ptr<TSLeaderboardScreen> leaderboardScreen(const std::string& leaderboardID) override;

  /// Changes how the service behaves from now on; leaving Online signs the player out.
  void setMode(TSLocalGameServiceMode mode);
  TSLocalGameServiceMode mode() const { return mode_; }

  /// Adds or renames a player (other players are made by hand or by tests).
  void addPlayer(const std::string& playerID, const std::string& alias);
  /// Makes two known players friends of each other.
  void addFriendship(const std::string& playerID, const std::string& otherPlayerID);
  /// Sets a player's score on a leaderboard.
  void setScore(const std::string& leaderboardID, const std::string& playerID, int64_t value);
  /// The records as they stand.
  const TSGameServiceDatabase& database() const { return database_; }
  /// The database file.
  const std::filesystem::path& databaseFile() const { return file_; }
  /// Writes the database now if it changed since the last write.
  void flush();

 private:
  void authenticate();
  void offerSignInScreen();
  void finishSignIn(std::optional<std::string> displayName);
  void reportSignIn(std::shared_ptr<TSSignInScreen> screen, std::optional<TSServiceError> error);
  std::optional<TSServiceError> requestError() const;
  // The board's entries of these players (all when null), best first, ranked.
  TSLeaderboardPage rankedPage(const std::string& leaderboardID,
                               const std::vector<std::string>* players) const;
  std::string newPlayerID() const;
  // Marks the database changed; one write follows on the main queue for all changes until then.
  void save();
  // Runs the answer later on the main queue, unless the service is unresponsive.
  void answer(std::function<void()> work);

  std::filesystem::path file_;
  std::shared_ptr<TSMainQueue> answers_;
  TSGameServiceDatabase database_;
  TSLocalGameServiceMode mode_ = TSLocalGameServiceOnline;
  AuthenticateHandler authenticateHandler_;
  std::weak_ptr<TSSignInScreen> offeredScreen_;  ///< the sign-in screen handed over last
  bool authenticated_ = false;
  bool unsaved_ = false;
};
