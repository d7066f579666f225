// The platform time: a monotonic clock for frames and the wall clock for dates, one per process.
#pragma once

#include <chrono>
#include <memory>

/// Seconds since 2001-01-01 00:00:00 UTC, minus seconds since 1970-01-01.
inline constexpr double kTSReferenceDateUnixSeconds = 978307200.0;

/// Where the game reads the time.
class TSClock {
 public:
  virtual ~TSClock() = default;

  /// Monotonic time in seconds; only differences mean anything.
  virtual double now() const = 0;
  /// Wall-clock time in seconds since 2001-01-01 00:00:00 UTC.
  virtual double timeIntervalSinceReferenceDate() const = 0;

  /// The process-wide clock; the system clock until the program sets one.
  static TSClock& shared();
  /// The process-wide clock itself (the application's default context holds it).
  static std::shared_ptr<TSClock> installed() { return slot(); }
  /// Replaces the process-wide clock (tests, the simulator); null restores the system clock.
  static void setShared(std::shared_ptr<TSClock> clock);

 private:
  static std::shared_ptr<TSClock>& slot();
};

/// The machine's clocks.
class TSSystemClock : public TSClock {
 public:
  double now() const override {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
  }
  double timeIntervalSinceReferenceDate() const override {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count() -
           kTSReferenceDateUnixSeconds;
  }
};

/// A clock that moves only when told: tests and the simulator's fixed frames.
class TSManualClock : public TSClock {
 public:
  explicit TSManualClock(double now = 0, double sinceReferenceDate = 0)
      : now_(now), wall_(sinceReferenceDate) {}

  double now() const override { return now_; }
  double timeIntervalSinceReferenceDate() const override { return wall_; }

  /// Moves both clocks forward by some seconds.
  void advance(double seconds) {
    now_ += seconds;
    wall_ += seconds;
  }
  /// Sets the monotonic time.
  void setNow(double now) { now_ = now; }
  /// Sets the wall-clock time.
  void setTimeIntervalSinceReferenceDate(double seconds) { wall_ = seconds; }

 private:
  double now_;
  double wall_;
};

inline std::shared_ptr<TSClock>& TSClock::slot() {
  static std::shared_ptr<TSClock> clock = std::make_shared<TSSystemClock>();
  return clock;
}

inline TSClock& TSClock::shared() {
  return *slot();
}

inline void TSClock::setShared(std::shared_ptr<TSClock> clock) {
  slot() = clock ? std::move(clock) : std::make_shared<TSSystemClock>();
}
