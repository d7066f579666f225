// TSDelayedCalls: a closure scheduled from inside another runs on a later advance at the
// earliest, so one advance never loops forever.
#include "platform/ui/delayed_calls.h"

#include <algorithm>
#include <limits>

void TSDelayedCalls::performAfterDelay(double delay, std::function<void()> work) {
  calls_.push_back({now_ + std::max(0.0, delay), nextOrder_++, std::move(work)});
}

double TSDelayedCalls::secondsUntilNextCall() const {
  double next = std::numeric_limits<double>::infinity();
  for (const auto& c : calls_) next = std::min(next, std::max(0.0, c.due - now_));
  return next;
}

void TSDelayedCalls::advance(double dt) {
  now_ += dt;
  std::vector<Call> due;
  for (auto it = calls_.begin(); it != calls_.end();) {
    if (it->due <= now_ + 1e-9) {
      due.push_back(std::move(*it));
      it = calls_.erase(it);
    } else {
      ++it;
    }
  }
  std::stable_sort(due.begin(), due.end(), [](const Call& a, const Call& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (auto& c : due) c.work();
}
