// The main loop's task queue.
#include "engine/main_queue.h"

#include <algorithm>
#include <chrono>

// Carries functions from the threads that post them to the thread that runs them. Posting queues
// work under the mutex and signals one condition variable, on which runUntil and waitForExpected
// both sleep, each with its own condition. A separate count tracks announced work: expect raises
// it, postExpected and forgetExpected lower it.
TSMainQueue& TSMainQueue::shared() {
  static TSMainQueue queue;
  return queue;
}

void TSMainQueue::post(std::function<void()> work) {
  push(std::move(work), false);
}

// The work and the end of its announcement are one step, so a waiter never sees the one
// without the other.
void TSMainQueue::push(std::function<void()> work, bool wasExpected) {
  const bool posted = static_cast<bool>(work);
  // An empty function is not queued, but an announced one still lowers the count, or
  // waitForExpected would sit out its timeout.
  if (!posted && !wasExpected) return;
  std::function<void()> wake;
  {
    std::lock_guard lock(mutex_);
    if (wasExpected) expected_ = std::max(0, expected_ - 1);
    if (posted) queue_.push_back(std::move(work));
    wake = onPost_;
  }
  arrived_.notify_all();
  // Called from a copy with the lock released, so the callback can itself post without
  // deadlocking.
  if (wake && posted) wake();
}

void TSMainQueue::expect() {
  std::lock_guard lock(mutex_);
  ++expected_;
}

void TSMainQueue::postExpected(std::function<void()> work) {
  push(std::move(work), true);
}

void TSMainQueue::forgetExpected(int count) {
  {
    std::lock_guard lock(mutex_);
    expected_ = std::max(0, expected_ - count);
  }
  arrived_.notify_all();
}

bool TSMainQueue::waitForExpected(double timeoutSeconds) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(timeoutSeconds));
  std::unique_lock lock(mutex_);
  return arrived_.wait_until(lock, deadline, [this] { return expected_ == 0; });
}

void TSMainQueue::setOnPost(std::function<void()> wake) {
  std::lock_guard lock(mutex_);
  onPost_ = std::move(wake);
}

int TSMainQueue::runPending() {
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(queue_);
  }
  // The lock is no longer held here, so work can post or turn the queue itself.
  for (auto& work : batch) work();
  return static_cast<int>(batch.size());
}

bool TSMainQueue::runUntil(const std::function<bool()>& done, double timeoutSeconds) {
  using Clock = std::chrono::steady_clock;
  auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double>(std::max(0.0, timeoutSeconds)));
  while (true) {
    runPending();
    // Checked only after a batch or at the timeout; a change made without posting work does not
    // wake the wait below.
    if (done && done()) return true;
    std::unique_lock lock(mutex_);
    if (queue_.empty() &&
        !arrived_.wait_until(lock, deadline, [this] { return !queue_.empty(); })) {
      lock.unlock();
      runPending();
      return done && done();
    }
  }
}
