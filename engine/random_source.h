// The game's source of random numbers: uniform 32-bit values, one source per process.
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>

/// A stream of uniform 32-bit unsigned random numbers.
class TSRandomSource {
 public:
  virtual ~TSRandomSource() = default;

  /// The next uniform 32-bit value.
  virtual uint32_t next() = 0;

  /// The process-wide source; seeded from the system's entropy until the program sets one.
  static TSRandomSource& shared();
  /// The process-wide source itself (the application's default context holds it).
  static std::shared_ptr<TSRandomSource> installed();
  /// Replaces the process-wide source (the program, tests); null restores an entropy seed.
  static void setShared(std::shared_ptr<TSRandomSource> source);
};

/// PCG32 (O'Neill's XSH-RR variant with a 64-bit state): the same seed and stream give the same
/// numbers on every machine, so a game can be replayed from its seed.
class TSSeededRandomSource : public TSRandomSource {
 public:
  explicit TSSeededRandomSource(uint64_t seed, uint64_t stream = 0);
  /// A source seeded from the system's entropy.
  static std::shared_ptr<TSSeededRandomSource> fromEntropy();

  uint32_t next() override;
  /// The seed this source started from.
  uint64_t seed() const { return seed_; }

 private:
  uint64_t seed_;
  uint64_t state_ = 0;
  uint64_t increment_;
};

/// A source for tests: hands out the values a test queued, in order. When the queue is empty it
/// goes on with a seeded stream (seed 0), or throws std::logic_error when made strict, so a
/// test can prove that no unexpected number was drawn.
class TSScriptedRandomSource : public TSRandomSource {
 public:
  TSScriptedRandomSource() = default;
  explicit TSScriptedRandomSource(std::initializer_list<uint32_t> values) { enqueue(values); }

  /// Queues one value.
  void enqueue(uint32_t value) { queue_.push_back(value); }
  /// Queues values in order.
  void enqueue(std::initializer_list<uint32_t> values) {
    queue_.insert(queue_.end(), values.begin(), values.end());
  }
  /// Strict: drawing from an empty queue throws instead of falling back.
  void setStrict(bool strict) { strict_ = strict; }

  uint32_t next() override;
  /// Values still queued.
  size_t pending() const { return queue_.size(); }
  /// Values drawn so far, queued or not.
  size_t drawn() const { return drawn_; }

 private:
  std::deque<uint32_t> queue_;
  TSSeededRandomSource fallback_{0};
  bool strict_ = false;
  size_t drawn_ = 0;
};
