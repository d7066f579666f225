// The ordered index in Redis sorted sets, shared by every server process on one database.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "server/rank_index.h"

/// Where the Redis server is: redis://[:PASSWORD@]HOST[:PORT][/DB].
struct TSRedisAddress {
  std::string host;
  int port = 6379;
  std::string password;
  int database = 0;
};

/// The address in `url`, or nothing when it is not one.
std::optional<TSRedisAddress> TSParseRedisURL(const std::string& url);

/// A fixed set of connections to one Redis server, lent one call at a time; a connection that
/// failed is made again on its next use.
class TSRedisRankIndex : public TSRankIndex {
 public:
  /// Connects `connections` times; throws std::runtime_error when Redis cannot be reached.
  TSRedisRankIndex(const TSRedisAddress& address, size_t connections);
  ~TSRedisRankIndex() override;
  void setMayWait(TSMayWait mayWait) override { mayWait_ = std::move(mayWait); }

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

  class Connection;

 private:
  std::unique_ptr<Connection> borrow();
  void giveBack(std::unique_ptr<Connection> c);
  template <typename Call>
  auto withConnection(Call call);

  TSRedisAddress address_;
  TSMayWait mayWait_;
  std::mutex mutex_;
  std::condition_variable returned_;
  std::vector<std::unique_ptr<Connection>> idle_;
};
