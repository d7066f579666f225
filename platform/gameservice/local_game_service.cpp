// The local game service: sign-in with a display name on first use, each player's best score,
// achievement progress that only grows, and challenges kept in the database.
#include "platform/gameservice/local_game_service.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <random>

#include "engine/digest.h"
#include "engine/main_queue.h"
#include "online/achievement_catalogue.h"
#include "online/daily_day.h"
#include "platform/data_dir.h"

namespace {

// Both limits of loadDailyBoard use this number: which past days it serves and which old boards it
// deletes. With today as day 100, day 93 is still served and its board kept, while day 92 is
// refused and its board deleted. Two separate numbers could let a served day lose its scores.
constexpr TSDayNumber kDailyKeptDays = 7;

TSServiceError serviceError(int32_t code, const char* message) {
  return {code, message};
}

const std::size_t kMaxDisplayNameBytes = 40;

// The name as shown to others: no surrounding spaces, at most 40 bytes, never cut inside a
// UTF-8 sequence. Empty when nothing is left.
std::string displayNameOf(const std::string& typed) {
  // The cast matters: std::isspace is undefined for negative values, which the bytes of a UTF-8
  // sequence are where char is signed.
  auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  auto first = std::find_if_not(typed.begin(), typed.end(), isSpace);
  // The base of the reverse iterator points just past the last non-space character, so " Bo "
  // gives the range 1 to 3. For blank text first is the end and last the beginning, so the test
  // below yields an empty name instead of an invalid range.
  auto last = std::find_if_not(typed.rbegin(), typed.rend(), isSpace).base();
  std::string name = first < last ? std::string(first, last) : std::string();
  if (name.size() <= kMaxDisplayNameBytes) return name;
  // Steps back while the byte at the cut is a UTF-8 continuation byte (10xxxxxx). With 39 ASCII
  // letters and a two-byte letter, byte 40 is a continuation and byte 39 its lead, so the cut
  // moves to 39 and the whole letter goes.
  std::size_t cut = kMaxDisplayNameBytes;
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  return name.substr(0, cut);
}

}  // namespace

// The service has to be owned by a shared_ptr: posted work holds weak_from_this, and without such
// an owner the lock fails and the work is dropped in silence.
std::shared_ptr<TSLocalGameService> TSLocalGameService::create(
    std::filesystem::path file, std::shared_ptr<TSMainQueue> answers) {
  return std::make_shared<TSLocalGameService>(std::move(file), std::move(answers));
}

std::filesystem::path TSLocalGameService::defaultDatabaseFile() {
  return TSDataDirectory() / kTSGameServiceFileName;
}

// The load reads the member file_, since the parameter has been moved from by then. That depends
// on file_ being declared before database_ in the class, because members are initialised in
// declaration order.
TSLocalGameService::TSLocalGameService(std::filesystem::path file,
                                       std::shared_ptr<TSMainQueue> answers)
    : file_(std::move(file)),
      answers_(std::move(answers)),
      database_(TSGameServiceDatabase::load(file_)) {}

// The mode is looked at when the request is made, not when its answer runs, so an answer already
// queued still arrives after a switch to Unresponsive. In that mode a request still does its work
// on the database; just its answer is withheld.
void TSLocalGameService::answer(std::function<void()> work) {
  if (mode_ == TSLocalGameServiceUnresponsive) return;
  answers_->post(std::move(work));
}

// A flush queued by save holds a weak pointer that can no longer be locked here, so the destructor
// has to write the pending changes itself.
TSLocalGameService::~TSLocalGameService() {
  flush();
}

// Reports come several times a second during play: gather them into one write per queue turn.
void TSLocalGameService::save() {
  // The flag is both "there are changes" and "a flush is queued". Ten reports in one turn set it
  // once and post one flush; flush clears it, so the next change posts a new one.
  if (unsaved_) return;
  unsaved_ = true;
  std::weak_ptr<TSLocalGameService> weakSelf = weak_from_this();
  answers_->post([weakSelf] {
    if (auto self = weakSelf.lock()) self->flush();
  });
}

void TSLocalGameService::flush() {
  if (!unsaved_) return;
  unsaved_ = false;
  database_.save(file_);
}

