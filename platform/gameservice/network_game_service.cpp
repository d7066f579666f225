// The network client's sign-in, outbox, loads and challenges. Everything here runs on the main
// thread; only the worker's transfers run elsewhere.
#include "platform/gameservice/network_game_service.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <utility>

#include "engine/digest.h"
#include "engine/main_queue.h"
#include "online/base64.h"
#include "online/game_seed.h"
#include "online/service_protocol.h"

using nlohmann::json;

namespace {

// Reaching this limit makes enqueue drop a waiting achievement report. Scores are not dropped, so
// an outbox without achievement reports to give up can grow past it.
constexpr size_t kMaxOutbox = 1000;
constexpr const char* kWatchedFolder = "watched";

TSServiceError unavailable(const TSHttpResponse& r) {
  return {TSServiceErrorUnavailable,
          r.error.empty() ? "the service answered " + std::to_string(r.status) : r.error};
}

json parsed(const TSHttpResponse& r) {
  // Parsing without exceptions yields a discarded value for malformed text. That, and JSON that is
  // not an object, becomes an empty object, so callers can look up fields without a check and
  // simply find none.
  json body = json::parse(r.body, nullptr, false);
  return body.is_object() ? body : json::object();
}

std::string textOf(const json& o, const char* key) {
  auto it = o.find(key);
  return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Accepts only JSON integers: 12 gives 12, while "12", 12.5 and a missing field give 0. A caller
// cannot tell a real 0 from an absent number.
int64_t numberOf(const json& o, const char* key) {
  auto it = o.find(key);
  return it != o.end() && it->is_number_integer() ? it->get<int64_t>() : 0;
}

// The error of an answer: none for 2xx, "unavailable" when nothing usable came back.
std::optional<TSServiceError> errorOf(const TSHttpResponse& r) {
  // The order sorts the answers: success, nothing usable, lost credentials, then a refusal with
  // the service's own reason if it gave one. A redirect or a 304 also ends as a refusal, so a
  // caller that expects a 304 has to test for it first.
  if (r.status >= 200 && r.status < 300) return std::nullopt;
  if (!r.answered() || r.status >= 500) return unavailable(r);
  if (r.status == 401) return TSServiceError{TSServiceErrorNotAuthenticated, "not signed in"};
  std::string reason = textOf(parsed(r), kTSFieldError);
  return TSServiceError{TSServiceErrorUnknown, reason.empty() ? "refused" : reason};
}

// An answer that settles an outbox item for good: accepted, or refused for a reason that a
// second try would not change. No answer, a busy or failing server, lost credentials, or a
// score still being verified (202: sent again under its key, it is answered once verified)
// wait.
bool settles(const TSHttpResponse& r) {
  // So 200 and 409 take an item out of the outbox, whereas 202, 401, 408, 429 and 503 leave it
  // there for another try.
  if (!r.answered() || r.status >= 500 || r.status == 202) return false;
  return r.status != 401 && r.status != 408 && r.status != 429;
}

// A key unique to this player's reports: 128 random bits, kept with the item so a resend after
// a restart uses the same one.
std::string newKey() {
  std::random_device random;
  // The text is "c" and four groups of eight hex digits, 33 characters, so it fits the buffer with
  // its terminating zero.
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "c%08x%08x%08x%08x", random(), random(), random(), random());
  return buffer;
}

// Missing fields become empty text or 0 instead of failing the whole page. A recording is claimed
// only if the flag is there and is the boolean true.
TSLeaderboardScore scoreOf(const std::string& leaderboardID, const json& entry) {
  TSLeaderboardScore score{leaderboardID, textOf(entry, kTSFieldPlayerID),
                           textOf(entry, kTSFieldAlias), numberOf(entry, kTSFieldValue),
                           static_cast<int32_t>(numberOf(entry, kTSFieldRank))};
  const auto watch = entry.find(kTSFieldWatch);
  score.hasRecording = watch != entry.end() && watch->is_boolean() && watch->get<bool>();
  return score;
}

// Identifiers as the service writes them, so one can name a file.
bool isPlainName(const std::string& s) {
  // Letters, digits and underscores leave no room for a path separator or a dot, so a name made of
  // them stays inside the folder it is put in.
  return !s.empty() && s.size() <= 64 && std::all_of(s.begin(), s.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
  });
}

// A missing or unreadable file reads as empty text, which loadKeptRecording takes to mean that no
// copy is kept.
std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

std::shared_ptr<TSNetworkGameService> TSNetworkGameService::create(
    std::string serviceURL, const std::filesystem::path& dataDir, std::weak_ptr<TSGameServiceUI> ui,
    std::shared_ptr<TSMainQueue> answers) {
  return create(std::move(serviceURL), dataDir, std::move(ui), std::move(answers), Timing{});
}

std::shared_ptr<TSNetworkGameService> TSNetworkGameService::create(
    std::string serviceURL, const std::filesystem::path& dataDir, std::weak_ptr<TSGameServiceUI> ui,
    std::shared_ptr<TSMainQueue> answers, Timing timing) {
  // Shared ownership is required: request and the posted work reach the service through
  // weak_from_this, and without a shared owner none of their callbacks would run.
  return std::make_shared<TSNetworkGameService>(std::move(serviceURL), dataDir, std::move(ui),
                                                std::move(answers), timing);
}

