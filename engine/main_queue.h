// The main loop's task queue: work posted from any thread runs on the main thread.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

/// Work for the main thread. The loop calls runPending at every turn; code that must wait for an
/// answer turns the loop itself with runUntil.
class TSMainQueue {
 public:
  /// The queue of the process's main loop.
  static TSMainQueue& shared();
  TSMainQueue() = default;

  /// Queues work; callable from any thread.
  void post(std::function<void()> work);
  /// Runs the work queued so far (not what that work queues in turn); main thread only.
  /// Returns how many pieces of work ran.
  int runPending();
  /// Runs queued work as it arrives until `done` is true or `timeoutSeconds` pass; main thread
  /// only. Returns whether `done` came true.
  bool runUntil(const std::function<bool()>& done, double timeoutSeconds);
  /// Called on the posting thread after each post (a sleeping frame loop wakes on it); empty
  /// to call nothing.
  void setOnPost(std::function<void()> wake);

  /// Notes that another thread will post work soon (an answer under way); a counted run's
  /// frames wait for it, so answers reach the same frame however busy the machine is.
  void expect();
  /// Posts work that `expect` announced.
  void postExpected(std::function<void()> work);
  /// Takes back announcements whose work will never come (requests dropped unsent).
  void forgetExpected(int count);
  /// Waits until every announced piece of work has been posted, at most `timeoutSeconds`;
  /// false when some has not.
  bool waitForExpected(double timeoutSeconds);

 private:
  void push(std::function<void()> work, bool wasExpected);

  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<std::function<void()>> queue_;
  std::function<void()> onPost_;
  int expected_ = 0;
};
