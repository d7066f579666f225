// The API's handlers. Map of this file:
//   helpers        JSON answers, validation, base64
//   limits, log    per-address limit before routing, one log line after every request
//   sign-in        players and their tokens
//   friends        by friend code
//   leaderboards   submit (verified), top / around / friends pages, rank
//   achievements   progress that never goes down, with the catalogue
//   challenges     sent to friends, listed received or sent
//   operation      health and metrics
#include "server/service_api.h"

#include <httplib.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>

#include "online/achievement_catalogue.h"
#include "online/base64.h"
#include "online/service_protocol.h"
#include "server/migrations.h"
#include "server/recorded_game.h"
#include "server/token.h"
#include "server/would_wait.h"

using nlohmann::json;

namespace {

constexpr size_t kMaxNameBytes = 40;
constexpr size_t kMaxRecordingBytes = 8 << 20;  // a kept recording inflates to no more
constexpr size_t kMaxMessageBytes = 200;
constexpr size_t kMaxReceivers = 50;
constexpr int64_t kMaxPage = 100;
constexpr int64_t kMaxScore = 4294967295LL;  // the game's scores are unsigned 32-bit
// The score routes match board names of capitals and underscores only, so a new name with a digit
// or a lower-case letter would need a wider pattern in `install` as well as an entry here.
const std::set<std::string> kLeaderboards = {"TS_HIGHSCORE"};

// The player of the request this thread answers, for its log line.
thread_local std::string tCaller;

void answer(httplib::Response& res, int status, const json& body) {
  res.status = status;
  res.set_content(body.dump(), "application/json");
}

void refuse(httplib::Response& res, int status, const std::string& reason) {
  answer(res, status, json{{kTSFieldError, reason}});
}

// Characters that print nothing or change what the text around them looks like: controls (C0,
// C1), the format class (soft hyphen, zero-width ones, direction marks, embeddings, overrides and
// isolates, the byte order mark, tags and the like) and the line and paragraph separators.
bool isInvisible(uint32_t c) {
  static constexpr std::pair<uint32_t, uint32_t> kRanges[] = {
      {0x0000, 0x001F},   {0x007F, 0x009F},   {0x00AD, 0x00AD},   {0x0600, 0x0605},
      {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},   {0x0890, 0x0891},
      {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x2028, 0x202E},
      {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},
      {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3},
      {0x1D173, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F}};
  for (const auto& [lo, hi] : kRanges)
    if (c >= lo && c <= hi) return true;
  return false;
}

// Shortest-form UTF-8 without surrogates or invisible characters, 1 to `limit` bytes.
bool isCleanText(const std::string& s, size_t limit, bool allowEmpty) {
  if (s.size() > limit || (!allowEmpty && s.empty())) return false;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    uint32_t code = n == 1 ? c : c & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) {
      unsigned char next = s[i + k];
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    static constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[n] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    if (isInvisible(code)) return false;
    i += n;
  }
  return true;
}

