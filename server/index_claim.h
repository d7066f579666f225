// Who may serve one database beside whom, as the rank index needs. An index in the process sees
// only its own process's writes, so that server must be alone on its database; servers whose
// index is in Redis may be many. A lock held for the life of the process says which: exclusive
// for the one, shared for the many (a PostgreSQL advisory lock, or a lock file beside SQLite's).
// A PostgreSQL session's lock goes with its session when the database restarts: it is watched
// and taken again, and a server that finds it taken the other way meanwhile stops.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "server/connection_pool.h"

/// The held lock; released when it goes away, or when the process ends however it ends.
class TSIndexClaim {
 public:
  virtual ~TSIndexClaim() = default;
  /// From now on, takes the lock again whenever it was lost; runs `lost` (once, on a thread of
  /// its own) when another server took it the other way meanwhile.
  // A sink: the claims that can be lost move it in; the others ignore it.
  // NOLINTNEXTLINE(performance-unnecessary-value-param)
  virtual void watch(std::function<void()> /*lost*/) {}
};

/// Takes the lock for a server whose index is `shared` (in Redis) or not. Throws with the reason
/// when another server holds the database the other way.
std::unique_ptr<TSIndexClaim> TSClaimDatabase(const TSConnectionPool::Factory& factory,
                                              bool postgres, const std::string& dataDir,
                                              bool shared);
