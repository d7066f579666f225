// Building blocks of the effect synthesiser: a mono buffer at a fixed rate, oscillators with
// envelopes mixed into it, and the finishing steps (fades, peak normalisation, CAF output).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// Samples per second of every effect.
constexpr int kSampleRate = 44100;

/// A mono sound being built; samples are nominally within [-1, 1].
struct TSSound {
  std::vector<double> samples;
  explicit TSSound(double seconds) : samples(static_cast<size_t>(seconds * kSampleRate), 0.0) {}
  double duration() const { return static_cast<double>(samples.size()) / kSampleRate; }
};

/// One partial: a frequency glide from `fromHz` to `toHz` (exponential) with an attack and an
/// exponential decay, starting at `start` seconds.
struct TSTone {
  double start = 0;
  double length = 0.2;
  double fromHz = 440;
  double toHz = 440;
  double gain = 0.5;
  double attack = 0.004;
  double decay = 0.08;  ///< time constant of the exponential decay, seconds
  enum Shape { Sine, Triangle, SoftSquare } shape = Sine;
};

/// Adds one tone to the sound.
void TSAddTone(TSSound& sound, const TSTone& tone);
/// Adds noise shaped by a one-pole low-pass at `cutoffHz`, with the same envelope as a tone.
void TSAddNoise(TSSound& sound, double start, double length, double gain, double decay,
                double cutoffHz, uint32_t seed);
/// Short fades at both ends so no effect starts or stops with a click.
void TSFadeEdges(TSSound& sound, double seconds);
/// Scales the sound so its largest sample is `peak` (e.g. 0.89, about -1 dBFS).
void TSNormalise(TSSound& sound, double peak);
/// Writes a 16-bit mono CAF file; false on failure.
bool TSWriteCaf(const TSSound& sound, const std::string& path);