// Removes spaces and tabs at both ends. Text made only of these becomes empty, which lets `signIn`
// refuse a blank name through its length check.
std::string trimmed(const std::string& s) {
  size_t a = s.find_first_not_of(" \t");
  size_t b = s.find_last_not_of(" \t");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// Accepts letters, digits, '-' and '_'. Leaving out ':' matters for credentials, where it
// separates the player id from the token. The cast to unsigned char is needed because `isalnum` is
// undefined for negative values.
bool isKeyText(const std::string& s, size_t min, size_t max) {
  if (s.size() < min || s.size() > max) return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
  return true;
}

std::optional<json> bodyOf(const httplib::Request& req, httplib::Response& res) {
  // With exceptions turned off, malformed JSON comes back as a discarded value, so it is answered
  // with a 400 here and does not reach the exception handler as a 503.
  json body = json::parse(req.body, nullptr, false);
  if (body.is_discarded() || !body.is_object()) {
    refuse(res, 400, "the body is not a JSON object");
    return std::nullopt;
  }
  return body;
}

bool isKnownAchievement(const std::string& identifier) {
  for (const auto& e : TSAchievementCatalogue())
    if (identifier == e.identifier) return true;
  return false;
}

// "Idempotency-Key", or a fresh key when the client sent none; nothing when it is malformed
// (the answer is then written). A key counts on its own route only: the same key sent to two
// routes names two writes, each with its own answer.
std::optional<std::string> idempotencyKey(const httplib::Request& req, httplib::Response& res) {
  std::string key = req.get_header_value("Idempotency-Key");
  if (key.empty()) return TSRandomHex(16);
  if (isKeyText(key, 8, 64)) return req.path + " " + key;
  refuse(res, 400, "an idempotency key is 8 to 64 letters, digits, '-' or '_'");
  return std::nullopt;
}

// The answer to a write made once: its receipt, marked when it repeats an earlier request.
void answerReceipt(httplib::Response& res, const TSReceipt& receipt) {
  json response = json::parse(receipt.response);
  response[kTSFieldRepeated] = receipt.repeated;
  answer(res, receipt.repeated ? 200 : 201, response);
}

constexpr const char* kNotThisPlayersGame =
    "the recording is not a game of this player: its seed is not one of theirs";
constexpr const char* kGameCountedAlready = "this game has counted already";
constexpr const char* kAnotherPlayersDayGame =
    "this game is on the day's board already, as another player's";

// A score's stored answer: the best and rank it made, or the refusal of a game counted before.
TSSubmissionAnswer scoreReceiptAnswer(const TSReceipt& receipt) {
  json response = json::parse(receipt.response);
  if (response.contains(kTSFieldError)) return {409, receipt.response};
  response[kTSFieldRepeated] = receipt.repeated;
  return {receipt.repeated ? 200 : 201, response.dump()};
}

// A submission still verified: where to ask for its answer, and when.
void answerPending(httplib::Response& res, const std::string& id) {
  const std::string where = TSRouteVerification(id);
  res.set_header("Location", where);
  res.set_header("Retry-After", "2");
  answer(
      res, 202,
      {{kTSFieldStatus, kTSStatusPending}, {kTSFieldVerification, id}, {kTSFieldLocation, where}});
}

json scoresJson(const std::vector<TSRankedScore>& scores) {
  json list = json::array();
  for (const auto& s : scores)
    list.push_back({{kTSFieldPlayerID, s.playerID},
                    {kTSFieldAlias, s.alias},
                    {kTSFieldValue, s.value},
                    {kTSFieldRank, s.rank}});
  return list;
}

json challengeJson(const TSChallengeRecord& c) {
  return {{kTSFieldID, c.id},
          {kTSFieldFrom, c.fromPlayerID},
          {kTSFieldFromAlias, c.fromAlias},
          {kTSFieldTo, c.toPlayerID},
          {kTSFieldToAlias, c.toAlias},
          {kTSFieldLeaderboard, c.leaderboardID},
          {kTSFieldValue, c.value},
          {kTSFieldMessage, c.message},
          {kTSFieldCreatedAt, c.createdAt}};
}

// Reads an optional whole number from the query. Absent or malformed text gives the fallback,
// while a number out of range is moved to the nearest bound: with fallback 10 and range 1 to 100,
// "abc" gives 10, "0" gives 1 and "500" gives 100.
int64_t queryNumber(const httplib::Request& req, const char* name, int64_t fallback, int64_t lo,
                    int64_t hi) {
  if (!req.has_param(name)) return fallback;
  const std::string v = req.get_param_value(name);
  char* end = nullptr;
  // On overflow `strtoll` returns the largest or smallest long long, which the clamp then brings
  // into range, so huge numbers need no separate check.
  long long n = std::strtoll(v.c_str(), &end, 10);
  if (v.empty() || *end != '\0') return fallback;
  return std::clamp<int64_t>(n, lo, hi);
}

}  // namespace

// The signed-in player, copied from the record that `authenticate` found. Handlers taking one are
// bound through `signedIn` in `install`, so they can rely on the credentials having been checked.
struct TSServiceAPI::Caller {
  TSPlayerRecord player;
};

TSServiceAPI::TSServiceAPI(const TSServerOptions& options, TSServiceStore& store,
                           TSConnectionPool& pool, TSVerificationPool& verification,
                           TSDailyBoard& daily)
    : options_(options),
      store_(store),
      pool_(pool),
      verification_(verification),
      daily_(daily),
      kept_(options.keptTop),
      crossOrigin_(options.allowedOrigins),
      perAddress_(options.addressRate, options.addressRate * 2),
      perPlayer_(options.playerRate, options.playerRate * 2),
      verifyBudget_(options.verifyBudget) {}

void TSServiceAPI::loadRanks() {
  store_.loadIndex(std::vector<std::string>(kLeaderboards.begin(), kLeaderboards.end()));
}

// Limits and log -------------------------------------------------------------------------------