// Sign-in -----------------------------------------------------------------------------------

void TSLocalGameService::setAuthenticateHandler(AuthenticateHandler handler) {
  // Sign-in starts on the queue so that the handler is not called from inside this call, while its
  // owner may still be setting itself up.
  authenticateHandler_ = std::move(handler);
  std::weak_ptr<TSLocalGameService> weakSelf = weak_from_this();
  answers_->post([weakSelf] {
    if (auto self = weakSelf.lock()) self->authenticate();
  });
}

// The order of the cases decides the outcome: an unavailable service fails even for a known
// player, a stored player signs in without a screen, and an earlier refusal is respected. The name
// screen comes when none of these applies.
void TSLocalGameService::authenticate() {
  if (mode_ == TSLocalGameServiceUnavailable) {
    authenticated_ = false;
    reportSignIn(nullptr, serviceError(TSServiceErrorUnavailable, "The service is unavailable"));
    return;
  }
  if (!database_.localPlayerID.empty()) {
    authenticated_ = true;
    reportSignIn(nullptr, std::nullopt);
    return;
  }
  // Declined before: not asked at every start, only when the game asks for it.
  if (database_.signInDeclined) {
    reportSignIn(nullptr, serviceError(TSServiceErrorCancelled, "Sign-in declined"));
    return;
  }
  offerSignInScreen();
}

// The player chooses a display name.
void TSLocalGameService::offerSignInScreen() {
  // One screen at a time: a second tap before the first is answered asks nothing more.
  if (auto pending = offeredScreen_.lock(); pending && !pending->isFinished()) return;
  // The screen may outlive the service, so its callback holds a weak pointer. A name given after
  // the service is gone is ignored.
  std::weak_ptr<TSLocalGameService> weakSelf = weak_from_this();
  auto screen = std::make_shared<TSSignInScreen>([weakSelf](std::optional<std::string> name) {
    if (auto self = weakSelf.lock()) self->finishSignIn(std::move(name));
  });
  // Kept as a weak pointer so that the presenter alone decides how long the screen lives. If it
  // drops the screen unanswered, the lock above fails and a new screen can be offered.
  offeredScreen_ = screen;
  reportSignIn(screen, std::nullopt);
}

void TSLocalGameService::requestSignIn() {
  std::weak_ptr<TSLocalGameService> weakSelf = weak_from_this();
  // The checks are made when the work runs, not when it is posted, because a sign-in or a mode
  // change queued earlier may have altered the state by then. Unlike authenticate, this ignores
  // signInDeclined, as here the player has asked.
  answers_->post([weakSelf] {
    auto self = weakSelf.lock();
    if (!self || self->authenticated_ || self->mode_ == TSLocalGameServiceUnavailable) return;
    self->offerSignInScreen();
  });
}

// Ends the sign-in screen. No name and a name of nothing but spaces are treated alike, as a
// refusal; any other name creates a new local player.
void TSLocalGameService::finishSignIn(std::optional<std::string> displayName) {
  std::weak_ptr<TSLocalGameService> weakSelf = weak_from_this();
  std::string name = displayName ? displayNameOf(*displayName) : std::string();
  if (name.empty() || mode_ == TSLocalGameServiceUnavailable) {
    // A refusal is remembered so that authenticate does not ask at the next start. One that falls
    // in the Unavailable mode is not stored, as the service rather than the player may have ended
    // the sign-in.
    if (!database_.signInDeclined && mode_ != TSLocalGameServiceUnavailable) {
      database_.signInDeclined = true;
      save();
    }
    answers_->post([weakSelf] {
      if (auto self = weakSelf.lock()) {
        self->reportSignIn(nullptr, serviceError(TSServiceErrorCancelled, "Sign-in cancelled"));
      }
    });
    return;
  }
  std::string playerID = newPlayerID();
  database_.players[playerID].alias = name;
  database_.localPlayerID = playerID;
  database_.signInDeclined = false;
  save();
  // The player is stored at once, but authenticated_ changes only in the posted work, together
  // with the report. Until that turn requests are still answered with "not signed in", so the flag
  // does not run ahead of what the handler has been told.
  answers_->post([weakSelf] {
    if (auto self = weakSelf.lock()) {
      self->authenticated_ = true;
      self->reportSignIn(nullptr, std::nullopt);
    }
  });
}

