// The process-wide instance behind each manager's `sharedManager`: made on first use and dropped
// by `resetSharedManager`, both under one lock.
#pragma once

#include <memory>
#include <mutex>
#include <utility>

template <class T>
class TSSharedInstance {
 public:
  /// Called with the instance under the lock: right after it is made, or right before it is
  /// dropped.
  using Hook = void (*)(T&);
  /// Makes the instance.
  using Factory = std::shared_ptr<T> (*)();

  /// The instance, made by `make` (and handed to `made`) when there is none.
  static std::shared_ptr<T> get(Factory make = &makeDefault, Hook made = nullptr) {
    State& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.instance) {
      s.instance = make();
      if (made) made(*s.instance);
    }
    return s.instance;
  }

  /// Drops the instance (after `dropping` sees it), so the next `get` makes a fresh one.
  static void reset(Hook dropping = nullptr) {
    State& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    if (s.instance && dropping) dropping(*s.instance);
    s.instance.reset();
  }

 private:
  static std::shared_ptr<T> makeDefault() { return std::make_shared<T>(); }

  struct State {
    std::mutex lock;
    std::shared_ptr<T> instance;
  };
  static State& state() {
    static State s;
    return s;
  }
};
