// The main loop's task queue.
#include "engine/main_queue.h"

#include <algorithm>
#include <chrono>

TSMainQueue& TSMainQueue::shared() {
  static TSMainQueue queue;
  return queue;
}

void TSMainQueue::post(std::function<void()> work) {
  if (!work) return;
  std::function<void()> wake;
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
    wake = onPost_;
  }
  arrived_.notify_all();
  if (wake) wake();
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
  for (auto& work : batch) work();
  return static_cast<int>(batch.size());
}

bool TSMainQueue::runUntil(const std::function<bool()>& done, double timeoutSeconds) {
  using Clock = std::chrono::steady_clock;
  auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double>(std::max(0.0, timeoutSeconds)));
  while (true) {
    runPending();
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
