// TSNotificationCenter: handlers may subscribe or unsubscribe while a post runs.
#include "platform/ui/notification_center.h"

#include <algorithm>

// Keeps the subscriptions of all names in one list, in order of arrival, and calls the matching
// ones on a post. The post notes their tokens first and looks each one up again before its call,
// so a handler added meanwhile waits for the next post.
int TSNotificationCenter::addObserver(const std::string& name, std::function<void()> handler) {
  entries_.push_back({nextToken_, name, std::move(handler)});
  return nextToken_++;
}

void TSNotificationCenter::removeObserver(int token) {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [token](const Entry& e) { return e.token == token; }),
                 entries_.end());
}

void TSNotificationCenter::post(const std::string& name) {
  std::vector<int> tokens;
  for (const auto& e : entries_)
    if (e.name == name) tokens.push_back(e.token);
  for (int t : tokens) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [t](const Entry& e) { return e.token == t; });
    if (it == entries_.end()) continue;  // unsubscribed by an earlier handler
    // The copy keeps the running handler alive if it unsubscribes itself or if a new subscription
    // moves the entries.
    auto handler = it->handler;
    handler();
  }
}

size_t TSNotificationCenter::observerCount(const std::string& name) const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                           [&](const Entry& e) { return e.name == name; }));
}
