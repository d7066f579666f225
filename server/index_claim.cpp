#include "server/index_claim.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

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

// The session's lock, kept as long as its connection is open.
class PostgresClaim : public TSIndexClaim {
 public:
  PostgresClaim(std::unique_ptr<TSSqlConnection> c, bool shared) : connection_(std::move(c)) {
    auto rows = connection_->run(
        shared ? "SELECT pg_try_advisory_lock_shared($1)" : "SELECT pg_try_advisory_lock($1)",
        {kIndexLockKey});
    if (rows.empty() || rows[0].text(0) != "t") throw taken(shared);
  }

 private:
  std::unique_ptr<TSSqlConnection> connection_;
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