// The members are built in declaration order, and state_ is read from file_, so file_ has to come
// first. No request goes out from here; sign-in starts with setAuthenticateHandler.
TSNetworkGameService::TSNetworkGameService(std::string serviceURL,
                                           const std::filesystem::path& dataDir,
                                           std::weak_ptr<TSGameServiceUI> ui,
                                           std::shared_ptr<TSMainQueue> answers, Timing timing)
    : file_(dataDir / kTSServiceClientFileName),
      ui_(std::move(ui)),
      answers_(std::move(answers)),
      timing_(timing),
      state_(TSServiceClientState::load(file_)),
      worker_(
          std::make_unique<TSHttpWorker>(std::move(serviceURL), timing.requestTimeout, answers_)) {
  // An account of another service is no account here; the reports waiting stay.
  if (state_.serviceURL != worker_->baseURL()) {
    // The acknowledged bests and the last challenge number belong to the old service as much as
    // the account does. If the bests stayed, saysNothingNew would hold back scores the new service
    // has never received.
    state_.playerID.clear();
    state_.token.clear();
    state_.lastChallengeShown = 0;
    state_.acknowledgedBest.clear();
    state_.serviceURL = worker_->baseURL();
  }
}

void TSNetworkGameService::save() {
  // A failed write is only printed. The state in memory stays valid, and the next save writes the
  // whole of it again.
  if (!state_.save(file_))
    std::fprintf(stderr, "tessilo: cannot write %s\n", file_.string().c_str());
}

// The one way to the worker for this class. It adds the credentials as they stand at this moment,
// so a request made before an account exists goes without them.
void TSNetworkGameService::request(TSHttpRequest r, TSHttpWorker::Completion completion) {
  if (state_.hasAccount())
    r.headers.push_back("Authorization: Bearer " + state_.playerID + ":" + state_.token);
  std::weak_ptr<TSNetworkGameService> weakSelf = weak_from_this();
  // The lock keeps the service alive while the completion runs, which is why completions passed in
  // here may capture a plain this. If the service is gone, the completion is dropped and not
  // called.
  worker_->send(std::move(r), [weakSelf, completion = std::move(completion)](TSHttpResponse res) {
    if (auto self = weakSelf.lock()) completion(std::move(res));
  });
}

std::optional<TSServiceError> TSNetworkGameService::requestError() const {
  if (!authenticated_)
    return TSServiceError{TSServiceErrorNotAuthenticated, "The local player is not signed in"};
  return std::nullopt;
}

// Sign-in --------------------------------------------------------------------------------------

void TSNetworkGameService::setAuthenticateHandler(AuthenticateHandler handler) {
  authenticateHandler_ = std::move(handler);
  std::weak_ptr<TSNetworkGameService> weakSelf = weak_from_this();
  // Posted so that the handler first runs in a later turn of the queue and not inside this call.
  answers_->post([weakSelf] {
    if (auto self = weakSelf.lock()) self->signIn();
  });
}

void TSNetworkGameService::reportSignIn(std::shared_ptr<TSSignInScreen> screen,
                                        std::optional<TSServiceError> error) {
  if (authenticateHandler_) authenticateHandler_(std::move(screen), std::move(error));
}

// Without an account the player is asked for a name, and createPlayer goes on from there. With
// one, the service is asked who the player is, and its answer decides: signed in, account unknown,
// or try again later.
void TSNetworkGameService::signIn() {
  // The flag also stays set while a retry is waiting, so further calls do not start a second
  // sign-in beside it. Whoever ends the wait has to clear it before calling this.
  if (signingIn_) return;
  if (!state_.hasAccount()) {
    // First use of this service: the player chooses a display name.
    std::weak_ptr<TSNetworkGameService> weakSelf = weak_from_this();
    auto screen = std::make_shared<TSSignInScreen>([weakSelf](std::optional<std::string> name) {
      auto self = weakSelf.lock();
      if (!self) return;
      if (name) {
        self->createPlayer(*name);
        return;
      }
      // The cancellation is reported in a later turn, not from within the screen's own callback.
      // The weak pointer is locked anew there, since the service may have gone in between.
      self->answers_->post([weakSelf] {
        if (auto s = weakSelf.lock())
          s->reportSignIn(nullptr, TSServiceError{TSServiceErrorCancelled, "Sign-in cancelled"});
      });
    });
    reportSignIn(screen, std::nullopt);
    return;
  }
  signingIn_ = true;
  request({"GET", kTSRouteMe, "", {}}, [this](const TSHttpResponse& r) {
    signingIn_ = false;
    if (r.status == 200) {
      json me = parsed(r);
      // The alias and the friend code are taken from the service at each sign-in, so the stored
      // copies follow its records.
      state_.alias = textOf(me, kTSFieldAlias);
      state_.friendCode = textOf(me, kTSFieldFriendCode);
      save();
      // The flag has to be set before the last two calls: sendOutbox and pollChallenges both
      // return at once while it is false, and the waiting reports would stay where they are.
      authenticated_ = true;
      reportSignIn(nullptr, std::nullopt);
      sendOutbox();
      pollChallenges(0);
    } else if (r.status == 401) {
      // The service no longer knows this account: sign in afresh.
      authenticated_ = false;
      // With the account cleared, the signIn below takes its other branch and offers the name
      // screen. The outbox is left alone, so the waiting reports go out under the new account.
      state_.playerID.clear();
      state_.token.clear();
      save();
      signIn();
    } else {
      authenticated_ = false;
      reportSignIn(nullptr, unavailable(r));
      // Reached for no answer, a server error or any other status. The account is kept, because
      // nothing has said that it is invalid.
      retrySignInLater();
    }
  });
}

