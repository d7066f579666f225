// The verification pool's queue and workers.
#include "server/score_verifier.h"

// The verifier is held by reference and must outlive the pool. Threads start in the body, once the
// queue, mutex and flags they use are initialised.
TSVerificationPool::TSVerificationPool(TSScoreVerifier& verifier, size_t workers, size_t queueLimit)
    : verifier_(verifier), limit_(queueLimit) {
  for (size_t i = 0; i < workers; ++i) workers_.emplace_back([this] { work(); });
}

TSVerificationPool::~TSVerificationPool() {
  stop();
}

void TSVerificationPool::stop() {
  std::deque<Job> abandoned;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    // Taking the whole queue under the lock leaves workers nothing more to start, and lets the
    // completions below run without the mutex, on the thread that called stop.
    abandoned.swap(jobs_);
  }
  cancel_ = true;
  arrived_.notify_all();
  for (auto& job : abandoned)
    job.done(
        {false, "the server stopped before the recording was verified; send it again", 0, 0, true});
  for (auto& w : workers_)
    if (w.joinable()) w.join();
}

bool TSVerificationPool::submit(std::string recording, int64_t claimed, Completion done) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only waiting jobs count: with a limit of 64 and 4 busy workers, 68 can be in hand.
    if (jobs_.size() >= limit_ || stopping_) return false;
    jobs_.push_back({std::move(recording), claimed, std::move(done)});
  }
  arrived_.notify_one();
  return true;
}

void TSVerificationPool::work() {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      arrived_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      // An empty queue after the wait can only mean the pool is stopping.
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    TSVerdict verdict;
    // An exception leaving a thread's function would end the process, so it becomes an ordinary
    // refusal.
    try {
      verdict = verifier_.verify(job.recording, job.claimed, cancel_);
    } catch (const std::exception& error) {
      verdict = {false, std::string("the recording could not be replayed: ") + error.what(), 0, 0,
                 false};
    }
    // A refusal after cancellation may only reflect a replay cut short, so it is marked for retry;
    // an accepted verdict stands.
    if (cancel_ && !verdict.accepted) {
      verdict.retry = true;
      verdict.reason = "the server stopped before the recording was verified; send it again";
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ++completed_;
      replayed_ += verdict.gameSeconds;
    }
    // Called without the lock, so a completion may itself submit work or read the counters.
    job.done(verdict);
  }
}

size_t TSVerificationPool::queued() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return jobs_.size();
}

uint64_t TSVerificationPool::completed() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return completed_;
}

double TSVerificationPool::replayedSeconds() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return replayed_;
}
