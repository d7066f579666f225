// TSNotificationCenter: the application's notifications (resign active, become active, ...)
// delivered to whoever subscribed, on the main thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

/// The application is about to stop being the active one (focus lost, minimised, closing).
inline constexpr const char* kTSApplicationWillResignActive = "ApplicationWillResignActive";
/// The application became active again.
inline constexpr const char* kTSApplicationDidBecomeActive = "ApplicationDidBecomeActive";

/// Named notifications with subscribers.
class TSNotificationCenter {
 public:
  /// Subscribes a handler; the answer is the token that unsubscribes it.
  int addObserver(const std::string& name, std::function<void()> handler);
  /// Drops one subscription.
  void removeObserver(int token);
  /// Runs the handlers of a name, in order of subscription.
  void post(const std::string& name);
  /// Number of subscriptions to a name.
  size_t observerCount(const std::string& name) const;

 private:
  struct Entry {
    int token;
    std::string name;
    std::function<void()> handler;
  };
  std::vector<Entry> entries_;
  int nextToken_ = 1;
};
