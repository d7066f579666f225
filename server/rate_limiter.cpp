// The buckets fill at the key's rate and spend one token per request.
#include "server/rate_limiter.h"

#include <algorithm>

namespace {
constexpr auto kSweepEvery = std::chrono::seconds(60);
}

bool TSRateLimiter::allow(const std::string& key) {
  if (rate_ <= 0) return true;
  auto now = std::chrono::steady_clock::now();
  std::lock_guard<std::mutex> lock(mutex_);
  if (now - lastSweep_ > kSweepEvery) forgetIdle(now);
  auto [it, added] = buckets_.try_emplace(key, Bucket{burst_, now});
  Bucket& b = it->second;
  double elapsed = std::chrono::duration<double>(now - b.last).count();
  b.tokens = std::min(burst_, b.tokens + elapsed * rate_);
  b.last = now;
  if (b.tokens < 1) return false;
  b.tokens -= 1;
  return true;
}

void TSRateLimiter::giveBack(const std::string& key) {
  if (rate_ <= 0) return;
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = buckets_.find(key);
  if (it != buckets_.end()) it->second.tokens = std::min(burst_, it->second.tokens + 1);
}

// A bucket that has been idle long enough to be full again carries no information.
void TSRateLimiter::forgetIdle(std::chrono::steady_clock::time_point now) {
  lastSweep_ = now;
  const double refill = burst_ / rate_;
  for (auto it = buckets_.begin(); it != buckets_.end();) {
    if (std::chrono::duration<double>(now - it->second.last).count() > refill)
      it = buckets_.erase(it);
    else
      ++it;
  }
}
