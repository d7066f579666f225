// Receipts of writes made once are kept for a day, long enough for any client's retries, and then
// deleted a batch at a time so that a long backlog never holds the database's write lock long.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "server/connection_pool.h"

/// Deletes the receipts written before `cutoff` (seconds since the epoch), `batch` rows per
/// transaction; how many it deleted.
size_t TSDeleteReceiptsBefore(TSConnectionPool& pool, int64_t cutoff, size_t batch);

/// Sweeps old receipts now and then every `intervalSeconds` on a thread of its own, until it
/// goes away.
class TSReceiptSweeper {
 public:
  static constexpr int64_t kKeepSeconds = int64_t{24} * 60 * 60;

  TSReceiptSweeper(TSConnectionPool& pool, int64_t intervalSeconds);
  ~TSReceiptSweeper();
  TSReceiptSweeper(const TSReceiptSweeper&) = delete;
  TSReceiptSweeper& operator=(const TSReceiptSweeper&) = delete;

 private:
  void sweep();

  TSConnectionPool& pool_;
  int64_t intervalSeconds_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};
