// Decoding an effect file into mono 16-bit samples for the audio engine.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

/// A decoded sound: mono samples, so that panning applies to every effect.
struct TSDecodedSound {
  std::vector<int16_t> samples;
  int sampleRate = 0;
};

/// Decodes any file libsndfile reads (CAF, WAV, ...); channels are mixed down to mono. Nothing
/// when the file is missing, unreadable, empty or not a sound.
std::optional<TSDecodedSound> TSDecodeSoundFile(const std::filesystem::path& file);
