// The online game service the game talks to: sign-in of the local player, the leaderboard,
// achievements and challenges, plus the screens the service hands over for the UI to show.
// Every answer arrives later on the main queue, never inside the call that asked.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class TSComposeSheet;
class TSOnlineService;
class TSMainQueue;

/// Why a request to the online service failed.
struct TSServiceError {
  int32_t code = 0;
  std::string message;
};

/// Common error codes of the online service.
enum TSServiceErrorCode : int32_t {
  TSServiceErrorUnknown = 1,
  TSServiceErrorCancelled = 2,
  TSServiceErrorNotAuthenticated = 6,
  TSServiceErrorUnavailable = 15,
  TSServiceErrorNotSupported = 100,  ///< this service cannot do it at all
  TSServiceErrorMalformedFriendCode = 101,
  TSServiceErrorUnknownFriendCode = 102,
  TSServiceErrorOwnFriendCode = 103,
  TSServiceErrorAlreadyFriends = 104,
};

/// A player known to the service.
struct TSPlayer {
  std::string playerID;
  std::string alias;
};

/// One entry of a leaderboard: a player's best score.
struct TSLeaderboardScore {
  std::string leaderboardID;
  std::string playerID;
  std::string alias;
  int64_t value = 0;
  int32_t rank = 0;           ///< 1-based place among the loaded entries, 0 when unranked
  bool hasRecording = false;  ///< the service keeps the game that made it, to watch
};

/// A loaded page of a leaderboard, with the local player's own entry when there is one.
struct TSLeaderboardPage {
  std::vector<TSLeaderboardScore> scores;
  std::optional<TSLeaderboardScore> localPlayerScore;
  int64_t entries = 0;  ///< players on the whole leaderboard, 0 when the service does not say
};

/// Which part of a leaderboard a load asks for.
enum TSLeaderboardScope : int32_t {
  TSLeaderboardScopeFriends = 0,  ///< the local player and the player's friends
  TSLeaderboardScopeTop = 1,      ///< the best players of all
  TSLeaderboardScopeAround = 2,   ///< the players just above and below the local player
};

/// A day's daily board as the service gives it: the seed every player of that day gets.
struct TSDailyBoardInfo {
  std::string leaderboardID;  ///< "TS_DAILY_YYYYMMDD"
  std::string day;            ///< "YYYYMMDD", UTC
  uint64_t seed = 0;
  bool open = false;  ///< the board still takes scores
};

/// A friend of the local player.
struct TSFriend {
  std::string playerID;
  std::string alias;
  std::string friendCode;  ///< empty on a service without friend codes
};

/// Progress of one achievement as the service stores it.
struct TSServiceAchievement {
  std::string identifier;
  double percentComplete = 0;
  bool showsCompletionBanner = false;
  /// Complete once the progress reaches 100 percent.
  bool isCompleted() const { return percentComplete >= 100.0; }
};

/// What the service says about one achievement: its title and what it asks of the player, with
/// its parameters written in ("Destroy 15,000 orbs in all your games").
struct TSAchievementDescription {
  std::string identifier;
  std::string title;
  std::string description;
};

/// A challenge the local player sent to friends.
struct TSChallenge {
  std::string leaderboardID;
  int64_t value = 0;
  std::vector<std::string> playerIDs;
  std::string message;
};

/// An alert with a title, a message and its buttons.
struct TSAlert {
  std::string title;
  std::string message;
  std::vector<std::string> buttons;
};

/// Tabs of the service's leaderboard screen; -1 is the service's default view.
enum TSLeaderboardViewState : int32_t {
  TSLeaderboardViewStateDefault = -1,
  TSLeaderboardViewStateLeaderboards = 0,
  TSLeaderboardViewStateAchievements = 1,
  TSLeaderboardViewStateChallenges = 2,  ///< the friends and challenges tab
};

