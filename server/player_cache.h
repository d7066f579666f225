// Facts about players that never change once written (a token's hash, an alias), kept beside
// the database so that reads need not ask it again. Bounded: when full it starts afresh, and
// the next reads fill it from the database.
#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

/// A bounded map from a player's identifier to a value, shared by the request threads.
template <typename Value>
class TSPlayerCache {
 public:
  explicit TSPlayerCache(size_t capacity) : capacity_(capacity) {}

  std::optional<Value> find(const std::string& playerID) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(playerID);
    if (it == values_.end()) return std::nullopt;
    return it->second;
  }

  void put(const std::string& playerID, const Value& value) {
    std::lock_guard lock(mutex_);
    if (values_.size() >= capacity_ && !values_.contains(playerID)) values_.clear();
    if (capacity_ > 0) values_.insert_or_assign(playerID, value);
  }

  size_t size() const {
    std::lock_guard lock(mutex_);
    return values_.size();
  }

 private:
  size_t capacity_;
  mutable std::mutex mutex_;
  std::unordered_map<std::string, Value> values_;
};