// A player who asks (a tap on an online button) does not wait for the next try: it goes now,
// and the try that was waiting is dropped when its time comes.
void TSNetworkGameService::requestSignIn() {
  if (authenticated_) return;
  if (retry_) {
    // The waiting callback compares its round with this counter, so raising it turns that callback
    // into a no-op. signingIn_ is cleared as well, or the signIn below would return without doing
    // anything.
    ++retryRound_;
    const std::optional<std::string> name = std::exchange(retry_, std::nullopt)->name;
    signingIn_ = false;
    if (name) {
      createPlayer(*name);
      return;
    }
  }
  signIn();
}

// Keeps what is to be tried again: with a name, the creation of the player; without one, the
// ordinary sign-in of an existing account. The caller has already reported the error.
void TSNetworkGameService::retrySignInLater(std::optional<std::string> name) {
  signingIn_ = true;
  retry_ = Retry{std::move(name)};
  // Each wait gets its own number. If round 5 is waiting and the player taps, the counter becomes
  // 6, and the callback of round 5 finds the mismatch and leaves the newer attempt alone.
  const uint64_t round = ++retryRound_;
  TSHttpRequest wait{"GET", kTSRouteHealth, "", {}, timing_.retryDelay, true};
  // The answer itself is ignored, even a failure: the delayed request serves as the timer, and the
  // real try that follows finds out whether the service is back.
  request(std::move(wait), [this, round](const TSHttpResponse&) {
    if (round != retryRound_) return;
    const std::optional<std::string> again = std::exchange(retry_, std::nullopt)->name;
    signingIn_ = false;
    if (again) {
      createPlayer(*again);
    } else {
      signIn();
    }
  });
}

void TSNetworkGameService::createPlayer(const std::string& name) {
  signingIn_ = true;
  // The name is captured by value, as the caller's string need not last until the answer and a
  // retry needs it again.
  request({"POST", kTSRoutePlayers, json{{kTSFieldName, name}}.dump(), {}},
          [this, name](const TSHttpResponse& r) {
            signingIn_ = false;
            if (r.status == 201) {
              json p = parsed(r);
              state_.playerID = textOf(p, kTSFieldPlayerID);
              // Game seeds are derived from the player ID and this count, so a new ID starts its
              // own series at the beginning.
              state_.gamesStarted = 0;
              state_.token = textOf(p, kTSFieldToken);
              state_.alias = textOf(p, kTSFieldAlias);
              state_.friendCode = textOf(p, kTSFieldFriendCode);
              // The new account has no scores on the service. Bests left from an earlier account
              // would make saysNothingNew drop its first reports.
              state_.acknowledgedBest.clear();
              save();
              authenticated_ = true;
              reportSignIn(nullptr, std::nullopt);
              sendOutbox();
              pollChallenges(0);
              return;
            }
            // Offline at the first sign-in: the name is kept and tried again.
            reportSignIn(nullptr, errorOf(r));
            // A name the service refuses, say with a 400, is reported and not sent again. No
            // answer, a 503 or a 429 keeps the name for the next try, so the player need not type
            // it twice.
            if (!settles(r)) retrySignInLater(name);
          });
}

std::optional<uint64_t> TSNetworkGameService::nextGameSeed() {
  // Without an account there is no player ID to derive a seed from. At the highest 32-bit number
  // the count stops, so that no earlier number and seed come round again.
  if (!state_.hasAccount() || state_.gamesStarted == 0xFFFFFFFFu) return std::nullopt;
  // The count is raised and saved before the seed is handed out. If the game ends abruptly, the
  // next start goes on with the following number instead of giving the same seed twice. The first
  // game has number 1.
  ++state_.gamesStarted;
  save();
  return TSPlayerGameSeed(state_.playerID, state_.gamesStarted);
}

TSPlayer TSNetworkGameService::localPlayer() const {
  if (!state_.hasAccount()) return {};
  return {state_.playerID, state_.alias};
}

// The outbox -----------------------------------------------------------------------------------