void TSServiceAPI::install(TSHttpServer& server) {
  using httplib::Request;
  using httplib::Response;
  http_ = &server;
  server.setPreRouting([this](const Request& req, Response& res) {
    tCaller.clear();
    // A preflight counts against the address too; a page may read a refusal of its own.
    const bool preflight = crossOrigin_.apply(req, res);
    if (perAddress_.allow(req.remote_addr)) return preflight;
    res.set_header("Retry-After", "1");
    refuse(res, 429, "too many requests from this address");
    return true;
  });
  server.setExceptionHandler([](const Request&, Response& res, const std::exception_ptr& ep) {
    std::string what = "internal error";
    try {
      std::rethrow_exception(ep);
    } catch (const json::type_error&) {
      // The only JSON read by type is the request's body: a field of the wrong type is the
      // client's to mend, not a reason to try again.
      refuse(res, 400, "a field of the body has the wrong type");
      return;
    } catch (const TSIndexLoading& loading) {
      res.set_header("Retry-After", "2");
      refuse(res, 503, loading.what());
      return;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "tessilo-server: %s\n", e.what());
    } catch (...) {
    }
    // A database that is briefly away (restart, fail-over) is worth another try.
    res.set_header("Retry-After", "1");
    refuse(res, 503, what);
  });
  server.setLogger([this](const Request& req, const Response& res, int64_t micros) {
    const std::string caller = std::move(tCaller);
    tCaller.clear();
    ++requests_;
    latencyMicros_ += static_cast<uint64_t>(micros);
    if (res.status == 429) ++limited_;
    if (res.status >= 500)
      ++serverErrors_;
    else if (res.status >= 400)
      ++clientErrors_;
    if (options_.quiet) return;
    // The path only: query strings and headers (the token) stay out of the log.
    std::fprintf(stderr, "%s %s %s %d %.3fms player=%s\n", req.remote_addr.c_str(),
                 req.method.c_str(), req.path.c_str(), res.status, micros / 1000.0,
                 caller.empty() ? "-" : caller.c_str());
  });

  auto route = [this](void (TSServiceAPI::*handler)(const Request&, Response&)) {
    return [this, handler](const Request& req, Response& res) { (this->*handler)(req, res); };
  };
  // The routes of a signed-in player: the handler runs only once the caller is known. A read
  // that goes to a worker to wait there is counted against the player's limit there, once.
  auto signedIn = [this](void (TSServiceAPI::*handler)(const Request&, Response&, const Caller&)) {
    return [this, handler](const Request& req, Response& res) {
      auto caller = authenticate(req, res);
      if (!caller) return;
      try {
        (this->*handler)(req, res, *caller);
      } catch (const TSWouldWait&) {
        perPlayer_.giveBack(caller->player.id);
        throw;
      }
    };
  };
  // Reads answered from the index and the caches need no worker: they run on the event loop,
  // and go to a worker only when they would wait for the database.
  constexpr bool kOnLoop = true;
  server.route("POST", kTSRoutePlayers, route(&TSServiceAPI::signIn));
  server.route("GET", kTSRouteMe, signedIn(&TSServiceAPI::me), kOnLoop);
  server.route("POST", kTSRouteFriends, signedIn(&TSServiceAPI::addFriend));
  server.route("DELETE", TSRouteFriend("([A-Za-z0-9]+)"), signedIn(&TSServiceAPI::removeFriend));
  server.route("GET", kTSRouteFriends, signedIn(&TSServiceAPI::listFriends));
  server.route("POST", TSRouteScores("([A-Z0-9_]+)"), signedIn(&TSServiceAPI::submitScore));
  server.route(
      "GET",
      TSRouteLeaderboardView("([A-Z0-9_]+)", std::string("(") + kTSViewTop + "|" + kTSViewAround +
                                                 "|" + kTSViewFriends + ")"),
      signedIn(&TSServiceAPI::listScores), kOnLoop);
  server.route("GET", TSRouteRank("([A-Z0-9_]+)"), signedIn(&TSServiceAPI::playerRank), kOnLoop);
  // Watching needs no account: a shared link plays in a page that never signed in.
  server.route("GET", TSRouteKeptRecording("([A-Z0-9_]+)", "([A-Za-z0-9]+)"),
               route(&TSServiceAPI::keptRecording));
  server.route("GET", kTSRouteDaily, signedIn(&TSServiceAPI::dailyBoard));
  server.route("GET", TSRouteDailyDay("([0-9]{8})"), signedIn(&TSServiceAPI::dailyBoard));
  server.route("GET", TSRouteVerification("([0-9a-f]+)"), signedIn(&TSServiceAPI::verification));
  server.route("POST", kTSRouteAchievements, signedIn(&TSServiceAPI::reportAchievements));
  server.route("GET", kTSRouteAchievements, signedIn(&TSServiceAPI::listAchievements));
  server.route("POST", kTSRouteChallenges, signedIn(&TSServiceAPI::sendChallenge));
  server.route("GET", kTSRouteChallenges, signedIn(&TSServiceAPI::listChallenges));
  server.route("GET", kTSRouteHealth, route(&TSServiceAPI::health));
  server.route("GET", kTSRouteMetrics, route(&TSServiceAPI::metrics));
}

// "Authorization: Bearer PLAYERID:TOKEN"; every route but sign-in and health asks for it.
std::optional<TSServiceAPI::Caller> TSServiceAPI::authenticate(const httplib::Request& req,
                                                               httplib::Response& res) {
  const std::string header = req.get_header_value("Authorization");
  const std::string prefix = "Bearer ";
  // The search for the colon starts behind the prefix. In "Bearer p1:abc" the colon is at 9, so
  // the id is the 2 characters from position 7, "p1", and the token is "abc". A header shorter
  // than the prefix finds no colon and is refused.
  size_t colon = header.find(':', prefix.size());
  if (header.rfind(prefix, 0) != 0 || colon == std::string::npos) {
    refuse(res, 401, "sign in first");
    return std::nullopt;
  }
  std::string id = header.substr(prefix.size(), colon - prefix.size());
  std::string token = header.substr(colon + 1);
  if (!isKeyText(id, 1, 64) || !isKeyText(token, 1, 128)) {
    refuse(res, 401, "malformed credentials");
    return std::nullopt;
  }
  // The store is asked with the token's hash, matching what `signIn` handed it, and never receives
  // the token itself.
  auto player = store_.authenticate(id, TSTokenHash(token));
  if (!player) {
    refuse(res, 401, "unknown player or wrong token");
    return std::nullopt;
  }
  // Set before the player's limit is tested, so the log line of a 429 still names the player.
  tCaller = player->id;
  // The player's allowance is spent only after the token has matched. Requests that merely name a
  // player with a wrong token therefore cannot use it up; they cost the sending address alone.
  if (!perPlayer_.allow(player->id)) {
    res.set_header("Retry-After", "1");
    refuse(res, 429, "too many requests from this player");
    return std::nullopt;
  }
  return Caller{*player};
}

