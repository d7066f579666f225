// The in-process ordered index, for a server that is the only one on its database.
#pragma once

#include <map>
#include <memory>
#include <shared_mutex>

#include "server/rank_index.h"

/// Order-statistic trees, one per board, behind a reader-writer lock.
class TSMemoryRankIndex : public TSRankIndex {
 public:
  TSMemoryRankIndex();
  ~TSMemoryRankIndex() override;

  void put(const std::string& board, const std::vector<TSIndexEntry>& entries) override;
  int64_t above(const std::string& board, int64_t value) override;
  std::optional<int64_t> place(const std::string& board, const TSIndexEntry& entry) override;
  std::vector<TSIndexEntry> range(const std::string& board, int64_t start, int64_t count) override;
  int64_t size(const std::string& board) override;
  std::optional<TSIndexEntry> heldEntry(const std::string& board,
                                        const std::string& playerID) override;
  void drop(const std::string& board) override;
  std::optional<std::string> beginRebuild(const std::string& board) override;
  bool keepClaim(const std::string& board, const std::string& claim) override;
  bool finishRebuild(const std::string& board, const std::string& claim) override;

 private:
  struct Board;
  /// The loaded board, or TSIndexNotReady. Call with the lock held.
  const Board& loaded(const std::string& board) const;

  mutable std::shared_mutex mutex_;
  std::map<std::string, std::unique_ptr<Board>> boards_;
};
