// The online service over the network: a client of tessilo-server. Requests go out on a worker
// thread and their answers come back on the main queue. Score and achievement reports wait in
// a durable outbox in the data folder until the service acknowledges them, each under its own
// key so a report sent twice counts once. Challenges received show as the game's alert.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "online/online_service.h"
#include "platform/gameservice/http_worker.h"
#include "platform/gameservice/service_client_state.h"

/// The client of one service address.
class TSNetworkGameService : public TSOnlineService,
                             public std::enable_shared_from_this<TSNetworkGameService> {
 public:
  /// Timing of the client; tests shorten the waits.
  struct Timing {
    double requestTimeout = 5;  ///< seconds per request
    double retryDelay = 5;      ///< before another try when the service did not answer
    double challengePoll = 30;  ///< between looks for new challenges
  };

  /// A client of `serviceURL` keeping its file in `dataDir`; `ui` shows received challenges;
  /// every answer arrives on `answers`.
  static std::shared_ptr<TSNetworkGameService> create(std::string serviceURL,
                                                      const std::filesystem::path& dataDir,
                                                      std::weak_ptr<TSGameServiceUI> ui,
                                                      std::shared_ptr<TSMainQueue> answers);
  static std::shared_ptr<TSNetworkGameService> create(std::string serviceURL,
                                                      const std::filesystem::path& dataDir,
                                                      std::weak_ptr<TSGameServiceUI> ui,
                                                      std::shared_ptr<TSMainQueue> answers,
                                                      Timing timing);
  TSNetworkGameService(std::string serviceURL, const std::filesystem::path& dataDir,
                       std::weak_ptr<TSGameServiceUI> ui, std::shared_ptr<TSMainQueue> answers,
                       Timing timing);

  TSMainQueue& answerQueue() const override { return *answers_; }

  void setAuthenticateHandler(AuthenticateHandler handler) override;
  TSPlayer localPlayer() const override;
  bool isAuthenticated() const override { return authenticated_; }
  void reportScore(const TSLeaderboardScore& score, Completion completion) override;
  void loadFriendScores(const std::string& leaderboardID, ScoresCompletion completion) override;
  /// The friends, the top 20 or the 4 players above and below the local player.
  void loadScores(const std::string& leaderboardID, TSLeaderboardScope scope,
                  ScoresCompletion completion) override;
  void reportAchievements(const std::vector<TSServiceAchievement>& achievements,
                          Completion completion) override;
  void loadAchievements(AchievementsCompletion completion) override;
  void loadAchievementDescriptions(DescriptionsCompletion completion) override;
  void requestSignIn() override;
  /// The next game number of the account, kept in the client file, made into its seed.
  std::optional<uint64_t> nextGameSeed() override;
  std::shared_ptr<TSChallengeScreen> challengeComposeScreen(
      const TSLeaderboardScore& score, const std::vector<std::string>& playerIDs,
      const std::string& message) override;
  std::shared_ptr<TSLeaderboardScreen> leaderboardScreen(const std::string& leaderboardID) override;

  /// Gives the recording of the game that made a score, or nothing. A score is submitted with
  /// it so the service can verify it; it is asked for when the score is first sent and then
  /// kept with the waiting report.
  using RecordingSource = std::function<std::optional<std::string>(const TSLeaderboardScore&)>;
  void setRecordingSource(RecordingSource source) { recordingSource_ = std::move(source); }

  /// Keeps reports in the outbox while held (a recording still being written); releasing
  /// sends them.
  void holdReports(bool hold);

  /// The local player's friend code, for others to add (empty before sign-in).
  std::string friendCode() const override { return state_.friendCode; }
  /// Adds a friend by code (spaces and dashes left out, any case); a code that cannot be one is
  /// refused without asking the service.
  void addFriend(const std::string& code, FriendCompletion completion) override;
  void removeFriend(const TSFriend& player, Completion completion) override;
  void loadFriends(FriendsCompletion completion) override;
  /// The kept recording of an entry; a copy of it is kept under "watched" in the data folder
  /// and asked for again by its tag.
  void loadKeptRecording(const std::string& leaderboardID, const std::string& playerID,
                         RecordingCompletion completion) override;
  /// The server's own page ("SERVER/index.html?watch=..."): the page is served beside the API.
  std::string watchLink(const std::string& leaderboardID,
                        const std::string& playerID) const override;
  /// The server's daily board of today or of the day given ("YYYYMMDD").
  void loadDailyBoard(const std::string& day, DailyCompletion completion) override;
  /// The local player's rank on the whole leaderboard (0 when unranked).
  void loadRank(const std::string& leaderboardID,
                std::function<void(TSLeaderboardScore, std::optional<TSServiceError>)> completion);
  /// Looks for new challenges now instead of at the next poll.
  void checkChallenges();

  /// Reports not yet acknowledged.
  size_t outboxSize() const { return state_.outbox.size(); }
  /// Whether no request is queued or under way.
  bool isIdle() const { return worker_->pending() == 0 && !sending_; }
  const std::string& serviceURL() const { return worker_->baseURL(); }
  /// The client file of the data folder.
  const std::filesystem::path& stateFile() const { return file_; }

 private:
  void signIn();
  void createPlayer(const std::string& name);
  void reportSignIn(std::shared_ptr<TSSignInScreen> screen, std::optional<TSServiceError> error);
  /// Signs in again after the retry delay; with a name, creates the player of that name.
  void retrySignInLater(std::optional<std::string> name = std::nullopt);
  void enqueue(TSOutboxItem item);
  void attachRecording(TSOutboxItem& item);
  /// A score report that the service's acknowledged best or a waiting report covers.
  bool saysNothingNew(const std::string& path, int64_t value) const;
  /// Remembers the value of a score report the service took.
  void noteAcknowledgedScore(const TSOutboxItem& item);
  void sendOutbox(double delaySeconds = 0);
  void pollChallenges(double delaySeconds);
  void showChallenges(const std::string& body);
  void request(TSHttpRequest request, TSHttpWorker::Completion completion);
  void loadPage(const std::string& leaderboardID, const std::string& view, TSLeaderboardScope scope,
                ScoresCompletion completion);
  // Answers on the main queue without asking the service.
  void refuseLater(std::function<void()> answer);
  // GETs the list under `key` of the answer, each entry read by `read`.
  template <typename Item>
  void loadList(const std::string& path, const char* key, Item (*read)(const nlohmann::json&),
                std::function<void(std::vector<Item>, std::optional<TSServiceError>)> completion);
  std::optional<TSServiceError> requestError() const;
  void save();

  std::filesystem::path file_;
  std::weak_ptr<TSGameServiceUI> ui_;
  std::shared_ptr<TSMainQueue> answers_;
  Timing timing_;
  TSServiceClientState state_;
  std::map<std::string, std::string> aliases_;  ///< players' names from the pages loaded
  std::unique_ptr<TSHttpWorker> worker_;
  AuthenticateHandler authenticateHandler_;
  RecordingSource recordingSource_;
  bool authenticated_ = false;
  bool signingIn_ = false;
  /// A sign-in waiting for its next try (the name of a player yet to be created, if any).
  struct Retry {
    std::optional<std::string> name;
  };
  std::optional<Retry> retry_;
  uint64_t retryRound_ = 0;  ///< a wait whose round is over does nothing when it ends
  bool sending_ = false;     // an outbox item is on its way
  bool polling_ = false;
  bool held_ = false;
};