bool TSServiceAPI::knownBoard(const std::string& board, httplib::Response& res) const {
  const auto day = TSDailyBoardDay(board);
  if (kLeaderboards.count(board) || (day && daily_.isKept(*day))) return true;
  refuse(res, 404, "no such leaderboard");
  return false;
}

// Sign-in --------------------------------------------------------------------------------------

void TSServiceAPI::signIn(const httplib::Request& req, httplib::Response& res) {
  auto body = bodyOf(req, res);
  if (!body) return;
  std::string name = trimmed(body->value(kTSFieldName, std::string()));
  if (!isCleanText(name, kMaxNameBytes, false)) {
    refuse(res, 400, "a name is 1 to 40 bytes of text");
    return;
  }
  std::string token = TSNewToken();
  TSPlayerRecord player = store_.createPlayer(name, TSTokenHash(token));
  tCaller = player.id;
  answer(res, 201,
         {{kTSFieldPlayerID, player.id},
          {kTSFieldAlias, player.alias},
          {kTSFieldFriendCode, player.friendCode},
          {kTSFieldToken, token}});
}

void TSServiceAPI::me(const httplib::Request&, httplib::Response& res, const Caller& caller) {
  const auto& p = caller.player;
  answer(res, 200,
         {{kTSFieldPlayerID, p.id}, {kTSFieldAlias, p.alias}, {kTSFieldFriendCode, p.friendCode}});
}

// Friends --------------------------------------------------------------------------------------