void TSNetworkGameService::enqueue(TSOutboxItem item) {
  // While a send is under way the search starts at the second item, because the front one is with
  // the worker and has to be there when its answer comes.
  if (state_.outbox.size() >= kMaxOutbox) {
    // The oldest achievement report goes first: a later one carries at least its progress.
    auto old = std::find_if(state_.outbox.begin() + (sending_ ? 1 : 0), state_.outbox.end(),
                            [](const TSOutboxItem& i) { return i.kind == "achievements"; });
    if (old != state_.outbox.end()) state_.outbox.erase(old);
  }
  state_.outbox.push_back(std::move(item));
  save();
  // Sent on the next turn of the queue, once the game over that reported it is complete (its
  // recording then ends with it).
  std::weak_ptr<TSNetworkGameService> weakSelf = weak_from_this();
  answers_->post([weakSelf] {
    if (auto self = weakSelf.lock()) self->sendOutbox();
  });
}

// Adds the recording to a score report just before it is first sent. A body that has one already
// is left as it is, so a resend carries the same content under the same key.
void TSNetworkGameService::attachRecording(TSOutboxItem& item) {
  if (item.kind != "score" || !recordingSource_) return;
  json body = json::parse(item.body, nullptr, false);
  if (!body.is_object() || body.contains(kTSFieldRecording)) return;
  TSLeaderboardScore score{"", state_.playerID, state_.alias, numberOf(body, kTSFieldValue), 0};
  auto recording = recordingSource_(score);
  if (!recording) return;
  body[kTSFieldRecording] = TSEncodeBase64(*recording);
  item.body = body.dump();
  // Saved before sending, so that a restart between two tries still resends this body, recording
  // included.
  save();
}

// The completion hears success as soon as the report is queued, or found unnecessary. It says
// nothing about the service's verdict, which arrives later in sendOutbox.
void TSNetworkGameService::reportScore(const TSLeaderboardScore& score, Completion completion) {
  const std::string path = TSRouteScores(score.leaderboardID);
  if (!saysNothingNew(path, score.value))
    enqueue({newKey(), path, json{{kTSFieldValue, score.value}}.dump(), "score"});
  answers_->post([completion = std::move(completion)] {
    if (completion) completion(std::nullopt);
  });
}

bool TSNetworkGameService::saysNothingNew(const std::string& path, int64_t value) const {
  // The service's best for this player, or a waiting report, of at least this value already
  // says all this one would.
  const auto acknowledged = state_.acknowledgedBest.find(path);
  // With 500 acknowledged on this board, a report of 450 is dropped and one of 600 goes on to the
  // next check.
  if (acknowledged != state_.acknowledgedBest.end() && acknowledged->second >= value) return true;
  // The report under way is not counted, as its outcome is still open: the service may refuse it.
  // The min below keeps the start of the search within an empty outbox.
  const size_t first = sending_ ? 1 : 0;
  return std::any_of(
      state_.outbox.begin() + static_cast<std::ptrdiff_t>(std::min(first, state_.outbox.size())),
      state_.outbox.end(), [&](const TSOutboxItem& i) {
        return i.path == path &&
               numberOf(json::parse(i.body, nullptr, false), kTSFieldValue) >= value;
      });
}

// Remembers what the service has accepted, for saysNothingNew. The larger value wins, so a lower
// score accepted later does not undo a better one. The caller saves the state afterwards.
void TSNetworkGameService::noteAcknowledgedScore(const TSOutboxItem& item) {
  const int64_t value = numberOf(json::parse(item.body, nullptr, false), kTSFieldValue);
  int64_t& best = state_.acknowledgedBest[item.path];
  best = std::max(best, value);
}

void TSNetworkGameService::reportAchievements(const std::vector<TSServiceAchievement>& reported,
                                              Completion completion) {
  // Collects one value per achievement, first from this report, then from one still waiting. The
  // index operator starts an unknown achievement at 0, so the max also works the first time.
  std::map<std::string, double> progress;
  for (const auto& a : reported)
    progress[a.identifier] = std::max(progress[a.identifier], a.percentComplete);
  // Progress never goes down, so a report still waiting can take this one in.
  const size_t first = sending_ ? 1 : 0;
  // Only the last item is merged, and only if it is not the one being sent. With 40 percent for
  // one achievement waiting, a new report of 25 for it and 10 for another leaves a single report
  // of 40 and 10.
  if (state_.outbox.size() > first && state_.outbox.back().kind == "achievements") {
    json old = json::parse(state_.outbox.back().body, nullptr, false);
    if (old.is_object() && old[kTSFieldAchievements].is_array())
      for (const auto& a : old[kTSFieldAchievements])
        progress[textOf(a, kTSFieldIdentifier)] =
            std::max(progress[textOf(a, kTSFieldIdentifier)], a.value(kTSFieldPercent, 0.0));
    // The merged report is queued under a new key, because its body differs from that of the item
    // removed here.
    state_.outbox.pop_back();
  }
  json list = json::array();
  for (const auto& [id, percent] : progress)
    list.push_back({{kTSFieldIdentifier, id}, {kTSFieldPercent, percent}});
  enqueue({newKey(), kTSRouteAchievements, json{{"achievements", list}}.dump(), "achievements"});
  answers_->post([completion = std::move(completion)] {
    if (completion) completion(std::nullopt);
  });
}