/// The sign-in screen the service hands over on first use: it asks for a display name.
class TSSignInScreen {
 public:
  /// Called once with the name the player gave, or with nothing when the player cancelled.
  using Completion = std::function<void(std::optional<std::string> displayName)>;

  explicit TSSignInScreen(Completion completion) : completion_(std::move(completion)) {}

  /// Text the screen shows above the name field.
  std::string prompt() const { return "Choose the name other players will see"; }
  /// The player confirmed a display name.
  void submit(const std::string& displayName) { finish(displayName); }
  /// The player closed the screen without signing in.
  void cancel() { finish(std::nullopt); }
  /// Whether the screen was already answered.
  bool isFinished() const { return !completion_; }

 private:
  void finish(std::optional<std::string> name) {
    if (!completion_) return;
    auto completion = std::move(completion_);
    completion_ = nullptr;
    completion(std::move(name));
  }
  Completion completion_;
};

class TSLeaderboardScreen;

/// Told when the player closes the leaderboard screen.
class TSLeaderboardScreenDelegate {
 public:
  virtual ~TSLeaderboardScreenDelegate() = default;
  /// The player closed the screen; its current tab is in `screen->viewState()`.
  virtual void gameCenterViewControllerDidFinish(std::shared_ptr<TSLeaderboardScreen> screen) = 0;
};

/// The service's own leaderboard screen, with tabs; the UI draws it from the service's data.
class TSLeaderboardScreen : public std::enable_shared_from_this<TSLeaderboardScreen> {
 public:
  TSLeaderboardScreen(std::string leaderboardID, std::weak_ptr<TSOnlineService> service)
      : leaderboardID_(std::move(leaderboardID)), service_(std::move(service)) {}

  /// The leaderboard the screen shows.
  const std::string& leaderboardID() const { return leaderboardID_; }
  /// The service whose scores and achievements the screen shows.
  std::shared_ptr<TSOnlineService> service() const { return service_.lock(); }
  /// The tab showing.
  int32_t viewState() const { return viewState_; }
  /// Switches to a tab.
  void setViewState(int32_t state) { viewState_ = state; }
  /// The part of the leaderboard the scores tab shows.
  TSLeaderboardScope scope() const { return scope_; }
  void setScope(TSLeaderboardScope scope) { scope_ = scope; }
  /// Receiver of the close notification.
  void setDelegate(std::weak_ptr<TSLeaderboardScreenDelegate> delegate) {
    delegate_ = std::move(delegate);
  }
  /// The player closed the screen.
  void finish() {
    if (auto delegate = delegate_.lock())
      delegate->gameCenterViewControllerDidFinish(shared_from_this());
  }

 private:
  std::string leaderboardID_;
  std::weak_ptr<TSOnlineService> service_;
  int32_t viewState_ = TSLeaderboardViewStateDefault;
  TSLeaderboardScope scope_ = TSLeaderboardScopeFriends;
  std::weak_ptr<TSLeaderboardScreenDelegate> delegate_;
};

/// The challenge composition screen for one score, addressed to some friends.
class TSChallengeScreen {
 public:
  /// Sends the challenge when the player confirms.
  using Sender = std::function<void(const TSChallenge&)>;
  /// Told when the player is done with the screen, whether the challenge was sent or not.
  using Completion = std::function<void(bool sent)>;

  TSChallengeScreen(TSChallenge challenge, Sender sender)
      : challenge_(std::move(challenge)), sender_(std::move(sender)) {}

