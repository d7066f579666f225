// Checking a submitted score: the recording of the game is replayed and must reproduce it. The
// replays run on a fixed number of worker threads behind a bounded queue, so a burst of
// submissions waits or is turned away instead of taking every core.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

/// What a replay of a recording found.
struct TSVerdict {
  bool accepted = false;
  std::string reason;      ///< why it was refused
  double gameSeconds = 0;  ///< scene time the replay covered
};

/// Replays a recording and compares its final score with the claimed one.
class TSScoreVerifier {
 public:
  virtual ~TSScoreVerifier() = default;
  virtual TSVerdict verify(const std::string& recording, int64_t claimedScore) = 0;
};

/// The verifier of this build: the game's own replay of the recording.
std::unique_ptr<TSScoreVerifier> TSMakeScoreVerifier();

/// Worker threads that run verifications; `submit` refuses work when the queue is full.
class TSVerificationPool {
 public:
  TSVerificationPool(TSScoreVerifier& verifier, size_t workers, size_t queueLimit);
  /// Finishes the queued work, then stops the workers.
  ~TSVerificationPool();

  /// The verdict to come, or nothing when the queue is full.
  std::optional<std::future<TSVerdict>> submit(std::string recording, int64_t claimedScore);
  /// Work waiting now, verifications done, and scene seconds replayed so far.
  size_t queued() const;
  uint64_t completed() const;
  double replayedSeconds() const;

 private:
  struct Job {
    std::string recording;
    int64_t claimed;
    std::promise<TSVerdict> promise;
  };
  void work();

  TSScoreVerifier& verifier_;
  size_t limit_;
  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  uint64_t completed_ = 0;
  double replayed_ = 0;
  std::vector<std::thread> workers_;
};