void TSNetworkGameService::holdReports(bool hold) {
  // While held, reports still gather in the outbox and are saved. A request already given to the
  // worker is not called back; releasing the hold starts the sending again.
  held_ = hold;
  if (!hold) sendOutbox();
}

// Sends the front item and calls itself from the answer, so the reports go one at a time and in
// order until the outbox is empty or a condition below stops it. A failed item stays in front and
// goes again after the delay.
void TSNetworkGameService::sendOutbox(double delaySeconds) {
  if (sending_ || held_ || state_.outbox.empty() || !authenticated_) return;
  // Set for the whole wait as well as the transfer, so calls made during a retry delay do not send
  // the item twice. The other outbox methods read it to leave the front item alone.
  sending_ = true;
  attachRecording(state_.outbox.front());
  // Copied after attachRecording, so the copy has the recording. It has to be a copy: reports
  // queued before the answer can reallocate the outbox and would leave a reference dangling.
  const TSOutboxItem item = state_.outbox.front();
  // The item keeps its key from one try to the next, so the service can recognise a report whose
  // first answer was lost and not count it again.
  TSHttpRequest r{"POST", item.path, item.body, {"Idempotency-Key: " + item.key}, delaySeconds};
  request(std::move(r), [this, item](const TSHttpResponse& res) {
    sending_ = false;
    if (!settles(res)) {
      // With the flag cleared, the sendOutbox below returns at once. The item stays in the outbox,
      // and the next successful sign-in sends it.
      if (res.status == 401) authenticated_ = false;
      sendOutbox(timing_.retryDelay);
      return;
    }
    // A refusal is final, as settles has ruled out the errors worth another try. It is printed and
    // the item is removed like an accepted one, or it would block the reports behind it.
    if (res.status >= 400)
      std::fprintf(stderr, "tessilo: the service refused a %s report: %s\n", item.kind.c_str(),
                   textOf(parsed(res), kTSFieldError).c_str());
    else if (item.kind == "score")
      noteAcknowledgedScore(item);
    // The item is removed by its key and only now, after the answer. A game closed earlier still
    // has it in the saved outbox and sends it again under the same key.
    if (!state_.outbox.empty() && state_.outbox.front().key == item.key) {
      state_.outbox.erase(state_.outbox.begin());
      save();
    }
    sendOutbox();
  });
}

// Loads ----------------------------------------------------------------------------------------

void TSNetworkGameService::refuseLater(std::function<void()> answer) {
  // Refused loads answer through the queue, so a caller sees the same order of events whether or
  // not a request went out: its call returns first, then the completion runs.
  answers_->post(std::move(answer));
}

void TSNetworkGameService::loadFriendScores(const std::string& leaderboardID,
                                            ScoresCompletion completion) {
  loadPage(leaderboardID, kTSViewFriends, TSLeaderboardScopeFriends, std::move(completion));
}

void TSNetworkGameService::loadScores(const std::string& leaderboardID, TSLeaderboardScope scope,
                                      ScoresCompletion completion) {
  // The limits, 20 rows from the top or 4 on either side of the player, are part of the view's
  // query. The friends' view has none.
  const std::string view =
      scope == TSLeaderboardScopeTop      ? std::string(kTSViewTop) + "?" + kTSFieldLimit + "=20"
      : scope == TSLeaderboardScopeAround ? std::string(kTSViewAround) + "?" + kTSFieldRadius + "=4"
                                          : kTSViewFriends;
  loadPage(leaderboardID, view, scope, std::move(completion));
}

void TSNetworkGameService::loadPage(const std::string& leaderboardID, const std::string& view,
                                    TSLeaderboardScope scope, ScoresCompletion completion) {
  // Checked before anything is sent. The completion is moved into the posted work on this path
  // only, so it is still whole for the request below.
  if (auto error = requestError()) {
    refuseLater([completion = std::move(completion), error] {
      if (completion) completion({}, error);
    });
    return;
  }
  request(
      {"GET", TSRouteLeaderboardView(leaderboardID, view), "", {}},
      [this, leaderboardID, scope, completion = std::move(completion)](const TSHttpResponse& r) {
        TSLeaderboardPage page;
        auto error = errorOf(r);
        if (!error) {
          json body = parsed(r);
          page.entries = numberOf(body, kTSFieldEntries);
          // Indexing a missing field of this non-const object adds a null, which is not an array,
          // so an answer without scores gives an empty page and no error.
          if (body[kTSFieldScores].is_array())
            for (const auto& entry : body[kTSFieldScores]) {
              page.scores.push_back(scoreOf(leaderboardID, entry));
              const auto& score = page.scores.back();
              // The names seen in any loaded page are kept for challengeComposeScreen, which is
              // given player IDs only. An empty alias does not replace a known one.
              if (!score.alias.empty()) aliases_[score.playerID] = score.alias;
              if (page.scores.back().playerID == state_.playerID)
                page.localPlayerScore = page.scores.back();
            }
          // Among friends the player's place is the one in the list; elsewhere the place on
          // the whole board, which a page of the top may not reach.
          if (scope != TSLeaderboardScopeFriends && body[kTSFieldPlayer].is_object())
            page.localPlayerScore = scoreOf(leaderboardID, body[kTSFieldPlayer]);
        }
        // The completion is called on failure too, with an empty page beside the error.
        if (completion) completion(std::move(page), error);
      });
}

