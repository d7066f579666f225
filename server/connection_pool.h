// A fixed set of database connections shared by the request threads; a request borrows one for
// as long as it needs it.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "server/sql_connection.h"
#include "server/would_wait.h"

/// Connections made by one factory, lent one request at a time.
class TSConnectionPool {
 public:
  using Factory = std::function<std::unique_ptr<TSSqlConnection>()>;

  /// Opens `size` connections at once; throws TSSqlError when one cannot be opened.
  TSConnectionPool(const Factory& factory, size_t size) {
    for (size_t i = 0; i < size; ++i) idle_.push_back(factory());
  }

  /// A borrowed connection, returned when the lease ends.
  class Lease {
   public:
    Lease(TSConnectionPool& pool, std::unique_ptr<TSSqlConnection> c)
        : pool_(pool), connection_(std::move(c)) {}
    ~Lease() { pool_.giveBack(std::move(connection_)); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    TSSqlConnection& operator*() { return *connection_; }
    TSSqlConnection* operator->() { return connection_.get(); }

   private:
    TSConnectionPool& pool_;
    std::unique_ptr<TSSqlConnection> connection_;
  };

  /// Threads for which `mayWait` is false (the event loop's) get TSWouldWait from borrow(), or,
  /// with `lendIdle` (a database in a local file, whose reads do not wait on the network or on
  /// writers), an idle connection when there is one.
  void setMayWait(TSMayWait mayWait, bool lendIdle) {
    mayWait_ = std::move(mayWait);
    lendIdle_ = lendIdle;
  }

  /// Waits for an idle connection.
  Lease borrow() {
    const bool mayWait = !mayWait_ || mayWait_();
    if (!mayWait && !lendIdle_) throw TSWouldWait();
    std::unique_lock<std::mutex> lock(mutex_);
    if (!mayWait && idle_.empty()) throw TSWouldWait();
    returned_.wait(lock, [this] { return !idle_.empty(); });
    auto c = std::move(idle_.back());
    idle_.pop_back();
    return Lease(*this, std::move(c));
  }

 private:
  void giveBack(std::unique_ptr<TSSqlConnection> c) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      idle_.push_back(std::move(c));
    }
    returned_.notify_one();
  }

  TSMayWait mayWait_;
  bool lendIdle_ = false;
  std::mutex mutex_;
  std::condition_variable returned_;
  std::vector<std::unique_ptr<TSSqlConnection>> idle_;
};
