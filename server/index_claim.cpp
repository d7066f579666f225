#include "server/index_claim.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

// The advisory lock's key: any number, the same in every server.
constexpr int64_t kIndexLockKey = 0x54657373696c6f;

std::runtime_error taken(bool shared) {
  return std::runtime_error(
      shared ? "another tessilo-server keeps the ranks of this database in its own process; "
               "give every server that shares it the same --redis URL"
             : "another tessilo-server serves this database; servers that share one database "
               "need the same --redis URL");
}

// How often the session's lock is checked: the longest time another server could start the
// other way after a restart of the database before this one stops.
constexpr auto kWatchEvery = std::chrono::milliseconds(500);

// The session's lock, kept as long as its connection is open, and taken again on the
// connection made after a restart (the connection opens again on its own).
class PostgresClaim : public TSIndexClaim {
 public:
  PostgresClaim(std::unique_ptr<TSSqlConnection> c, bool shared)
      : connection_(std::move(c)), shared_(shared) {
    if (!take()) throw taken(shared);
  }
  ~PostgresClaim() override {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    if (watcher_.joinable()) watcher_.join();
  }
  PostgresClaim(const PostgresClaim&) = delete;
  PostgresClaim& operator=(const PostgresClaim&) = delete;

  void watch(std::function<void()> lost) override {
    watcher_ = std::thread([this, lost = std::move(lost)] {
      std::unique_lock lock(mutex_);
      while (!wake_.wait_for(lock, kWatchEvery, [this] { return stopping_; })) {
        lock.unlock();
        const Held state = check();
        lock.lock();
        if (state == Held::TakenTheOtherWay) {
          std::fprintf(stderr, "tessilo-server: %s\n", taken(shared_).what());
          lost();
          return;
        }
      }
    });
  }

 private:
  enum class Held { Yes, Unknown, TakenTheOtherWay };
  Held check() {
    try {
      if (held()) return Held::Yes;
      if (!take()) return Held::TakenTheOtherWay;
      std::fprintf(stderr, "tessilo-server: the ranks' lock was taken again\n");
      return Held::Yes;
    } catch (const std::exception&) {
      return Held::Unknown;  // the database is away: nobody can take the lock meanwhile
    }
  }

  bool take() {
    auto rows = connection_->run(
        shared_ ? "SELECT pg_try_advisory_lock_shared($1)" : "SELECT pg_try_advisory_lock($1)",
        {kIndexLockKey});
    return !rows.empty() && rows[0].text(0) == "t";
  }

  // Whether this session holds the lock: a 64-bit key is kept as two 32-bit halves.
  bool held() {
    auto rows = connection_->run(
        "SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND granted AND "
        "pid = pg_backend_pid() AND classid::text::bigint = $1 AND objid::text::bigint = $2 "
        "AND objsubid = 1",
        {kIndexLockKey >> 32, kIndexLockKey & 0xffffffff});
    return !rows.empty() && rows[0].integer(0) > 0;
  }

  std::unique_ptr<TSSqlConnection> connection_;
  bool shared_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread watcher_;
};

class FileClaim : public TSIndexClaim {
 public:
  FileClaim(const std::string& file, bool shared)
      : fd_(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    if (fd_ < 0) throw std::runtime_error("cannot open " + file);
    if (::flock(fd_, (shared ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
      ::close(fd_);
      throw taken(shared);
    }
  }
  ~FileClaim() override { ::close(fd_); }
  FileClaim(const FileClaim&) = delete;
  FileClaim& operator=(const FileClaim&) = delete;

 private:
  int fd_;
};

}  // namespace

std::unique_ptr<TSIndexClaim> TSClaimDatabase(const TSConnectionPool::Factory& factory,
                                              bool postgres, const std::string& dataDir,
                                              bool shared) {
  if (postgres) return std::make_unique<PostgresClaim>(factory(), shared);
  auto file = std::filesystem::path(dataDir) / "tessilo.sqlite3.ranks-lock";
  return std::make_unique<FileClaim>(file.string(), shared);
}
