// The ordered index that answers ranks and pages in logarithmic time. The database stays the
// record: the index holds each player's best per board and is rebuilt from the database when it
// is empty or was lost. Order: the higher value first, then the earlier best, then the player's
// identifier, the order of the database's own pages; ties in value share a rank.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/would_wait.h"

/// A player's best on a board, as the index orders it.
struct TSIndexEntry {
  std::string playerID;
  int64_t value = 0;
  int64_t updatedAt = 0;
};

/// Thrown by a read of a board the index does not hold whole (never loaded, or lost).
struct TSIndexNotReady : std::runtime_error {
  TSIndexNotReady() : std::runtime_error("the rank index is being rebuilt") {}
};

/// Thrown by a read while its board is loaded into the index from the database: the request is
/// answered 503 with Retry-After rather than counted over the whole board or held waiting.
struct TSIndexLoading : std::runtime_error {
  TSIndexLoading() : std::runtime_error("the ranks are being loaded; try again") {}
};

/// An ordered index shared by the request threads.
class TSRankIndex {
 public:
  virtual ~TSRankIndex() = default;
  /// Threads for which `mayWait` is false (the event loop's) get TSWouldWait where a call would
  /// wait for a connection or connect again.
  // A sink: the indexes that wait move it in; the others ignore it.
  // NOLINTNEXTLINE(performance-unnecessary-value-param)
  virtual void setMayWait(TSMayWait /*mayWait*/) {}

  /// Keeps each entry when it beats the player's entry in the index (a lower or equal value
  /// leaves it as it is), so writers and a rebuild may put in any order.
  virtual void put(const std::string& board, const std::vector<TSIndexEntry>& entries) = 0;

  // Reads throw TSIndexNotReady while the board is not loaded.
  /// How many entries have a value above `value`.
  virtual int64_t above(const std::string& board, int64_t value) = 0;
  /// The entry's place in the order, from 0; nothing when the index does not hold it.
  virtual std::optional<int64_t> place(const std::string& board, const TSIndexEntry& entry) = 0;
  /// Up to `count` entries from place `start` on.
  virtual std::vector<TSIndexEntry> range(const std::string& board, int64_t start,
                                          int64_t count) = 0;
  /// How many entries the board holds.
  virtual int64_t size(const std::string& board) = 0;
  /// The player's entry when the index holds it; nothing sends the caller to the database
  /// (an index that keeps no players, or a best committed and not yet put).
  virtual std::optional<TSIndexEntry> heldEntry(const std::string& board,
                                                const std::string& playerID) {
    (void)board;
    (void)playerID;
    return std::nullopt;
  }

  /// Forgets a board whose rows the database no longer holds (a daily board past its week).
  virtual void drop(const std::string& board) = 0;

  /// Claims the rebuild of a board; nothing when another process is rebuilding it.
  virtual std::optional<std::string> beginRebuild(const std::string& board) = 0;
  /// Renews the claim while a rebuild goes on; false when it was lost.
  virtual bool keepClaim(const std::string& board, const std::string& claim) = 0;
  /// Marks the board loaded; false when the index was lost (or the claim taken) meanwhile.
  virtual bool finishRebuild(const std::string& board, const std::string& claim) = 0;
};
