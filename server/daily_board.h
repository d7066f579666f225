// The daily board: each UTC day has one seed that every player gets, derived from the day and
// the server's secret, so nobody can know a day's figures before it begins. Each day has its
// own leaderboard ("TS_DAILY_YYYYMMDD") on which a player's first verified game of that day is
// the one that counts; a board is kept for a week.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "online/daily_day.h"

#include "server/recorded_game.h"

class TSSqlConnection;

/// The game number a day's try is verified under: a day's game is no player's numbered game.
inline constexpr uint32_t kTSDailyGameNumber = UINT32_MAX;

struct TSRecordingSegment;

/// The digest of a day's game: SHA-256 (hex) of what its scene was fed, in order (the frame
/// times, touches, pauses and answers), leaving out what the scene itself wrote (saves,
/// checkpoints, its end). One game gives one digest however its file is written.
std::string TSDailyGameDigest(const TSRecordingSegment& segment);

/// What a day's recording asks of the verifier, and the digest of its game.
struct TSRecordedDayGame {
  TSRecordedGame recorded;
  std::string digest;
};
/// Nothing when the recording is unreadable.
std::optional<TSRecordedDayGame> TSRecordedDailyGame(std::string_view recording);

/// The outcome of keeping a daily score.
struct TSDailyEntry {
  bool refused = false;  ///< the game is on the board as another player's
  bool counted = false;  ///< this was the player's first try of the day
  int64_t value = 0;     ///< the score that stands for the player on that day
};

/// The daily boards of one server.
class TSDailyBoard {
 public:
  /// Days a board is kept after its own: today's and the seven before it can be read.
  static constexpr TSDayNumber kKeptDays = 7;

  /// `secret` empty: the server has no daily board. `fixedDay`: the day taken as today
  /// instead of the clock's.
  TSDailyBoard(std::string secret, std::optional<TSDayNumber> fixedDay);

  bool enabled() const { return !secret_.empty(); }
  TSDayNumber today() const;
  /// The day's seed: the first eight bytes of HMAC-SHA256 of its digits under the secret.
  uint64_t seed(TSDayNumber day) const;
  /// Whether the day's board can be read: it has begun and is at most a week old.
  bool isKept(TSDayNumber day) const;
  /// Whether the day's board takes scores: today's, and yesterday's for a game that ran past
  /// midnight.
  bool takesScores(TSDayNumber day) const;
  /// Why the recording is not a game of that day (another seed, a restored game, not a
  /// recording), or nothing when it is one.
  std::optional<std::string> notThatDaysGame(TSDayNumber day, std::string_view recording) const;

  /// The player whose entry on the board is the game of that digest, if there is one.
  static std::optional<std::string> gameOwner(TSSqlConnection& c, const std::string& board,
                                              const std::string& digest);
  /// Keeps the player's first try of the day and nothing after it, with its game's digest; a
  /// game already on the board as another player's is refused (nothing written). Part of a
  /// write transaction.
  static TSDailyEntry keepFirstTry(TSSqlConnection& c, const std::string& board,
                                   const std::string& playerID, int64_t value,
                                   const std::string& digest);
  /// Removes the boards older than a week, their scores and kept recordings; does the work at
  /// most once a day per process. The boards removed, for the rank index to forget.
  std::vector<std::string> pruneOldBoards(TSSqlConnection& c);

 private:
  std::string secret_;
  std::optional<TSDayNumber> fixedDay_;
  std::atomic<TSDayNumber> prunedOn_{INT64_MIN};
};

/// The daily secret from a file (its first line, at least 16 bytes), or an error text.
struct TSDailySecretResult {
  std::string secret;
  std::optional<std::string> error;
};
TSDailySecretResult TSReadDailySecret(const std::string& file);
