// Checking a submitted score: the recording of the game is replayed and must reproduce it. The
// replays run on a fixed number of worker threads behind a bounded queue, so a burst of
// submissions waits or is turned away instead of taking every core. Each job ends with a
// completion called on its worker, so a verification that outlasts the request still counts.
//
// Each replay runs in a game context of its own, so the workers verify side by side.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

/// What a replay of a recording found.
struct TSVerdict {
  bool accepted = false;
  std::string reason;      ///< why it was refused
  double gameSeconds = 0;  ///< scene time the replay covered
  double cpuSeconds = 0;   ///< CPU time the replay took
  bool retry = false;      ///< not verified because the server stops: worth sending again
};

/// Replays a recording and compares its final score with the claimed one.
class TSScoreVerifier {
 public:
  virtual ~TSScoreVerifier() = default;
  /// `cancel`, once set, stops a replay under way.
  virtual TSVerdict verify(const std::string& recording, int64_t claimedScore,
                           const std::atomic<bool>& cancel) = 0;
};

/// The verifier of this build: the game's own replay of the recording.
std::unique_ptr<TSScoreVerifier> TSMakeScoreVerifier();

/// Worker threads that run verifications; `submit` refuses work when the queue is full.
class TSVerificationPool {
 public:
  using Completion = std::function<void(const TSVerdict&)>;
  TSVerificationPool(TSScoreVerifier& verifier, size_t workers, size_t queueLimit);
  /// Stops, as `stop` does.
  ~TSVerificationPool();

  /// Queues a verification; false when the queue is full or the pool stops. `done` is called
  /// once on a worker with the verdict.
  bool submit(std::string recording, int64_t claimedScore, Completion done);
  /// Refuses new work, gives every queued job a refusal without replaying it, stops the
  /// replays under way at their next frames and waits for the workers.
  void stop();
  /// Work waiting now, verifications done, and scene seconds replayed so far.
  size_t queued() const;
  uint64_t completed() const;
  double replayedSeconds() const;
  size_t workers() const { return workers_.size(); }

 private:
  struct Job {
    std::string recording;
    int64_t claimed;
    Completion done;
  };
  void work();

  TSScoreVerifier& verifier_;
  size_t limit_;
  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::atomic<bool> cancel_{false};
  uint64_t completed_ = 0;
  double replayed_ = 0;
  std::vector<std::thread> workers_;
};