void TSNetworkGameService::loadDailyBoard(const std::string& day, DailyCompletion completion) {
  if (auto error = requestError()) {
    refuseLater([completion = std::move(completion), error] {
      if (completion) completion({}, error);
    });
    return;
  }
  const std::string path = day.empty() ? std::string(kTSRouteDaily) : TSRouteDailyDay(day);
  request({"GET", path, "", {}}, [completion = std::move(completion)](const TSHttpResponse& r) {
    TSDailyBoardInfo board;
    auto error = errorOf(r);
    const json body = parsed(r);
    // The seed travels as text because it can use all 64 unsigned bits, more than the signed
    // result of numberOf can hold.
    const std::string seed = textOf(body, kTSFieldSeed);
    uint64_t value = 0;
    // The whole text has to be one decimal number. "123" passes; an empty text, "12x", "-1" or a
    // number above 64 bits makes the load fail, so no game starts from a wrong seed.
    const auto read = std::from_chars(seed.data(), seed.data() + seed.size(), value);
    if (!error && (read.ec != std::errc() || read.ptr != seed.data() + seed.size() || seed.empty()))
      error = TSServiceError{TSServiceErrorUnknown, "the service gave no daily seed"};
    if (!error) {
      board.leaderboardID = textOf(body, kTSFieldLeaderboard);
      board.day = textOf(body, kTSFieldDay);
      board.seed = value;
      const auto open = body.find(kTSFieldOpen);
      board.open = open != body.end() && open->is_boolean() && open->get<bool>();
    }
    if (completion) completion(std::move(board), error);
  });
}

std::string TSNetworkGameService::watchLink(const std::string& leaderboardID,
                                            const std::string& playerID) const {
  return TSWatchLink(serviceURL(), leaderboardID, playerID);
}

void TSNetworkGameService::loadKeptRecording(const std::string& leaderboardID,
                                             const std::string& playerID,
                                             RecordingCompletion completion) {
  // Both IDs become part of a file name below, so they are checked before any path is built from
  // them. Others are answered as an unknown entry without asking the service.
  if (!isPlainName(leaderboardID) || !isPlainName(playerID)) {
    refuseLater([completion = std::move(completion)] {
      if (completion) completion({}, TSServiceError{TSServiceErrorUnknown, "no such entry"});
    });
    return;
  }
  // A copy kept from an earlier download is asked for by its tag and costs a 304 when current.
  const std::filesystem::path cached =
      file_.parent_path() / kWatchedFolder / (leaderboardID + "-" + playerID + ".tsr");
  std::string copy = readFile(cached);
  std::vector<std::string> headers;
  // The tag is computed from the bytes on disk instead of being stored beside them. A damaged copy
  // therefore has a different tag, and the service sends the recording again.
  if (!copy.empty()) headers.push_back("If-None-Match: " + TSKeptRecordingETag(TSSha1Hex(copy)));
  request({"GET", TSRouteKeptRecording(leaderboardID, playerID), "", headers},
          [cached, copy = std::move(copy),
           completion = std::move(completion)](const TSHttpResponse& r) {
            // A 304 has no body, so the kept copy is the answer. This has to come before errorOf,
            // which would turn the 304 into a refusal.
            if (r.status == 304 && !copy.empty()) {
              if (completion) completion(copy, std::nullopt);
              return;
            }
            auto error = errorOf(r);
            // An empty recording is made an error here and so is not written to the cache either.
            if (!error && r.body.empty())
              error = TSServiceError{TSServiceErrorUnknown, "the service sent no recording"};
            if (!error) {
              std::error_code ignored;
              std::filesystem::create_directories(cached.parent_path(), ignored);
              // The copy is only a cache: a write that fails costs a download next time.
              std::ofstream(cached, std::ios::binary | std::ios::trunc) << r.body;
            }
            if (completion) completion(error ? std::string() : r.body, error);
          });
}

void TSNetworkGameService::loadRank(
    const std::string& leaderboardID,
    std::function<void(TSLeaderboardScore, std::optional<TSServiceError>)> completion) {
  request({"GET", TSRouteRank(leaderboardID), "", {}},
          [leaderboardID, completion = std::move(completion)](const TSHttpResponse& r) {
            // A 404 here means that the player has no rank on this board, which is a normal
            // answer. The completion then gets a score with nothing but the leaderboard filled in,
            // and no error.
            auto error = r.status == 404 ? std::nullopt : errorOf(r);
            if (error || r.status == 404) {
              TSLeaderboardScore unranked;
              unranked.leaderboardID = leaderboardID;
              completion(unranked, error);
            } else {
              completion(scoreOf(leaderboardID, parsed(r)), error);
            }
          });
}

