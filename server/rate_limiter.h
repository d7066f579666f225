// Token buckets keyed by a player or an address: each key may make `rate` requests a second,
// with bursts up to `burst`. Keys idle long enough are forgotten so the table stays small.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

/// Requests allowed per key and second.
class TSRateLimiter {
 public:
  /// A rate of 0 lets everything through.
  TSRateLimiter(double rate, double burst) : rate_(rate), burst_(burst) {}
  /// Whether the key may make one more request now; counts it when it may.
  bool allow(const std::string& key);
  /// Gives back the request counted last for the key, as when it will be counted again.
  void giveBack(const std::string& key);

 private:
  struct Bucket {
    double tokens;
    std::chrono::steady_clock::time_point last;
  };
  void forgetIdle(std::chrono::steady_clock::time_point now);

  double rate_;
  double burst_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
  std::chrono::steady_clock::time_point lastSweep_{};
};