void TSLocalGameService::reportSignIn(std::shared_ptr<TSSignInScreen> screen,
                                      std::optional<TSServiceError> error) {
  if (authenticateHandler_) authenticateHandler_(std::move(screen), std::move(error));
}

// Counting starts one above the number of players: with two players the first try is "L:3". The
// loop is needed because players added by hand can have such an ID already; then "L:4" is tried,
// and so on.
std::string TSLocalGameService::newPlayerID() const {
  for (std::size_t n = database_.players.size() + 1;; ++n) {
    std::string id = "L:" + std::to_string(n);
    if (!database_.players.count(id)) return id;
  }
}

// Before the first sign-in localPlayerID is empty and has no record, so the caller gets an empty
// player.
TSPlayer TSLocalGameService::localPlayer() const {
  auto it = database_.players.find(database_.localPlayerID);
  if (it == database_.players.end()) return {};
  return {it->first, it->second.alias};
}

// Just two changes touch the sign-in: entering Unavailable while signed in, and leaving
// Unavailable. Going from Online to Failing is neither, so the player stays signed in and only the
// requests fail. The flag is cleared even if no handler is set.
void TSLocalGameService::setMode(TSLocalGameServiceMode mode) {
  TSLocalGameServiceMode old = mode_;
  mode_ = mode;
  bool lost = mode == TSLocalGameServiceUnavailable && authenticated_;
  bool back = old == TSLocalGameServiceUnavailable && mode != old;
  if (lost) authenticated_ = false;
  if (!(lost || back) || !authenticateHandler_) return;
  // The sign-in changed: the handler hears of it on the main queue, like any answer.
  std::weak_ptr<TSLocalGameService> weakSelf = weak_from_this();
  answers_->post([weakSelf] {
    if (auto self = weakSelf.lock()) self->authenticate();
  });
}

// The common gate of the requests. Failing is tested first, so it gives the same error whether or
// not the player is signed in; Unavailable needs no case of its own, since setMode and
// authenticate clear authenticated_ for it.
std::optional<TSServiceError> TSLocalGameService::requestError() const {
  if (mode_ == TSLocalGameServiceFailing) {
    return serviceError(TSServiceErrorUnknown, "The request failed");
  }
  if (!authenticated_) {
    return serviceError(TSServiceErrorNotAuthenticated, "The local player is not signed in");
  }
  return std::nullopt;
}

// Leaderboards ------------------------------------------------------------------------------

void TSLocalGameService::reportScore(const TSLeaderboardScore& score, Completion completion) {
  std::optional<TSServiceError> error = requestError();
  if (!error) {
    // A leaderboard keeps each player's best; a daily board the first try of the day.
    auto& entries = database_.leaderboards[score.leaderboardID];
    // The emplace leaves an existing entry alone. With 300 stored, a report of 250 keeps 300 and
    // one of 400 raises an ordinary board to 400, but a daily board stays at 300.
    auto [it, added] = entries.emplace(database_.localPlayerID, score.value);
    if (!added && !TSDailyBoardDay(score.leaderboardID))
      it->second = std::max(it->second, score.value);
    save();
  }
  answer([completion = std::move(completion), error] {
    if (completion) completion(error);
  });
}