// The common path of the loads that return a plain list: check the sign-in, fetch, and turn each
// entry of the array under the key into an item with the given function. A missing array gives an
// empty list, not an error.
template <typename Item>
void TSNetworkGameService::loadList(
    const std::string& path, const char* key, Item (*read)(const json&),
    std::function<void(std::vector<Item>, std::optional<TSServiceError>)> completion) {
  if (auto error = requestError()) {
    refuseLater([completion = std::move(completion), error] {
      if (completion) completion({}, error);
    });
    return;
  }
  request({"GET", path, "", {}},
          [key, read, completion = std::move(completion)](const TSHttpResponse& r) {
            std::vector<Item> list;
            auto error = errorOf(r);
            json body = parsed(r);
            if (!error && body[key].is_array())
              for (const auto& entry : body[key]) list.push_back(read(entry));
            if (completion) completion(std::move(list), error);
          });
}

namespace {

TSServiceAchievement achievementOf(const json& a) {
  return {textOf(a, kTSFieldIdentifier), a.value(kTSFieldPercent, 0.0), false};
}

TSAchievementDescription descriptionOf(const json& a) {
  return {textOf(a, kTSFieldIdentifier), textOf(a, kTSFieldTitle), textOf(a, kTSFieldDescription)};
}

TSFriend friendOf(const json& entry) {
  return {textOf(entry, kTSFieldPlayerID), textOf(entry, kTSFieldAlias),
          textOf(entry, kTSFieldFriendCode)};
}

}  // namespace

void TSNetworkGameService::loadAchievements(AchievementsCompletion completion) {
  // This load and the one for descriptions ask the same route and read the same array. They differ
  // only in the function that picks the fields out of each entry.
  loadList(kTSRouteAchievements, kTSFieldAchievements, &achievementOf, std::move(completion));
}

void TSNetworkGameService::loadAchievementDescriptions(DescriptionsCompletion completion) {
  loadList(kTSRouteAchievements, kTSFieldAchievements, &descriptionOf, std::move(completion));
}

// Friends --------------------------------------------------------------------------------------

namespace {

// The code as the service writes them: 8 letters and digits, upper case; nothing when the
// typed text cannot be one.
std::optional<std::string> friendCodeOf(const std::string& typed) {
  // Spaces and hyphens are dropped wherever they stand, and letters are raised: "abcd-1234"
  // becomes "ABCD1234". Any other sign, or a length other than 8 after that, gives nothing.
  std::string code;
  for (char c : typed) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isspace(u) || c == '-') continue;
    if (!std::isalnum(u)) return std::nullopt;
    code += static_cast<char>(std::toupper(u));
  }
  if (code.size() != 8) return std::nullopt;
  return code;
}

}  // namespace

void TSNetworkGameService::addFriend(const std::string& typed, FriendCompletion completion) {
  const auto code = friendCodeOf(typed);
  // The first reason found wins: not signed in, then malformed, then the player's own code. The
  // last test may read the code because a missing one has already set a refusal. None of these
  // costs a request.
  std::optional<TSServiceError> refusal = requestError();
  if (!refusal && !code)
    refusal =
        TSServiceError{TSServiceErrorMalformedFriendCode, "a friend code is 8 letters and digits"};
  if (!refusal && *code == state_.friendCode)
    refusal = TSServiceError{TSServiceErrorOwnFriendCode, "that is your own friend code"};
  if (refusal) {
    refuseLater(
        [completion = std::move(completion), refusal] { completion(std::nullopt, refusal); });
    return;
  }
  request({"POST", kTSRouteFriends, json{{kTSFieldCode, *code}}.dump(), {}},
          [completion = std::move(completion), code = *code](const TSHttpResponse& r) {
            auto error = errorOf(r);
            if (r.status == 404)
              error = TSServiceError{TSServiceErrorUnknownFriendCode, "no player has this code"};
            else if (r.status == 400)
              error = TSServiceError{TSServiceErrorOwnFriendCode, "that is your own friend code"};
            else if (r.status == 200)  // 201 makes a friendship, 200 finds one
              error = TSServiceError{TSServiceErrorAlreadyFriends, "already friends"};
            // "Already friends" is an error that still comes with the friend, so the caller can
            // show who it is. The other errors come without one.
            if (error && error->code != TSServiceErrorAlreadyFriends) {
              completion(std::nullopt, error);
              return;
            }
            TSFriend added = friendOf(parsed(r));
            // The code the player typed, in its normal form, is used whatever the answer says, so
            // the entry can be passed to removeFriend later.
            added.friendCode = code;
            completion(added, error);
          });
}