void TSServiceAPI::addFriend(const httplib::Request& req, httplib::Response& res,
                             const Caller& caller) {
  auto body = bodyOf(req, res);
  if (!body) return;
  std::string code = body->value(kTSFieldCode, std::string());
  for (auto& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  auto other = isKeyText(code, 1, 16) ? store_.playerByCode(code) : std::nullopt;
  if (!other) {
    refuse(res, 404, "no player has this friend code");
    return;
  }
  if (other->id == caller.player.id) {
    refuse(res, 400, "that is your own friend code");
    return;
  }
  bool added = store_.addFriend(caller.player.id, other->id);
  answer(res, added ? 201 : 200, {{kTSFieldPlayerID, other->id}, {kTSFieldAlias, other->alias}});
}

void TSServiceAPI::removeFriend(const httplib::Request& req, httplib::Response& res,
                                const Caller& caller) {
  auto other = store_.playerByCode(req.matches[1]);
  if (!other || !store_.removeFriend(caller.player.id, other->id)) {
    refuse(res, 404, "not a friend");
    return;
  }
  answer(res, 200, {{kTSFieldRemoved, other->id}});
}

void TSServiceAPI::listFriends(const httplib::Request&, httplib::Response& res,
                               const Caller& caller) {
  json list = json::array();
  for (const auto& f : store_.friends(caller.player.id))
    list.push_back(
        {{kTSFieldPlayerID, f.id}, {kTSFieldAlias, f.alias}, {kTSFieldFriendCode, f.friendCode}});
  answer(res, 200, {{kTSFieldFriends, list}});
}

// Leaderboards ---------------------------------------------------------------------------------

void TSServiceAPI::submitScore(const httplib::Request& req, httplib::Response& res,
                               const Caller& caller) {
  const std::string board = req.matches[1];
  if (!knownBoard(board, res)) return;
  // While the board's ranks are loaded a score could not be answered with its rank: "try
  // again" before its recording is replayed.
  store_.entries(board);
  const std::optional<TSDayNumber> day = TSDailyBoardDay(board);
  if (day && !daily_.takesScores(*day)) {
    refuse(res, 403, "the daily board of " + TSDayDigits(*day) + " takes no more scores");
    return;
  }
  auto body = bodyOf(req, res);
  if (!body) return;
  const auto& v = (*body)[kTSFieldValue];
  if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > kMaxScore) {
    refuse(res, 400, "value is a whole number from 0 to 4294967295");
    return;
  }
  const int64_t value = v.get<int64_t>();
  auto idempotency = idempotencyKey(req, res);
  if (!idempotency) return;
  const std::string& key = *idempotency;
  const std::string playerID = caller.player.id;

  const std::string encoded = body->value(kTSFieldRecording, std::string());
  // A repeat of a write already made is answered from its receipt, without a second replay (a
  // score without a recording needs no look first: its write finds the receipt itself).
  const bool replayed = !encoded.empty() || !options_.acceptUnverified || day;
  if (auto seen = replayed ? store_.receipt(playerID, key) : std::nullopt) {
    store_.indexBest(board, playerID);  // in case the first try failed between commit and index
    const TSSubmissionAnswer done = scoreReceiptAnswer({*seen, true});
    res.status = done.status;
    res.set_content(done.body, "application/json");
    return;
  }
  TSScoreClaim claim{board, playerID, key, value, std::nullopt, day, {}, {}};
  if (encoded.empty()) {
    if (!options_.acceptUnverified || day) {
      ++scoresRefused_;
      refuse(res, 422, "a score needs the recording of its game");
      return;
    }
    const TSSubmissionAnswer done = settle({true, "", 0, 0, false}, false, claim);
    res.status = done.status;
    res.set_content(done.body, "application/json");
    return;
  }
  auto recording = TSDecodeBase64(encoded);
  if (!recording || recording->empty()) {
    ++scoresRefused_;
    refuse(res, 400, "the recording is not base64");
    return;
  }
  // A repeat while the first is still verified learns of that one, not of a second replay.
  if (auto id = submissions_.pending(playerID, key)) {
    answerPending(res, *id);
    return;
  }
  // The recording's seed says whose game it is and which of theirs; each counts once. A day's
  // game is every player's seed of that day, and the day's first try is the one that counts.
  std::optional<TSRecordedGame> recorded;
  if (day) {
    if (auto notToday = daily_.notThatDaysGame(*day, *recording)) {
      ++scoresRefused_;
      refuse(res, 422, "not that day's game: " + *notToday);
      return;
    }
    auto dayGame = TSRecordedDailyGame(*recording);
    if (dayGame) {
      recorded = dayGame->recorded;
      claim.dayGame = dayGame->digest;
    }
    if (someoneElsesDayGame(claim)) {
      ++scoresRefused_;
      refuse(res, 409, kAnotherPlayersDayGame);
      return;
    }
    claim.recording = *recording;
  } else {
    recorded = TSRecordedPlayerGame(*recording, playerID);
    if (recorded) claim.game = recorded->game;
    if (!claim.game) {
      ++scoresRefused_;
      refuse(res, 422, kNotThisPlayersGame);
      return;
    }
    if (submissions_.verifying(playerID, *claim.game) ||
        store_.gameCounted(playerID, *claim.game)) {
      ++scoresRefused_;
      refuse(res, 409, kGameCountedAlready);
      return;
    }
    claim.recording = *recording;
  }
  const TSVerificationBudget::Reservation reserved =
      verifyBudget_.reserve(playerID, recorded ? recorded->verifySeconds : 0);
  if (reserved.wait > 0) {
    ++scoresBusy_;
    res.set_header("Retry-After", std::to_string(static_cast<int64_t>(std::ceil(reserved.wait))));
    refuse(res, 429, "this player's verification time for the hour is spent");
    return;
  }
  const std::string id = submissions_.open(playerID, key, claim.game.value_or(kTSDailyGameNumber));
  const bool queued = verification_.submit(
      std::move(*recording), value, [this, id, claim, reserved](const TSVerdict& verdict) {
        verifyBudget_.settle(claim.playerID, reserved, verdict.cpuSeconds);
        submissions_.finish(id, settle(verdict, true, claim));
      });
  if (!queued) {
    verifyBudget_.settle(playerID, reserved, 0);
    submissions_.drop(id);
    ++scoresBusy_;
    res.set_header("Retry-After", "2");
    refuse(res, 503, "verification is busy; try again");
    return;
  }
  // The answer as it always was when the replay is quick; else where to learn it.
  if (auto done = submissions_.wait(id, options_.verifyWait)) {
    res.status = done->status;
    if (done->status == 503) res.set_header("Retry-After", "2");  // stopped or a failed write
    res.set_content(done->body, "application/json");
    return;
  }
  answerPending(res, id);
}

// A day's game whose entry on the board is another player's (a kept one can be downloaded):
// refused before its replay, and again in the write for one sent meanwhile.
bool TSServiceAPI::someoneElsesDayGame(const TSScoreClaim& claim) {
  auto c = pool_.borrow();
  const auto owner = TSDailyBoard::gameOwner(*c, claim.board, claim.dayGame);
  return owner && *owner != claim.playerID;
}