  /// The score, the friends addressed and the message.
  const TSChallenge& challenge() const { return challenge_; }
  /// The friends addressed, as the service shows them: their display names, in the order of
  /// the challenge's player identifiers (an identifier stands in for a name the service lacks).
  std::vector<std::string> recipientNames() const {
    std::vector<std::string> names;
    for (size_t i = 0; i < challenge_.playerIDs.size(); ++i) {
      const bool named = i < recipientNames_.size() && !recipientNames_[i].empty();
      names.push_back(named ? recipientNames_[i] : challenge_.playerIDs[i]);
    }
    return names;
  }
  /// The service gives the display names of the friends addressed.
  void setRecipientNames(std::vector<std::string> names) { recipientNames_ = std::move(names); }
  /// Installs what runs when the player is done.
  void setCompletionHandler(Completion completion) { completion_ = std::move(completion); }
  /// The player sent the challenge, possibly with an edited message.
  void send(std::optional<std::string> message = std::nullopt) {
    if (message) challenge_.message = *message;
    if (sender_) sender_(challenge_);
    finish(true);
  }
  /// The player closed the screen without sending.
  void cancel() { finish(false); }

 private:
  void finish(bool sent) {
    sender_ = nullptr;
    if (!completion_) return;
    auto completion = std::move(completion_);
    completion_ = nullptr;
    completion(sent);
  }
  TSChallenge challenge_;
  std::vector<std::string> recipientNames_;
  Sender sender_;
  Completion completion_;
};

/// The online game service. Completions run later on the main thread.
class TSOnlineService {
 public:
  /// Reports on sign-in: an optional sign-in screen to present and an optional error.
  using AuthenticateHandler = std::function<void(std::shared_ptr<TSSignInScreen> signInScreen,
                                                 std::optional<TSServiceError> error)>;
  /// Outcome of a request without a result.
  using Completion = std::function<void(std::optional<TSServiceError> error)>;
  /// Outcome of a leaderboard load.
  using ScoresCompletion =
      std::function<void(TSLeaderboardPage page, std::optional<TSServiceError> error)>;
  /// Outcome of an achievements load.
  using AchievementsCompletion = std::function<void(std::vector<TSServiceAchievement> achievements,
                                                    std::optional<TSServiceError> error)>;
  /// Outcome of a load of the achievements' descriptions.
  using DescriptionsCompletion = std::function<void(
      std::vector<TSAchievementDescription> descriptions, std::optional<TSServiceError> error)>;
  /// Outcome of adding a friend: the player the code names when known (also with the error
  /// TSServiceErrorAlreadyFriends), and the error.
  using FriendCompletion =
      std::function<void(std::optional<TSFriend> player, std::optional<TSServiceError> error)>;
  /// Outcome of a load of the friends.
  using FriendsCompletion =
      std::function<void(std::vector<TSFriend> friends, std::optional<TSServiceError> error)>;

  virtual ~TSOnlineService() = default;

  /// The queue the completions are posted to, which a caller waiting for one must turn: the
  /// program's main queue, unless a service says otherwise.
  virtual TSMainQueue& answerQueue() const;

  /// Installs the sign-in handler and starts signing the local player in; the handler may run
  /// again whenever the sign-in changes.
  virtual void setAuthenticateHandler(AuthenticateHandler handler) = 0;
  /// The local player (empty identifier before the first sign-in).
  virtual TSPlayer localPlayer() const = 0;
  /// Whether the local player is signed in now.
  virtual bool isAuthenticated() const = 0;
  /// Asks the player to sign in again after declining (the sign-in handler hears how it went).
  /// A service that cannot ask does nothing.
  virtual void requestSignIn() {}
  /// The seed of a new game of the local player's account, which the service takes as that
  /// player's (the next game number); nothing for a service that verifies no recordings or
  /// before there is an account.
  virtual std::optional<uint64_t> nextGameSeed() { return std::nullopt; }

  /// Reports one score to its leaderboard; the service keeps each player's best.
  virtual void reportScore(const TSLeaderboardScore& score, Completion completion) = 0;
  /// Loads a leaderboard limited to the local player's friends (the player included).
  virtual void loadFriendScores(const std::string& leaderboardID, ScoresCompletion completion) = 0;
  /// Loads one part of a leaderboard. A service that keeps only friends' scores answers the
  /// other scopes with TSServiceErrorNotSupported.
  virtual void loadScores(const std::string& leaderboardID, TSLeaderboardScope scope,
                          ScoresCompletion completion);