// Serves a day's board in three steps: check the day, tidy the database, then derive the board's
// name and seed. An empty day means today, by this machine's clock.
void TSLocalGameService::loadDailyBoard(const std::string& day, DailyCompletion completion) {
  std::optional<TSServiceError> error = requestError();
  const TSDayNumber today = TSDayOfTime(std::chrono::duration_cast<std::chrono::seconds>(
                                            std::chrono::system_clock::now().time_since_epoch())
                                            .count());
  const std::optional<TSDayNumber> asked = day.empty() ? today : TSParseDay(day);
  // The test for an unreadable day has to come first, as the others read its value. Future days
  // are refused, and so are days further back than the boards are kept.
  if (!error && (!asked || *asked > today || *asked < today - kDailyKeptDays))
    error = TSServiceError{TSServiceErrorUnknown, "no daily board for that day"};
  TSDailyBoardInfo board;
  if (!error) {
    // The secret is made once, on the first daily board, and saved. As each seed is derived from
    // it, making a new one would change the seed of a day that has already been played.
    if (database_.dailySecret.empty()) {
      std::random_device entropy;
      for (int i = 0; i < 4; ++i) database_.dailySecret += std::to_string(entropy()) + ".";
    }
    // Boards more than a week old go.
    const std::string oldest = TSDailyBoardID(today - kDailyKeptDays);
    // Ordinary leaderboards are passed over by the TSDailyBoardDay test. The age is compared as
    // text, which holds as long as the IDs of daily boards sort in the order of their days.
    std::erase_if(database_.leaderboards, [&](const auto& entry) {
      return TSDailyBoardDay(entry.first) && entry.first < oldest;
    });
    save();
    board.day = TSDayDigits(*asked);
    board.leaderboardID = TSDailyBoardID(*asked);
    // The first 16 hex digits of the digest are 64 bits, which is what the seed holds. The same
    // secret and day give the same seed each time, so the seed itself need not be stored.
    board.seed =
        std::stoull(TSSha1Hex(database_.dailySecret + board.day).substr(0, 16), nullptr, 16);
    // Yesterday's board counts as open too. With today as day 100, days 99 and 100 are open, and
    // days 93 to 98 can be loaded but are closed.
    board.open = *asked >= today - 1;
  }
  answer([completion = std::move(completion), board, error] {
    if (completion) completion(board, error);
  });
}

// Collects, sorts, then ranks. An unknown leaderboard gives an empty page, and a score whose
// player has no record is left out, since there is no alias to show for it.
TSLeaderboardPage TSLocalGameService::rankedPage(const std::string& leaderboardID,
                                                 const std::vector<std::string>* players) const {
  TSLeaderboardPage page;
  auto board = database_.leaderboards.find(leaderboardID);
  if (board == database_.leaderboards.end()) return page;
  for (const auto& [id, value] : board->second) {
    auto player = database_.players.find(id);
    const bool wanted =
        !players || std::find(players->begin(), players->end(), id) != players->end();
    if (player != database_.players.end() && wanted)
      page.scores.push_back({leaderboardID, id, player->second.alias, value, 0});
  }
  // Ranks are given by comparing neighbours below, so the rows have to be sorted first. A stable
  // sort keeps equal scores in their stored order, so a tied list looks the same on each load.
  std::stable_sort(page.scores.begin(), page.scores.end(),
                   [](const auto& a, const auto& b) { return a.value > b.value; });
  // A tie takes the rank of the row above, and the next lower score goes by its position: 500,
  // 400, 400, 300 rank 1, 2, 2, 4. The local player's row is copied after its rank is set, so the
  // copy has it too.
  for (std::size_t i = 0; i < page.scores.size(); ++i) {
    const bool tie = i > 0 && page.scores[i].value == page.scores[i - 1].value;
    page.scores[i].rank = tie ? page.scores[i - 1].rank : static_cast<int32_t>(i + 1);
    if (page.scores[i].playerID == database_.localPlayerID) page.localPlayerScore = page.scores[i];
  }
  page.entries = static_cast<int64_t>(page.scores.size());
  return page;
}

void TSLocalGameService::loadFriendScores(const std::string& leaderboardID,
                                          ScoresCompletion completion) {
  loadScores(leaderboardID, TSLeaderboardScopeFriends, std::move(completion));
}

