// Old receipts out, a batch per transaction.
#include "server/receipt_sweeper.h"

#include <chrono>
#include <cstdio>

#include "server/service_store.h"

size_t TSDeleteReceiptsBefore(TSConnectionPool& pool, int64_t cutoff, size_t batch) {
  size_t deleted = 0;
  for (;;) {
    // The lease ends with each batch, so requests get their turn in between.
    auto c = pool.borrow();
    // PostgreSQL's DELETE takes no LIMIT, so a subquery picks the batch by row address; RETURNING
    // 1 gives one row per deletion to count.
    const char* row = c->dialect() == TSSqlDialectPostgreSQL ? "ctid" : "rowid";
    const std::string sql = std::string("DELETE FROM receipts WHERE ") + row + " IN (SELECT " +
                            row + " FROM receipts WHERE created_at < $1 LIMIT $2) RETURNING 1";
    c->begin();
    size_t n = 0;
    try {
      n = c->run(sql, {cutoff, static_cast<int64_t>(batch)}).size();
      c->commit();
    } catch (...) {
      c->rollback();
      throw;
    }
    deleted += n;
    // A short batch ends the backlog: 2500 rows at 1000 go as 1000, 1000, 500. A batch of 0 would
    // loop forever.
    if (n < batch) return deleted;
  }
}

// thread_ is declared last, so the mutex, condition and flag exist before sweep() uses them.
TSReceiptSweeper::TSReceiptSweeper(TSConnectionPool& pool, int64_t intervalSeconds)
    : pool_(pool), intervalSeconds_(intervalSeconds), thread_([this] { sweep(); }) {}

TSReceiptSweeper::~TSReceiptSweeper() {
  {
    // Under the lock the flag cannot change between the sweeper's check and its sleep, which would
    // lose the wake-up.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void TSReceiptSweeper::sweep() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    lock.unlock();
    try {
      size_t n = TSDeleteReceiptsBefore(pool_, TSNowSeconds() - kKeepSeconds, 1000);
      if (n > 0) std::fprintf(stderr, "tessilo-server: %zu old receipts deleted\n", n);
    } catch (const std::exception& e) {
      // A database away for a moment: the next round tries again.
      std::fprintf(stderr, "tessilo-server: deleting old receipts: %s\n", e.what());
    }
    lock.lock();
    // The predicate is tested before sleeping, so a stop set during the sweep ends the wait at
    // once.
    wake_.wait_for(lock, std::chrono::seconds(intervalSeconds_), [this] { return stopping_; });
  }
}
