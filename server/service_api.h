// The HTTP/JSON API of the service: routes, authentication, validation, rate
// limits, verification of scores, metrics and the request log.
#pragma once

#include <atomic>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "server/cross_origin.h"
#include "server/daily_board.h"
#include "server/http_server.h"
#include "server/kept_recordings.h"
#include "server/rate_limiter.h"
#include "server/score_submissions.h"
#include "server/score_verifier.h"
#include "server/server_options.h"
#include "server/service_store.h"

/// The routes of one server process.
class TSServiceAPI {
 public:
  TSServiceAPI(const TSServerOptions& options, TSServiceStore& store, TSConnectionPool& pool,
               TSVerificationPool& verification, TSDailyBoard& daily);
  /// Installs the routes, the limits and the log on the server.
  void install(TSHttpServer& server);
  /// Starts loading the boards' ranks from the database; reads meanwhile are answered 503.
  void loadRanks();

 private:
  struct Caller;
  std::optional<Caller> authenticate(const httplib::Request& req, httplib::Response& res);
  /// A leaderboard of the game's (or a daily board still kept); else the refusal is written.
  bool knownBoard(const std::string& board, httplib::Response& res) const;

  void signIn(const httplib::Request& req, httplib::Response& res);
  void me(const httplib::Request& req, httplib::Response& res, const Caller& caller);
  void addFriend(const httplib::Request& req, httplib::Response& res, const Caller& caller);
  void removeFriend(const httplib::Request& req, httplib::Response& res, const Caller& caller);
  void listFriends(const httplib::Request& req, httplib::Response& res, const Caller& caller);
  void submitScore(const httplib::Request& req, httplib::Response& res, const Caller& caller);
  void verification(const httplib::Request& req, httplib::Response& res, const Caller& caller);
  TSSubmissionAnswer settle(const TSVerdict& verdict, bool verified, const TSScoreClaim& claim);
  bool someoneElsesDayGame(const TSScoreClaim& claim);
  void listScores(const httplib::Request& req, httplib::Response& res, const Caller& caller);
  void playerRank(const httplib::Request& req, httplib::Response& res, const Caller& caller);
  void reportAchievements(const httplib::Request& req, httplib::Response& res,
                          const Caller& caller);
  void listAchievements(const httplib::Request& req, httplib::Response& res, const Caller& caller);
  void sendChallenge(const httplib::Request& req, httplib::Response& res, const Caller& caller);
  void listChallenges(const httplib::Request& req, httplib::Response& res, const Caller& caller);
  void keptRecording(const httplib::Request& req, httplib::Response& res);
  /// Marks the page's entries whose recording is kept ("watch").
  void markKeptRecordings(const std::string& board, nlohmann::json& entries);
  void dailyBoard(const httplib::Request& req, httplib::Response& res, const Caller& caller);
  void health(const httplib::Request& req, httplib::Response& res);
  void metrics(const httplib::Request& req, httplib::Response& res);

  TSServerOptions options_;
  TSServiceStore& store_;
  TSConnectionPool& pool_;
  TSVerificationPool& verification_;
  TSDailyBoard& daily_;
  TSKeptRecordings kept_;
  TSHttpServer* http_ = nullptr;  ///< its connection counts go to /metrics
  TSCrossOrigin crossOrigin_;
  TSRateLimiter perAddress_;
  TSRateLimiter perPlayer_;
  TSSubmissionBoard submissions_;
  TSVerificationBudget verifyBudget_;
  // Atomic because cpp-httplib runs handlers on several threads. Each counter is exact by itself,
  // but reading several gives no common moment. They start at zero with each object.
  std::atomic<uint64_t> requests_{0}, clientErrors_{0}, serverErrors_{0}, limited_{0};
  std::atomic<uint64_t> scoresAccepted_{0}, scoresRefused_{0}, scoresBusy_{0};
  std::atomic<uint64_t> latencyMicros_{0};
};