void TSLocalGameService::loadScores(const std::string& leaderboardID, TSLeaderboardScope scope,
                                    ScoresCompletion completion) {
  constexpr std::size_t kTop = 20, kRadius = 4;  // as many as the network service gives
  std::optional<TSServiceError> error = requestError();
  TSLeaderboardPage page;
  if (!error && scope == TSLeaderboardScopeFriends) {
    const std::string& me = database_.localPlayerID;
    auto mine = database_.players.find(me);
    // The player is added to the friends so that the ranks are places within this circle, the
    // player included.
    std::vector<std::string> circle;
    if (mine != database_.players.end()) circle = mine->second.friends;
    circle.push_back(me);
    page = rankedPage(leaderboardID, &circle);
    page.entries = 0;  // the friends' page says nothing of the whole board
  } else if (!error) {
    page = rankedPage(leaderboardID, nullptr);
    auto& rows = page.scores;
    std::size_t first = 0, end = std::min(rows.size(), kTop);
    if (scope == TSLeaderboardScopeAround) {
      auto me = std::find_if(rows.begin(), rows.end(), [&](const TSLeaderboardScore& s) {
        return s.playerID == database_.localPlayerID;
      });
      const auto place = static_cast<std::size_t>(me - rows.begin());
      // The positions are unsigned, so the subtraction is capped. At place 2 the window is rows 0
      // to 6; at place 10 it is 6 to 14, if the board is that long. A player without a score gets
      // an empty window.
      first = me == rows.end() ? 0 : place - std::min(place, kRadius);
      end = me == rows.end() ? 0 : std::min(rows.size(), place + kRadius + 1);
    }
    // Only the rows are cut down. The page's entry count and localPlayerScore still come from the
    // whole board, so the player's rank is known even when the top rows do not reach it.
    rows = std::vector<TSLeaderboardScore>(rows.begin() + static_cast<std::ptrdiff_t>(first),
                                           rows.begin() + static_cast<std::ptrdiff_t>(end));
  }
  answer([completion = std::move(completion), page = std::move(page), error]() mutable {
    if (completion) completion(std::move(page), error);
  });
}

// Friends -----------------------------------------------------------------------------------

void TSLocalGameService::loadFriends(FriendsCompletion completion) {
  std::optional<TSServiceError> error = requestError();
  std::vector<TSFriend> friends;
  auto mine = database_.players.find(database_.localPlayerID);
  if (!error && mine != database_.players.end()) {
    // A friend ID without a player record is skipped, as there is no alias to list. The friend
    // code stays empty because players here have none.
    for (const auto& id : mine->second.friends) {
      auto player = database_.players.find(id);
      if (player != database_.players.end()) friends.push_back({id, player->second.alias, ""});
    }
  }
  answer([completion = std::move(completion), friends = std::move(friends), error]() mutable {
    if (completion) completion(std::move(friends), error);
  });
}

void TSLocalGameService::removeFriend(const TSFriend& player, Completion completion) {
  std::optional<TSServiceError> error = requestError();
  if (!error) {
    // A friendship is stored in both records, so it is taken out of both. An ID without a record
    // is passed over, which lets the other side be cleaned all the same.
    auto drop = [this](const std::string& from, const std::string& id) {
      auto record = database_.players.find(from);
      if (record == database_.players.end()) return;
      auto& list = record->second.friends;
      list.erase(std::remove(list.begin(), list.end(), id), list.end());
    };
    drop(database_.localPlayerID, player.playerID);
    drop(player.playerID, database_.localPlayerID);
    save();
  }
  answer([completion = std::move(completion), error] {
    if (completion) completion(error);
  });
}

// Achievements ------------------------------------------------------------------------------

void TSLocalGameService::reportAchievements(const std::vector<TSServiceAchievement>& reported,
                                            Completion completion) {
  std::optional<TSServiceError> error = requestError();
  if (!error) {
    // Progress never goes back, as on the real services.
    auto& progress = database_.achievements[database_.localPlayerID];
    // A reported 120 counts as 100. With 40 stored, a report of 25 leaves 40, and an achievement
    // named twice in one report ends at its highest value.
    for (const auto& achievement : reported) {
      double percent = std::clamp(achievement.percentComplete, 0.0, 100.0);
      auto [it, added] = progress.emplace(achievement.identifier, percent);
      if (!added) it->second = std::max(it->second, percent);
    }
    save();
  }
  answer([completion = std::move(completion), error] {
    if (completion) completion(error);
  });
}

void TSLocalGameService::loadAchievements(AchievementsCompletion completion) {
  std::optional<TSServiceError> error = requestError();
  std::vector<TSServiceAchievement> loaded;
  if (!error) {
    // Looks up with find instead of the index operator, which would add an empty record for the
    // player just by reading.
    auto progress = database_.achievements.find(database_.localPlayerID);
    if (progress != database_.achievements.end()) {
      for (const auto& [id, percent] : progress->second) loaded.push_back({id, percent, false});
    }
  }
  answer([completion = std::move(completion), loaded = std::move(loaded), error]() mutable {
    if (completion) completion(std::move(loaded), error);
  });
}

