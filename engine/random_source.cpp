// The process-wide random source, PCG32, and the scripted source of the tests.
#include "engine/random_source.h"

#include <random>
#include <stdexcept>

namespace {

// Keeps one replaceable random source per process, created from system entropy on first use. The
// seeded and scripted sources plug into it through next(). A reference from shared() lasts only
// while its source lives, whereas the pointer from installed() keeps that source alive across
// setShared().
std::shared_ptr<TSRandomSource>& sharedSlot() {
  static std::shared_ptr<TSRandomSource> source = TSSeededRandomSource::fromEntropy();
  return source;
}

constexpr uint64_t kPcgMultiplier = 6364136223846793005ULL;

}  // namespace

TSRandomSource& TSRandomSource::shared() {
  return *sharedSlot();
}

std::shared_ptr<TSRandomSource> TSRandomSource::installed() {
  return sharedSlot();
}

void TSRandomSource::setShared(std::shared_ptr<TSRandomSource> source) {
  sharedSlot() = source ? std::move(source) : TSSeededRandomSource::fromEntropy();
}

// The seeding of PCG's reference pcg32_srandom_r: the stream selects an odd increment.
TSSeededRandomSource::TSSeededRandomSource(uint64_t seed, uint64_t stream)
    : seed_(seed), increment_((stream << 1u) | 1u) {
  // With state_ at 0, this step leaves it equal to increment_; the step after the seed is added
  // multiplies the seed into the state.
  next();
  state_ += seed;
  next();
}

std::shared_ptr<TSSeededRandomSource> TSSeededRandomSource::fromEntropy() {
  std::random_device device;
  uint64_t seed = (static_cast<uint64_t>(device()) << 32) | device();
  return std::make_shared<TSSeededRandomSource>(seed);
}

uint32_t TSSeededRandomSource::next() {
  uint64_t old = state_;
  state_ = old * kPcgMultiplier + increment_;
  auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rotation = static_cast<uint32_t>(old >> 59u);
  // The mask turns the left shift for rotation 0 from 32, which is undefined, into 0.
  return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

uint32_t TSScriptedRandomSource::next() {
  // Counted before the strict check, so a draw that throws counts too.
  ++drawn_;
  if (queue_.empty()) {
    if (strict_) throw std::logic_error("scripted random source: no value queued");
    return fallback_.next();
  }
  uint32_t value = queue_.front();
  queue_.pop_front();
  return value;
}