// The answer a verified (or unverified but allowed) score gets; the write is made here, on the
// worker when there was a replay, so a score counts even when its request gave up waiting.
TSSubmissionAnswer TSServiceAPI::settle(const TSVerdict& verdict, bool verified,
                                        const TSScoreClaim& claim) {
  if (verdict.retry) {
    ++scoresBusy_;
    return {503, json{{kTSFieldError, verdict.reason}}.dump()};
  }
  if (!verdict.accepted) {
    ++scoresRefused_;
    return {422,
            json{{kTSFieldError, "the recording does not reproduce the score: " + verdict.reason}}
                .dump()};
  }
  try {
    std::optional<TSIndexEntry> standing;  // the best the write left, when it ran
    TSReceipt receipt = store_.once(claim.playerID, claim.key, [&](TSSqlConnection& c) {
      standing.reset();
      if (claim.game && !TSServiceStore::countGameOnce(c, claim.playerID, *claim.game))
        return json{{kTSFieldError, kGameCountedAlready}}.dump();
      // A daily board keeps the day's first try; the others keep the best.
      if (!claim.day)
        standing =
            TSServiceStore::keepBestScore(c, claim.board, claim.playerID, claim.value, verified);
      const TSDailyEntry entry = claim.day
                                     ? TSDailyBoard::keepFirstTry(c, claim.board, claim.playerID,
                                                                  claim.value, claim.dayGame)
                                     : TSDailyEntry{false, true, standing->value};
      if (entry.refused) return json{{kTSFieldError, kAnotherPlayersDayGame}}.dump();
      json answer{{kTSFieldBest, entry.value},
                  {kTSFieldRank, store_.rankOf(claim.board, entry.value)},
                  {kTSFieldVerified, verified}};
      if (claim.day) answer[kTSFieldCounted] = entry.counted;
      if (verified && entry.counted)
        kept_.keep(c, claim.board, claim.playerID, claim.value, claim.recording,
                   !claim.day.has_value());
      return answer.dump();
    });
    if (standing && !receipt.repeated)
      store_.indexEntry(claim.board, *standing);
    else
      store_.indexBest(claim.board, claim.playerID);
    TSSubmissionAnswer done = scoreReceiptAnswer(receipt);
    ++(done.status == 409 ? scoresRefused_ : scoresAccepted_);
    return done;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "tessilo-server: %s\n", error.what());
    ++scoresBusy_;
    return {503, json{{kTSFieldError, "internal error"}}.dump()};
  }
}

// Where a submission still verified is answered: GET /v1/verifications/ID by its player.
void TSServiceAPI::verification(const httplib::Request& req, httplib::Response& res,
                                const Caller& caller) {
  std::optional<TSSubmissionAnswer> done;
  if (!submissions_.owns(req.matches[1], caller.player.id, &done)) {
    refuse(res, 404, "no such verification");
    return;
  }
  if (!done) {
    answerPending(res, req.matches[1]);
    return;
  }
  json body = json::parse(done->body, nullptr, false);
  if (!body.is_object()) body = json::object();
  body[kTSFieldStatus] = done->status < 300    ? kTSStatusAccepted
                         : done->status == 503 ? kTSStatusRetry
                                               : kTSStatusRefused;
  body[kTSFieldStatusCode] = done->status;
  answer(res, 200, body);
}

void TSServiceAPI::listScores(const httplib::Request& req, httplib::Response& res,
                              const Caller& caller) {
  const std::string board = req.matches[1];
  const std::string view = req.matches[2];
  if (!knownBoard(board, res)) return;
  std::vector<TSRankedScore> scores;
  if (view == kTSViewTop)
    scores = store_.top(board, queryNumber(req, kTSFieldLimit, 10, 1, kMaxPage),
                        queryNumber(req, kTSFieldOffset, 0, 0, INT32_MAX));
  else if (view == kTSViewAround)
    scores = store_.around(board, caller.player.id, queryNumber(req, kTSFieldRadius, 5, 0, 50));
  else
    scores = store_.friendScores(board, caller.player.id);
  json list = scoresJson(scores);
  markKeptRecordings(board, list);
  json body{{kTSFieldLeaderboard, board},
            {kTSFieldScores, list},
            {kTSFieldEntries, store_.entries(board)}};
  if (auto mine = store_.rank(board, caller.player.id))
    body[kTSFieldPlayer] = scoresJson({*mine})[0];
  answer(res, 200, body);
}

void TSServiceAPI::markKeptRecordings(const std::string& board, json& entries) {
  std::vector<std::string> ids;
  for (const auto& e : entries) ids.push_back(e[kTSFieldPlayerID].get<std::string>());
  std::set<std::string> kept;
  {
    auto c = pool_.borrow();
    kept = TSKeptRecordings::withRecordings(*c, board, ids);
  }
  for (auto& e : entries) e[kTSFieldWatch] = kept.count(e[kTSFieldPlayerID].get<std::string>()) > 0;
}

void TSServiceAPI::keptRecording(const httplib::Request& req, httplib::Response& res) {
  const std::string board = req.matches[1];
  if (!knownBoard(board, res)) return;
  std::optional<TSKeptRecording> kept;
  {
    auto c = pool_.borrow();
    kept = TSKeptRecordings::find(*c, board, req.matches[2]);
  }
  if (!kept) {
    refuse(res, 404, "no kept recording for that entry");
    return;
  }
  res.set_header("ETag", kept->etag);
  res.set_header("Cache-Control", "no-cache");
  res.set_header("Vary", "Accept-Encoding");
  if (req.get_header_value("If-None-Match") == kept->etag) {
    res.status = 304;
    return;
  }
  res.status = 200;
  if (req.get_header_value("Accept-Encoding").find("gzip") != std::string::npos) {
    res.set_header("Content-Encoding", "gzip");
    res.set_content(kept->gzipped, "application/octet-stream");
    return;
  }
  auto plain = TSGunzip(kept->gzipped, kMaxRecordingBytes);
  if (!plain) throw std::runtime_error("a kept recording does not inflate");
  res.set_content(*plain, "application/octet-stream");
}

