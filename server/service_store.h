// What the service keeps, as operations on the database: players and their friends, the
// leaderboards, achievement progress, challenges, and the receipts that make a repeated write
// count once. Every write of one request is one transaction.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/connection_pool.h"
#include "server/player_cache.h"
#include "server/rank_index.h"
#include "server/write_batcher.h"

/// A player as others see it.
struct TSPlayerRecord {
  std::string id;
  std::string alias;
  std::string friendCode;
};

/// A leaderboard entry with its rank (ties share a rank).
struct TSRankedScore {
  std::string playerID;
  std::string alias;
  int64_t value = 0;
  int64_t rank = 0;
};

/// One achievement's stored progress, 0 to 100.
struct TSAchievementProgress {
  std::string identifier;
  double percent = 0;
};

/// A challenge between two players.
struct TSChallengeRecord {
  int64_t id = 0;
  std::string fromPlayerID;
  std::string fromAlias;
  std::string toPlayerID;
  std::string toAlias;
  std::string leaderboardID;
  int64_t value = 0;
  std::string message;
  int64_t createdAt = 0;
};

/// The outcome of a write made at most once: the answer it gave first, and whether this call
/// only repeated it.
struct TSReceipt {
  std::string response;
  bool repeated = false;
};

/// The service's records over a pool of connections to one database; ranks and pages come from
/// the ordered index, which the store keeps in step with the database.
class TSServiceStore {
 public:
  /// Players whose token and alias are kept in the process, at most.
  static constexpr size_t kKnownPlayers = size_t{1} << 20;

  TSServiceStore(TSConnectionPool& pool, TSRankIndex& index, size_t knownPlayers = kKnownPlayers)
      : pool_(pool), index_(index), tokens_(knownPlayers), aliases_(knownPlayers) {}
  ~TSServiceStore();
  TSServiceStore(const TSServiceStore&) = delete;
  TSServiceStore& operator=(const TSServiceStore&) = delete;
  /// Threads for which `mayWait` is false (the event loop's) never wait for a board's loading.
  void setMayWait(TSMayWait mayWait) { mayWait_ = std::move(mayWait); }
  /// Sends the writes made once through a group-committing writer (SQLite).
  void setBatcher(TSWriteBatcher* batcher) { batcher_ = batcher; }

  /// A new player with a fresh identifier and friend code, keeping only the token's hash.
  TSPlayerRecord createPlayer(const std::string& alias, const std::string& tokenHash);
  /// The player whose identifier and token hash match, if any.
  std::optional<TSPlayerRecord> authenticate(const std::string& playerID,
                                             const std::string& tokenHash);
  std::optional<TSPlayerRecord> playerByCode(const std::string& friendCode);

  /// Makes two players friends of each other; false when they already were.
  bool addFriend(const std::string& playerID, const std::string& friendID);
  /// Ends a friendship both ways; false when there was none.
  bool removeFriend(const std::string& playerID, const std::string& friendID);
  std::vector<TSPlayerRecord> friends(const std::string& playerID);
  bool areFriends(const std::string& playerID, const std::string& otherID);

  /// Runs `write` once for the player's key: a key seen before gives back the first answer and
  /// runs nothing. `write` gets the transaction's connection and returns the answer to keep.
  TSReceipt once(const std::string& playerID, const std::string& key,
                 const std::function<std::string(TSSqlConnection&)>& write);

  /// The answer kept for the player's key, if the write was made before.
  std::optional<std::string> receipt(const std::string& playerID, const std::string& key);
  /// Keeps the player's best; returns the best after the write. Part of a `once` transaction.
  static TSIndexEntry keepBestScore(TSSqlConnection& c, const std::string& leaderboardID,
                                    const std::string& playerID, int64_t value, bool verified);
  /// The rank a value has on the board (1 + the entries above it).
  int64_t rankOf(const std::string& leaderboardID, int64_t value);
  /// Puts the player's committed best into the index; call after the write's commit.
  void indexBest(const std::string& leaderboardID, const std::string& playerID);
  /// Puts a best that the caller's committed write left into the index.
  void indexEntry(const std::string& leaderboardID, const TSIndexEntry& best) {
    index_.put(leaderboardID, {best});
  }
  /// Forgets a board the database no longer holds.
  void forgetBoard(const std::string& leaderboardID) { index_.drop(leaderboardID); }
  /// Starts loading the index of these boards and of every board the database holds, on the
  /// loader's thread; reads of a board meanwhile throw TSIndexLoading.
  void loadIndex(const std::vector<std::string>& known = {});
  /// Marks the player's game number as counted; false when it had counted before. Part of a
  /// `once` transaction.
  static bool countGameOnce(TSSqlConnection& c, const std::string& playerID, uint32_t game);
  /// Whether the player's game number has counted.
  bool gameCounted(const std::string& playerID, uint32_t game);
  /// Raises each achievement's progress, never lowers it. Part of a `once` transaction.
  static void raiseAchievements(TSSqlConnection& c, const std::string& playerID,
                                const std::vector<TSAchievementProgress>& progress);

