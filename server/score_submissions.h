// Submitted scores whose verification runs on the pool: the answer each will get, kept for
// the request that waits a short while and for a client that asks again later, and the CPU
// time of verification each player may use in an hour.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

/// The answer of a submission: an HTTP status and a JSON body.
struct TSSubmissionAnswer {
  int status = 0;
  std::string body;
};

/// What a submission claims: the player's score on a board, under an idempotency key, and the
/// player's game number its recording proves (none for a score taken without a recording).
struct TSScoreClaim {
  std::string board, playerID, key;
  int64_t value = 0;
  std::optional<uint32_t> game;
  std::optional<int64_t> day;  ///< the day of a daily board (days since 1970-01-01)
  std::string recording;       ///< the verified game, kept when its entry stands among the best
  std::string dayGame;         ///< the digest of a day's game (TSDailyGameDigest)
};

/// Verifications under way and their answers once they end, by an id of their own.
class TSSubmissionBoard {
 public:
  /// A new submission of the player's idempotency key and game number; its id.
  std::string open(const std::string& playerID, const std::string& key, uint32_t game);
  /// The id of the player's submission of this key while it is still verified.
  std::optional<std::string> pending(const std::string& playerID, const std::string& key);
  /// Whether a submission of the player's game number is still verified.
  bool verifying(const std::string& playerID, uint32_t game);
  /// Gives the submission its answer and wakes whoever waits for it.
  void finish(const std::string& id, TSSubmissionAnswer answer);
  /// Forgets a submission that never started (the queue was full).
  void drop(const std::string& id);
  /// The answer, waiting for it at most `seconds`; nothing while it is still verified.
  std::optional<TSSubmissionAnswer> wait(const std::string& id, double seconds);
  /// Whether the submission is the player's; its answer if it has one.
  bool owns(const std::string& id, const std::string& playerID,
            std::optional<TSSubmissionAnswer>* answer);

 private:
  struct Entry {
    std::string playerID, key;
    uint32_t game = 0;
    std::optional<TSSubmissionAnswer> answer;
    std::chrono::steady_clock::time_point finished;
  };
  void forgetOld(std::chrono::steady_clock::time_point now);

  std::mutex mutex_;
  std::condition_variable finished_;
  std::unordered_map<std::string, Entry> entries_;
};

/// CPU seconds of verification per player and hour; 0 for no limit. A verification reserves
/// the most it may take before it is queued and gives back what it did not use, so a player
/// cannot queue more than the hour holds. A player's hour starts at the first reservation after
/// the last hour ended; one verification is always let in at the start of an hour, however
/// long, so a long game is never refused for its length alone.
class TSVerificationBudget {
 public:
  explicit TSVerificationBudget(double secondsPerHour) : perHour_(secondsPerHour) {}
  /// A reservation: `wait` 0 when made, else the seconds until the hour ends (nothing made).
  struct Reservation {
    double wait = 0;
    double seconds = 0;
    std::chrono::steady_clock::time_point hour;  ///< the start of the hour it was made in
  };
  /// Reserves `seconds` of the player's hour.
  Reservation reserve(const std::string& playerID, double seconds);
  /// Settles a reservation with the CPU time the verification used; one of an hour that has
  /// ended since went with that hour.
  void settle(const std::string& playerID, const Reservation& reservation, double used);

 private:
  struct Window {
    std::chrono::steady_clock::time_point start;
    double spent = 0;  ///< used, and reserved by verifications still under way
  };
  double perHour_;
  std::mutex mutex_;
  std::map<std::string, Window> windows_;
};