void TSNetworkGameService::removeFriend(const TSFriend& player, Completion completion) {
  // The service is asked by friend code, not by player ID, so a friend entry without a code is
  // refused as malformed.
  const auto code = friendCodeOf(player.friendCode);
  std::optional<TSServiceError> refusal = requestError();
  if (!refusal && !code)
    refusal =
        TSServiceError{TSServiceErrorMalformedFriendCode, "a friend code is 8 letters and digits"};
  if (refusal) {
    refuseLater([completion = std::move(completion), refusal] { completion(refusal); });
    return;
  }
  // Gone already (removed on another machine) is what was asked for.
  request({"DELETE", TSRouteFriend(*code), "", {}},
          [completion = std::move(completion)](const TSHttpResponse& r) {
            completion(r.status == 404 ? std::nullopt : errorOf(r));
          });
}

void TSNetworkGameService::loadFriends(FriendsCompletion completion) {
  loadList(kTSRouteFriends, kTSFieldFriends, &friendOf, std::move(completion));
}

// Challenges -----------------------------------------------------------------------------------

std::shared_ptr<TSChallengeScreen> TSNetworkGameService::challengeComposeScreen(
    const TSLeaderboardScore& score, const std::vector<std::string>& playerIDs,
    const std::string& message) {
  if (requestError() || score.playerID != state_.playerID || playerIDs.empty()) return nullptr;
  TSChallenge challenge{score.leaderboardID, score.value, playerIDs, message};
  std::weak_ptr<TSNetworkGameService> weakSelf = weak_from_this();
  // The sign-in may end while the screen is open, so it is tested again on sending. Without it the
  // challenge is dropped and no request is made.
  auto screen = std::make_shared<TSChallengeScreen>(challenge, [weakSelf](const TSChallenge& sent) {
    auto self = weakSelf.lock();
    if (!self || self->requestError()) return;
    json body{{kTSFieldLeaderboard, sent.leaderboardID},
              {kTSFieldTo, sent.playerIDs},
              {kTSFieldMessage, sent.message}};
    // The screen does not wait for this answer, so a failure is only printed. The challenge does
    // not go through the outbox and is not sent again.
    self->request({"POST", kTSRouteChallenges, body.dump(), {}}, [](const TSHttpResponse& r) {
      if (auto error = errorOf(r))
        std::fprintf(stderr, "tessilo: the challenge was not sent: %s\n", error->message.c_str());
    });
  });
  // The friends as the scores they were picked from name them.
  std::vector<std::string> names;
  // The names come from pages loaded since the start. An ID not seen there gets an empty name,
  // which keeps the names in step with the IDs.
  for (const auto& id : playerIDs) {
    auto known = aliases_.find(id);
    names.push_back(known == aliases_.end() ? std::string() : known->second);
  }
  screen->setRecipientNames(std::move(names));
  return screen;
}

void TSNetworkGameService::checkChallenges() {
  pollChallenges(0);
}

// Each answer starts the next poll, so one call after sign-in keeps the checks going. The chain
// ends at the first round that finds the player signed out, and a new sign-in starts it again.
void TSNetworkGameService::pollChallenges(double delaySeconds) {
  if (polling_ || !authenticated_) return;
  // Stays set during the delay as well as the transfer, so there is one chain of polls, however
  // often this is called.
  polling_ = true;
  TSHttpRequest r{"GET",
                  std::string(kTSRouteChallenges) + "?" + kTSFieldBox + "=" + kTSBoxReceived + "&" +
                      kTSFieldAfter + "=" + std::to_string(state_.lastChallengeShown),
                  "",
                  {},
                  delaySeconds,
                  delaySeconds > 0};
  request(std::move(r), [this](const TSHttpResponse& res) {
    polling_ = false;
    if (res.status == 200) showChallenges(res.body);
    // The next poll is set up whatever came back, so a failed one costs no more than a round.
    pollChallenges(timing_.challengePoll);
  });
}

void TSNetworkGameService::showChallenges(const std::string& body) {
  // The body is wrapped as an answer just to use the same lenient parsing. A malformed body then
  // has no list and ends at the check below.
  json list = parsed(TSHttpResponse{200, body, {}})[kTSFieldChallenges];
  if (!list.is_array() || list.empty()) return;
  auto ui = ui_.lock();
  for (const auto& c : list) {
    int64_t id = numberOf(c, kTSFieldID);
    // Keeps a challenge from being shown twice. With 7 shown last, a list of 7 and 8 shows only 8,
    // and 8 becomes the new mark.
    if (id <= state_.lastChallengeShown) continue;
    state_.lastChallengeShown = id;
    std::string text = textOf(c, kTSFieldFromAlias) + " challenges you to beat " +
                       std::to_string(numberOf(c, kTSFieldValue)) + " points";
    std::string message = textOf(c, kTSFieldMessage);
    if (!message.empty()) text += ": " + message;
    if (ui) ui->showAlert({"Challenge", text, {"OK"}});
  }
  // One write after the loop covers the whole list, and it keeps these challenges from showing
  // again after a restart.
  save();
}

std::shared_ptr<TSLeaderboardScreen> TSNetworkGameService::leaderboardScreen(
    const std::string& leaderboardID) {
  // The caller has to expect null while signed out. The screen holds the service weakly, so an
  // open screen does not prolong its life.
  if (!authenticated_) return nullptr;
  return std::make_shared<TSLeaderboardScreen>(leaderboardID, weak_from_this());
}
