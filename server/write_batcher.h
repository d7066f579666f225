// Group commit for SQLite: the writes made once (scores, achievements) of many requests go
// into one transaction on one connection, each in a savepoint of its own, and are answered
// only after that transaction is committed and synced. One sync then serves many writes, where
// SQLite alone would sync once per write.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "server/sql_connection.h"

/// A write and its answer, made at most once per key.
struct TSBatchedWrite {
  std::function<std::string(TSSqlConnection&)> write;  // in its own savepoint
  std::promise<std::string> done;                      // set once committed
};

/// The writer thread and its queue.
class TSWriteBatcher {
 public:
  /// Takes its own connection; `maxBatch` writes at most per transaction.
  TSWriteBatcher(std::unique_ptr<TSSqlConnection> connection, size_t maxBatch = 256);
  /// Commits what is queued, then stops.
  ~TSWriteBatcher();

  /// Runs `write` in the next transaction; the answer once it is committed (or its error).
  std::string run(std::function<std::string(TSSqlConnection&)> write);

 private:
  void loop();
  void commitBatch(std::deque<TSBatchedWrite>& batch);

  std::unique_ptr<TSSqlConnection> connection_;
  size_t maxBatch_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<TSBatchedWrite> queue_;
  bool stopping_ = false;
  std::thread thread_;
};