  /// Outcome of a load of a daily board.
  using DailyCompletion =
      std::function<void(TSDailyBoardInfo board, std::optional<TSServiceError> error)>;
  /// Loads the daily board of the service's current day, or of the day given ("YYYYMMDD"). A
  /// service without daily boards answers TSServiceErrorNotSupported.
  virtual void loadDailyBoard(const std::string& day, DailyCompletion completion);

  /// Outcome of a download of a kept recording: the recording's bytes.
  using RecordingCompletion =
      std::function<void(std::string recording, std::optional<TSServiceError> error)>;
  /// Downloads the recording the service keeps of a player's entry on a leaderboard. A service
  /// that keeps none answers TSServiceErrorNotSupported.
  virtual void loadKeptRecording(const std::string& leaderboardID, const std::string& playerID,
                                 RecordingCompletion completion);

  /// A link to the browser page that plays a player's kept recording, for sharing; empty for
  /// a service without a page.
  virtual std::string watchLink(const std::string& leaderboardID,
                                const std::string& playerID) const {
    (void)leaderboardID;
    (void)playerID;
    return {};
  }

  /// The local player's friend code for others to type; empty when there is none.
  virtual std::string friendCode() const { return {}; }
  /// Makes the player whose friend code this is a friend, both ways. A service without friend
  /// codes answers TSServiceErrorNotSupported.
  virtual void addFriend(const std::string& code, FriendCompletion completion);
  /// Ends a friendship, both ways.
  virtual void removeFriend(const TSFriend& player, Completion completion);
  /// Loads the local player's friends.
  virtual void loadFriends(FriendsCompletion completion);

  /// Reports the progress of several achievements in one request.
  virtual void reportAchievements(const std::vector<TSServiceAchievement>& achievements,
                                  Completion completion) = 0;
  /// Loads the local player's achievements.
  virtual void loadAchievements(AchievementsCompletion completion) = 0;
  /// Loads the title and description of every achievement the game has, in the game's order.
  /// A service without descriptions answers with none.
  virtual void loadAchievementDescriptions(DescriptionsCompletion completion);

  /// Makes the challenge screen for a score of the local player, or nothing when the service
  /// cannot build one (no score, not signed in).
  virtual std::shared_ptr<TSChallengeScreen> challengeComposeScreen(
      const TSLeaderboardScore& score, const std::vector<std::string>& playerIDs,
      const std::string& message) = 0;
  /// Makes the service's leaderboard screen.
  virtual std::shared_ptr<TSLeaderboardScreen> leaderboardScreen(
      const std::string& leaderboardID) = 0;
};

/// Shows the screens the services hand over, from the application's root screen. The app draws
/// them; a headless version answers like a player would.
class TSGameServiceUI {
 public:
  virtual ~TSGameServiceUI() = default;
  /// Presents the service's sign-in screen, animated.
  virtual void presentSignInScreen(std::shared_ptr<TSSignInScreen> screen) = 0;
  /// Presents the leaderboard screen, animated.
  virtual void presentLeaderboardScreen(std::shared_ptr<TSLeaderboardScreen> screen) = 0;
  /// Dismisses the leaderboard screen, animated.
  virtual void dismissLeaderboardScreen(std::shared_ptr<TSLeaderboardScreen> screen) = 0;
  /// Presents the challenge screen, animated.
  virtual void presentChallengeScreen(std::shared_ptr<TSChallengeScreen> screen) = 0;
  /// Dismisses the challenge screen, animated.
  virtual void dismissChallengeScreen(std::shared_ptr<TSChallengeScreen> screen) = 0;
  /// Presents a social compose sheet, animated.
  virtual void presentComposeSheet(std::shared_ptr<TSComposeSheet> sheet) = 0;
  /// Shows an alert; its buttons only close it.
  virtual void showAlert(const TSAlert& alert) = 0;
};
