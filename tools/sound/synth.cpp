// Building blocks of the effect synthesiser.
#include "synth.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Derives each shape from the sine, so they share zero crossings and peak at 1. `phase` is in
// radians and may grow without wrapping. asin(sin) is a triangle reaching pi/2, hence the 2/pi;
// dividing by tanh(3) brings the squashed sine back to 1.
double wave(TSTone::Shape shape, double phase) {
  const double s = std::sin(phase);
  switch (shape) {
    case TSTone::Triangle:
      return 2 / std::numbers::pi * std::asin(s);
    case TSTone::SoftSquare:
      return std::tanh(3 * s) / std::tanh(3.0);
    case TSTone::Sine:
      break;
  }
  return s;
}

double envelope(double t, double length, double attack, double decay) {
  if (t < 0 || t >= length) return 0;
  const double rise = attack > 0 ? std::min(1.0, t / attack) : 1.0;
  // The tail is forced to zero over the last 5 ms, so a tone never stops abruptly.
  const double tail = std::min(1.0, (length - t) / 0.005);
  return rise * std::exp(-t / decay) * tail;
}

}  // namespace

void TSAddTone(TSSound& sound, const TSTone& tone) {
  const size_t first = static_cast<size_t>(tone.start * kSampleRate);
  const size_t count = static_cast<size_t>(tone.length * kSampleRate);
  double phase = 0;
  // A tone reaching past the end of the buffer is cut there; the buffer never grows.
  for (size_t i = 0; i < count && first + i < sound.samples.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // Equal times give equal pitch ratios: 280 to 1100 Hz passes about 555 Hz halfway. Both
    // frequencies must be positive.
    const double f = tone.fromHz * std::pow(tone.toHz / tone.fromHz, t / tone.length);
    // Summing the phase step by step keeps the wave continuous while the frequency changes.
    phase += 2 * std::numbers::pi * f / kSampleRate;
    sound.samples[first + i] +=
        tone.gain * envelope(t, tone.length, tone.attack, tone.decay) * wave(tone.shape, phase);
  }
}

void TSAddNoise(TSSound& sound, double start, double length, double gain, double decay,
                double cutoffHz, uint32_t seed) {
  const size_t first = static_cast<size_t>(start * kSampleRate);
  const size_t count = static_cast<size_t>(length * kSampleRate);
  const double k = 1 - std::exp(-2 * std::numbers::pi * cutoffHz / kSampleRate);
  double low = 0;
  uint32_t state = seed;
  for (size_t i = 0; i < count && first + i < sound.samples.size(); ++i) {
    state = state * 1664525u + 1013904223u;  // a fixed generator keeps the files reproducible
    // The top 24 bits of the state map to [-1, 1).
    const double white = static_cast<double>(state >> 8) / (1u << 23) - 1.0;
    low += k * (white - low);
    const double t = static_cast<double>(i) / kSampleRate;
    sound.samples[first + i] += gain * envelope(t, length, 0.002, decay) * low;
  }
}

void TSFadeEdges(TSSound& sound, double seconds) {
  // Capping at half the buffer keeps the two fades from overlapping.
  const size_t n = std::min(sound.samples.size() / 2, static_cast<size_t>(seconds * kSampleRate));
  for (size_t i = 0; i < n; ++i) {
    const double g = static_cast<double>(i) / n;
    sound.samples[i] *= g;
    sound.samples[sound.samples.size() - 1 - i] *= g;
  }
}

void TSNormalise(TSSound& sound, double peak) {
  double largest = 0;
  for (double s : sound.samples) largest = std::max(largest, std::abs(s));
  // Silence has no peak to scale by, so it stays as it is.
  if (largest == 0) return;
  for (double& s : sound.samples) s *= peak / largest;
}

bool TSWriteCaf(const TSSound& sound, const std::string& path) {
  SF_INFO info{};
  info.samplerate = kSampleRate;
  info.channels = 1;
  info.format = SF_FORMAT_CAF | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) return false;
  std::vector<short> pcm(sound.samples.size());
  std::transform(sound.samples.begin(), sound.samples.end(), pcm.begin(), [](double s) {
    return static_cast<short>(std::lround(std::clamp(s, -1.0, 1.0) * 32767));
  });
  const sf_count_t written = sf_write_short(file, pcm.data(), static_cast<sf_count_t>(pcm.size()));
  // Closing comes first in the test so the file is released even after a short write.
  return sf_close(file) == 0 && written == static_cast<sf_count_t>(pcm.size());
}
