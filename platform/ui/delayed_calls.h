// Work to run after a delay on the main loop, in order of due time, then order of scheduling.
#pragma once

#include <functional>
#include <vector>

/// A list of delayed closures, advanced by the frame loop.
class TSDelayedCalls {
 public:
  /// Runs the closure once, `delay` seconds from now (0 runs it on the next advance).
  void performAfterDelay(double delay, std::function<void()> work);
  /// Advances time by dt and runs every closure that has come due.
  void advance(double dt);
  /// Number of closures still waiting.
  size_t pendingCount() const { return calls_.size(); }
  /// Seconds until the next closure comes due: 0 when one is due, infinity when none waits.
  double secondsUntilNextCall() const;

 private:
  struct Call {
    double due;
    unsigned long order;
    std::function<void()> work;
  };
  std::vector<Call> calls_;
  double now_ = 0;
  unsigned long nextOrder_ = 0;
};