void TSServiceAPI::playerRank(const httplib::Request& req, httplib::Response& res,
                              const Caller& caller) {
  const std::string board = req.matches[1];
  if (!knownBoard(board, res)) return;
  auto mine = store_.rank(board, caller.player.id);
  if (!mine) {
    refuse(res, 404, "no score yet");
    return;
  }
  // `scoresJson` builds a list, so the single score is wrapped in one and taken out again to keep
  // the same fields as in the listings.
  answer(res, 200, scoresJson({*mine})[0]);
}

// The daily board of today, or of a day asked for that has begun and is kept.
void TSServiceAPI::dailyBoard(const httplib::Request& req, httplib::Response& res, const Caller&) {
  if (!daily_.enabled()) {
    refuse(res, 404, "this server has no daily board");
    return;
  }
  const std::optional<TSDayNumber> day =
      req.matches.size() > 1 ? TSParseDay(req.matches[1].str()) : daily_.today();
  if (!day || !daily_.isKept(*day)) {
    refuse(res, 404, "no daily board for that day");
    return;
  }
  std::vector<std::string> removed;
  {
    auto c = pool_.borrow();
    removed = daily_.pruneOldBoards(*c);
  }
  for (const auto& old : removed) store_.forgetBoard(old);
  answer(res, 200,
         {{kTSFieldDay, TSDayDigits(*day)},
          {kTSFieldSeed, std::to_string(daily_.seed(*day))},
          {kTSFieldLeaderboard, TSDailyBoardID(*day)},
          {kTSFieldOpen, daily_.takesScores(*day)}});
}

// Achievements ---------------------------------------------------------------------------------

void TSServiceAPI::reportAchievements(const httplib::Request& req, httplib::Response& res,
                                      const Caller& caller) {
  auto body = bodyOf(req, res);
  if (!body) return;
  const auto& list = (*body)[kTSFieldAchievements];
  if (!list.is_array() || list.size() > TSAchievementCatalogue().size()) {
    refuse(res, 400, "achievements is a list of at most 22 entries");
    return;
  }
  std::vector<TSAchievementProgress> progress;
  for (const auto& a : list) {
    if (!a.is_object() || !a[kTSFieldIdentifier].is_string() || !a[kTSFieldPercent].is_number() ||
        !isKnownAchievement(a[kTSFieldIdentifier].get<std::string>())) {
      refuse(res, 400, "each entry is a known identifier and a percent");
      return;
    }
    double percent = std::clamp(a[kTSFieldPercent].get<double>(), 0.0, 100.0);
    if (!(percent == percent)) percent = 0;
    progress.push_back({a[kTSFieldIdentifier].get<std::string>(), percent});
  }
  auto idempotency = idempotencyKey(req, res);
  if (!idempotency) return;
  const std::string& key = *idempotency;
  const std::string playerID = caller.player.id;
  TSReceipt receipt = store_.once(playerID, key, [&](TSSqlConnection& c) {
    TSServiceStore::raiseAchievements(c, playerID, progress);
    return json{{kTSFieldReported, progress.size()}}.dump();
  });
  answerReceipt(res, receipt);
}

void TSServiceAPI::listAchievements(const httplib::Request&, httplib::Response& res,
                                    const Caller& caller) {
  std::map<std::string, double> stored;
  for (const auto& p : store_.achievements(caller.player.id)) stored[p.identifier] = p.percent;
  json list = json::array();
  for (const auto& e : TSAchievementCatalogue()) {
    auto it = stored.find(e.identifier);
    list.push_back({{kTSFieldIdentifier, e.identifier},
                    {kTSFieldTitle, e.title},
                    {kTSFieldDescription, e.description},
                    {kTSFieldPercent, it == stored.end() ? 0.0 : it->second}});
  }
  answer(res, 200, {{kTSFieldAchievements, list}});
}

// Challenges -----------------------------------------------------------------------------------

void TSServiceAPI::sendChallenge(const httplib::Request& req, httplib::Response& res,
                                 const Caller& caller) {
  auto body = bodyOf(req, res);
  if (!body) return;
  const std::string board = body->value(kTSFieldLeaderboard, std::string("TS_HIGHSCORE"));
  const std::string message = body->value(kTSFieldMessage, std::string());
  const auto& to = (*body)[kTSFieldTo];
  if (!kLeaderboards.count(board) || !isCleanText(message, kMaxMessageBytes, true) ||
      !to.is_array() || to.empty() || to.size() > kMaxReceivers) {
    refuse(res, 400, "a challenge names a leaderboard, 1 to 50 friends and a short message");
    return;
  }
  const std::string me = caller.player.id;
  // The score challenged is the sender's own best on the server, never a number sent in.
  auto mine = store_.rank(board, me);
  if (!mine) {
    refuse(res, 409, "submit a score before challenging");
    return;
  }
  std::vector<std::string> receivers;
  for (const auto& id : to) {
    if (!id.is_string() || !store_.areFriends(me, id.get<std::string>())) {
      refuse(res, 403, "challenges go to friends only");
      return;
    }
    receivers.push_back(id.get<std::string>());
  }
  TSChallengeRecord challenge;
  challenge.fromPlayerID = me;
  challenge.fromAlias = caller.player.alias;
  challenge.leaderboardID = board;
  challenge.value = mine->value;
  challenge.message = message;
  json list = json::array();
  for (const auto& c : store_.sendChallenge(challenge, receivers)) list.push_back(challengeJson(c));
  answer(res, 201, {{kTSFieldChallenges, list}});
}