void TSLocalGameService::loadAchievementDescriptions(DescriptionsCompletion completion) {
  std::optional<TSServiceError> error;
  // The catalogue belongs to the game, not to a player, so no sign-in is needed. Calling
  // requestError in other modes would refuse a player who is not signed in.
  if (mode_ == TSLocalGameServiceFailing) error = requestError();
  std::vector<TSAchievementDescription> descriptions;
  if (!error) {
    for (const auto& entry : TSAchievementCatalogue())
      descriptions.push_back({entry.identifier, entry.title, entry.description});
  }
  answer([completion = std::move(completion), descriptions = std::move(descriptions),
          error]() mutable {
    if (completion) completion(std::move(descriptions), error);
  });
}

// Screens -----------------------------------------------------------------------------------

std::shared_ptr<TSChallengeScreen> TSLocalGameService::challengeComposeScreen(
    const TSLeaderboardScore& score, const std::vector<std::string>& playerIDs,
    const std::string& message) {
  // Only the local player's own score can be sent as a challenge, and only to at least one
  // recipient. The caller has to expect null otherwise, or while requests fail.
  if (requestError() || score.playerID != database_.localPlayerID || playerIDs.empty()) {
    return nullptr;
  }
  TSChallenge challenge{score.leaderboardID, score.value, playerIDs, message};
  std::weak_ptr<TSLocalGameService> weakSelf = weak_from_this();
  // The state is tested again when the challenge is sent, because the mode or the sign-in may
  // change while the screen is open. In that case the challenge is not stored.
  auto screen = std::make_shared<TSChallengeScreen>(challenge, [weakSelf](const TSChallenge& sent) {
    auto self = weakSelf.lock();
    if (!self || self->requestError()) return;
    self->database_.challenges.push_back({self->database_.localPlayerID, sent});
    self->save();
  });
  std::vector<std::string> names;
  for (const auto& id : playerIDs) {
    auto player = database_.players.find(id);
    // An unknown recipient gets an empty name instead of being skipped, so that the names stay in
    // step with the player IDs.
    names.push_back(player == database_.players.end() ? std::string() : player->second.alias);
  }
  screen->setRecipientNames(std::move(names));
  return screen;
}

std::shared_ptr<TSLeaderboardScreen> TSLocalGameService::leaderboardScreen(
    const std::string& leaderboardID) {
  // Only the sign-in is tested, so in the Failing mode the screen still opens and its loads report
  // the error. The screen gets a weak pointer and does not keep the service alive.
  if (!authenticated_) return nullptr;
  return std::make_shared<TSLeaderboardScreen>(leaderboardID, weak_from_this());
}

// Records kept by hand ----------------------------------------------------------------------

void TSLocalGameService::addPlayer(const std::string& playerID, const std::string& alias) {
  // An empty ID is refused because an empty localPlayerID stands for "nobody has signed in". For a
  // known ID only the alias changes; the friends stay.
  if (playerID.empty()) return;
  database_.players[playerID].alias = alias;
  save();
}

void TSLocalGameService::addFriendship(const std::string& playerID,
                                       const std::string& otherPlayerID) {
  auto a = database_.players.find(playerID);
  auto b = database_.players.find(otherPlayerID);
  // Both players need a record already, and nobody befriends themselves. Each side is then checked
  // on its own, so repeating the call adds no duplicates and completes a friendship stored on one
  // side only.
  if (a == database_.players.end() || b == database_.players.end() || a == b) return;
  auto befriend = [](TSServicePlayerRecord& record, const std::string& id) {
    if (std::find(record.friends.begin(), record.friends.end(), id) == record.friends.end()) {
      record.friends.push_back(id);
    }
  };
  befriend(a->second, otherPlayerID);
  befriend(b->second, playerID);
  save();
}

void TSLocalGameService::setScore(const std::string& leaderboardID, const std::string& playerID,
                                  int64_t value) {
  // Overwrites whatever is there, lower values and daily boards included, unlike reportScore. The
  // player need not exist, but rankedPage leaves the score out until a player with that ID is
  // added.
  database_.leaderboards[leaderboardID][playerID] = value;
  save();
}