  /// Entries from the top; `offset` skips that many.
  std::vector<TSRankedScore> top(const std::string& leaderboardID, int64_t limit, int64_t offset);
  /// Entries around the player: up to `radius` above and below.
  std::vector<TSRankedScore> around(const std::string& leaderboardID, const std::string& playerID,
                                    int64_t radius);
  /// The player and the player's friends, best first, ranked among themselves.
  std::vector<TSRankedScore> friendScores(const std::string& leaderboardID,
                                          const std::string& playerID);
  /// The player's entry with its rank on the whole board, if the player has one.
  std::optional<TSRankedScore> rank(const std::string& leaderboardID, const std::string& playerID);
  /// How many entries the board holds.
  int64_t entries(const std::string& leaderboardID);

  std::vector<TSAchievementProgress> achievements(const std::string& playerID);

  /// Stores one challenge per receiver; the new records.
  std::vector<TSChallengeRecord> sendChallenge(const TSChallengeRecord& challenge,
                                               const std::vector<std::string>& receivers);
  /// Challenges received (or sent) with an identifier above `afterID`, oldest first.
  std::vector<TSChallengeRecord> challenges(const std::string& playerID, bool received,
                                            int64_t afterID, int64_t limit);

 private:
  using Clock = std::chrono::steady_clock;
  /// Runs an index read; when the index does not hold the board, has the loader load it and
  /// throws TSIndexLoading (after waiting a moment for a small board, where the thread may).
  template <typename Read>
  auto indexed(const std::string& leaderboardID, Read read);
  /// Asks the loader for the board; waits up to a second from the loading's start, where the
  /// thread may wait, and returns once the board is loaded; else throws TSIndexLoading.
  void awaitLoaded(const std::string& leaderboardID);
  /// The loader's thread: loads the boards asked for, one at a time.
  void loadBoards();
  /// Loads one board from the database; true when it is loaded (false: another process holds
  /// the rebuild, or the index was lost meanwhile).
  bool rebuild(const std::string& leaderboardID);
  std::optional<TSIndexEntry> storedBest(const std::string& leaderboardID,
                                         const std::string& playerID);
  /// The player's best, from the index when it holds it, else from the database.
  std::optional<TSIndexEntry> best(const std::string& leaderboardID, const std::string& playerID);
  /// The aliases of those players, from the cache or else in one statement.
  std::unordered_map<std::string, std::string> aliasesOf(const std::vector<std::string>& ids);

  /// A token's hash as the database verified it, with its player (tokens never change).
  struct VerifiedToken {
    std::string tokenHash;
    TSPlayerRecord player;
  };

  TSConnectionPool& pool_;
  TSRankIndex& index_;
  TSWriteBatcher* batcher_ = nullptr;
  TSPlayerCache<VerifiedToken> tokens_;
  TSPlayerCache<std::string> aliases_;
  TSMayWait mayWait_;
  std::mutex loadMutex_;
  std::condition_variable loadChanged_;
  std::map<std::string, Clock::time_point> loading_;  ///< boards asked for, since when
  std::vector<std::string> listBoards_;  ///< boards to ask the database for at the loader's start
  bool listAll_ = false;
  std::atomic<bool> stopping_{false};
  std::thread loader_;  ///< started by the first board asked for
};

/// Seconds since the epoch.
int64_t TSNowSeconds();
/// `bytes` random bytes as lowercase hexadecimal text, from the system's random source.
std::string TSRandomHex(size_t bytes);