void TSServiceAPI::listChallenges(const httplib::Request& req, httplib::Response& res,
                                  const Caller& caller) {
  const std::string box =
      req.has_param(kTSFieldBox) ? req.get_param_value(kTSFieldBox) : kTSBoxReceived;
  if (box != kTSBoxReceived && box != kTSBoxSent) {
    refuse(res, 400, "box is received or sent");
    return;
  }
  json list = json::array();
  for (const auto& c : store_.challenges(caller.player.id, box == kTSBoxReceived,
                                         queryNumber(req, kTSFieldAfter, 0, 0, INT64_MAX),
                                         queryNumber(req, kTSFieldLimit, 50, 1, kMaxPage)))
    list.push_back(challengeJson(c));
  answer(res, 200, {{kTSFieldChallenges, list}});
}

// Operation ------------------------------------------------------------------------------------

void TSServiceAPI::health(const httplib::Request&, httplib::Response& res) {
  auto c = pool_.borrow();
  // A database can answer reads and refuse every write (a full disk, a read-only replica): the
  // probe is a committed write of a row that is there anyway.
  try {
    c->begin();
    c->run(
        "UPDATE schema_version SET version = version"
        " WHERE version = (SELECT MAX(version) FROM schema_version)",
        {});
    c->commit();
  } catch (const TSSqlError& e) {
    try {
      c->rollback();
    } catch (const TSSqlError&) {
    }
    std::fprintf(stderr, "tessilo-server: health: %s\n", e.what());
    res.set_header("Retry-After", "5");
    answer(res, 503, {{"status", "the database refuses writes"}});
    return;
  }
  answer(res, 200,
         {{"status", "ok"},
          {"schema", TSLatestSchemaVersion()},
          {"unverifiedAccepted", options_.acceptUnverified}});
}

void TSServiceAPI::metrics(const httplib::Request&, httplib::Response& res) {
  // Prometheus text format: each family with its help and type; counts as whole numbers.
  std::string text;
  auto family = [&text](const char* name, const char* type, const char* help) {
    text.append("# HELP ").append(name).append(" ").append(help).append("\n");
    text.append("# TYPE ").append(name).append(" ").append(type).append("\n");
  };
  auto count = [&](const char* name, const char* type, const char* help, uint64_t v) {
    family(name, type, help);
    text.append(name).append(" ").append(std::to_string(v)).append("\n");
  };
  auto seconds = [&](const char* name, const char* help, double v) {
    family(name, "counter", help);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6f", v);
    text.append(name).append(" ").append(buffer).append("\n");
  };
  count("tessilo_requests_total", "counter", "Requests answered.", requests_);
  seconds("tessilo_request_seconds_total", "Time spent answering requests.",
          static_cast<double>(latencyMicros_.load()) / 1e6);
  count("tessilo_client_errors_total", "counter", "Requests answered 4xx.", clientErrors_);
  count("tessilo_server_errors_total", "counter", "Requests answered 5xx.", serverErrors_);
  count("tessilo_rate_limited_total", "counter", "Requests answered 429.", limited_);
  count("tessilo_scores_accepted_total", "counter", "Scores kept.", scoresAccepted_);
  count("tessilo_scores_refused_total", "counter", "Scores refused.", scoresRefused_);
  count("tessilo_scores_busy_total", "counter", "Scores refused as verification was busy.",
        scoresBusy_);
  count("tessilo_verification_queue", "gauge", "Recordings waiting for verification.",
        verification_.queued());
  count("tessilo_verifications_total", "counter", "Recordings verified.",
        verification_.completed());
  seconds("tessilo_verified_game_seconds_total", "Game time replayed by verification.",
          verification_.replayedSeconds());
  if (http_) {
    TSHttpCounts c = http_->counts();
    count("tessilo_connections", "gauge", "Open connections.", c.open);
    count("tessilo_idle_connections", "gauge", "Keep-alive connections waiting.", c.idle);
    count("tessilo_connections_refused_total", "counter",
          "Connections answered 503 as the server was full.", c.refusedFull);
    count("tessilo_requests_busy_total", "counter",
          "Requests answered 503 as every worker was busy.", c.refusedBusy);
    count("tessilo_requests_timed_out_total", "counter",
          "Requests closed at their deadline for headers and body.", c.timedOut);
    count("tessilo_requests_too_large_total", "counter",
          "Requests refused for their declared size.", c.tooLarge);
  }
  res.set_content(text, "text/plain; version=0.0.4");
}
